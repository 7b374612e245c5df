// Folder texts stored in the profile set are native paths of the running
// system, so the separator between folder and name differs per platform.
#pragma once

#include <string>
#include <string_view>

namespace qv {

#ifdef _WIN32
inline constexpr char16_t kNativePathSeparator = u'\\';
#else
inline constexpr char16_t kNativePathSeparator = u'/';
#endif

// The folder with one separator at its end. An empty folder stays empty, so
// that joining a name to it gives the bare name rather than a path in the root.
inline std::u16string WithTrailingSeparator(std::u16string_view folder) {
    std::u16string result(folder);
    if (!result.empty() && result.back() != kNativePathSeparator)
        result += kNativePathSeparator;
    return result;
}

// `name` inside `folder`, with exactly the separators the folder needs.
inline std::u16string JoinNativePath(std::u16string_view folder, std::u16string_view name) {
    return WithTrailingSeparator(folder).append(name);
}

} // namespace qv
