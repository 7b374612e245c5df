// Where the profile and macro files are kept, and the conversions between the
// program's UTF-8 paths, filesystem paths and the UTF-16 folder texts that the
// profile set record carries.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// The folder inside the user's documents folder that holds the profile files
// and the macro folders.
inline constexpr std::string_view kProfileFolderLeafName = "Gaming Mouse Quorvane";

// The program's texts are UTF-8; a plain std::string would be read in the
// system code page on Windows.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8FromPath(const std::filesystem::path& path);

// A folder text of a record (UTF-16, native separators) and back.
std::u16string RecordTextFromPath(const std::filesystem::path& path);
std::filesystem::path PathFromRecordText(std::u16string_view text);

// The documents folder followed by kProfileFolderLeafName, created (with the
// documents folder itself) when missing. A folder that cannot be created is
// still returned: nothing at start depends on it. Empty when the documents
// folder is unknown.
std::filesystem::path MakeProfileFolder(const std::optional<std::filesystem::path>& documents);

// Creates one folder when it is missing; false when it is not there afterwards.
bool EnsureFolder(const std::filesystem::path& folder);

// A stored file name that names a file inside its folder: not empty, no
// separator of either kind, not "." or "..". Stored records are not trusted
// to hold one.
bool IsPlainFileName(std::u16string_view name);

} // namespace qv
