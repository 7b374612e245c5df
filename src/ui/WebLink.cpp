#include "ui/WebLink.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace qv {
namespace {

std::string Lower(std::string_view AText) {
    std::string text(AText);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool EndsWithName(std::string_view AHost, std::string_view AName) {
    // A match must be the whole host or come after a dot, so "my.test" falls under "test" but
    // "mytest" does not.
    return AHost == AName ||
           (AHost.size() > AName.size() && AHost.ends_with(AName) &&
            AHost[AHost.size() - AName.size() - 1] == '.');
}

// The names set aside for examples and tests never reach anyone's server.
bool Reserved(std::string_view AHost) {
    static constexpr std::array<std::string_view, 7> kNames = {
        "example", "invalid", "test", "localhost", "example.com", "example.net", "example.org"};
    return std::any_of(kNames.begin(), kNames.end(),
                       [&](std::string_view name) { return EndsWithName(AHost, name); });
}

} // namespace

std::optional<std::string> WebLinkTarget(std::string_view AText) {
    std::string target(AText);
    if (Lower(target.substr(0, 4)) != "http")
        target = "http://" + target;
    // Only the host check uses the lower-cased copy; the returned target keeps the text's own
    // case.
    const std::string lower = Lower(target);
    const std::size_t scheme = lower.find("://");
    std::string_view host(lower);
    if (scheme != std::string::npos)
        host.remove_prefix(scheme + 3);
    host = host.substr(0, host.find_first_of("/:?#"));
    while (!host.empty() && host.back() == '.')
        host.remove_suffix(1);
    if (host.empty() || Reserved(host))
        return std::nullopt;
    return target;
}

} // namespace qv
