// The information page's web link: what it opens, and whether it can work.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// What the web link opens: the text with "http://" put in front unless it
// starts with "http"; nothing for an empty text or a host under a name
// reserved for examples and tests (example, invalid, test, localhost, and
// example.com, .net, .org), which no link can reach.
std::optional<std::string> WebLinkTarget(std::string_view AText);

} // namespace qv
