/*
 * Converts between UTF-8 strings, filesystem paths and UTF-16 record texts, and creates the
 * profile folders. Filesystem calls use the error_code overloads, so a failure shows up in the
 * result rather than as an exception.
 */
#include "profiles/ProfileFolders.h"

#include "localisation/TextCodec.h"

#include <system_error>

namespace qv {

namespace fs = std::filesystem;

// The char8_t form makes the path read the bytes as UTF-8 on every platform.
fs::path PathFromUtf8(std::string_view text) {
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string Utf8FromPath(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::u16string RecordTextFromPath(const fs::path& path) {
    return Utf8ToUtf16(Utf8FromPath(path));
}

fs::path PathFromRecordText(std::u16string_view text) {
    return PathFromUtf8(Utf16ToUtf8(text));
}

// Creation errors are ignored. An absent or empty documents path returns an empty path without
// touching the disk.
fs::path MakeProfileFolder(const std::optional<fs::path>& documents) {
    if (!documents || documents->empty())
        return {};
    const fs::path folder = *documents / PathFromUtf8(kProfileFolderLeafName);
    std::error_code error;
    if (!fs::is_directory(folder, error))
        fs::create_directories(folder, error);
    return folder;
}

// The existence check is repeated after creating because create_directory also fails when the
// parent is missing.
bool EnsureFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error))
        return true;
    fs::create_directory(folder, error);
    return fs::is_directory(folder, error);
}

// Both separator kinds are refused on every platform.
bool IsPlainFileName(std::u16string_view name) {
    return !name.empty() && name != u"." && name != u".." &&
           name.find_first_of(u"/\\") == std::u16string_view::npos;
}

} // namespace qv
