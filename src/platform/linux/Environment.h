// Reading folder variables of the environment (HOME, XDG_*), for the Linux
// implementations only.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace qv {

// The folder a variable names, when it is set to an absolute path; the XDG
// rules tell programs to ignore relative ones.
inline std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    std::filesystem::path folder(value);
    if (!folder.is_absolute())
        return std::nullopt;
    return folder;
}

} // namespace qv
