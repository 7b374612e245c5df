// Folder texts stored in the profile set are native paths of the running
// system, so the separator between folder and name differs per platform.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qv {

// '/' here, '\\' on Windows: in record texts (UTF-16) and in UTF-8 paths.
inline constexpr char16_t kNativePathSeparator =
    static_cast<char16_t>(std::filesystem::path::preferred_separator);
inline constexpr char kNativePathSeparatorUtf8 =
    static_cast<char>(std::filesystem::path::preferred_separator);

// Appends the native separator to a folder text unless it is empty or already
// ends with a separator ('/' is one on Windows too).
template <class String> void EnsureTrailingSeparator(String& folder) {
    using Char = typename String::value_type;
    constexpr Char separator = static_cast<Char>(std::filesystem::path::preferred_separator);
    if (!folder.empty() && folder.back() != separator && folder.back() != Char('/'))
        folder.push_back(separator);
}

// The folder with one separator at its end. An empty folder stays empty, so
// that joining a name to it gives the bare name rather than a path in the root.
inline std::u16string WithTrailingSeparator(std::u16string_view folder) {
    std::u16string result(folder);
    EnsureTrailingSeparator(result);
    return result;
}

// `name` inside `folder`, with exactly the separators the folder needs.
inline std::u16string JoinNativePath(std::u16string_view folder, std::u16string_view name) {
    return WithTrailingSeparator(folder).append(name);
}

} // namespace qv
