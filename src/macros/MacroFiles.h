// Macro files: every macro of a library is exported to a file of its own in
// the profile's macro folder, named after the macro and holding the 892-byte
// image of its record. The program never reads them back; the profile stays
// the only source of the library.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

#include "profiles/pubunit_larkspur.h"

namespace qv {

// Anyone may read an exported macro; only the owner writes it.
inline constexpr std::filesystem::perms kMacroFilePermissions =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::others_read;

// The outcome of writing macro files. On failure the writing stopped at `File`
// (a macro file, or the folder that could not be created); files written
// before it stay. A new macro's file names itself in `File` on success too.
struct MacroFileResult {
    std::error_code Error;
    std::filesystem::path File;
    int FilesWritten = 0;

    bool Ok() const { return !Error; }
};

// The file name of a macro: the name up to its terminator or its first 50
// units, then ".macro". A macro name is user input, so separators ('/' and
// '\') and control characters become '_' here (the record keeps the name as
// typed); with the extension the result is never "." or "..", so every file
// lands directly in the macro folder.
std::filesystem::path MacroFileName(std::u16string_view AMacroName);

// Writes one file per macro of the first nMacroInfoCount records (at most the
// record's 21) into `AMacroPath`, creating that folder (one level) when it is
// missing and the list is not empty. The first failure stops the writing. An
// empty `AMacroPath` is refused: it would put the files in the root folder.
MacroFileResult SaveMacroKeyInfoListToMacroFiles(const TMACROKEYINFOLIST& AMacroKeyInfoList,
                                                 const std::filesystem::path& AMacroPath);

// The file written as soon as a new macro is named: an all-zero record holding
// only the name's first 50 units. It replaces any file of that name.
MacroFileResult WriteNewMacroFile(const std::filesystem::path& AMacroPath,
                                  std::u16string_view ATypedName);

// Reads the first 892 bytes of a macro file into `AMacroKeyInfo`; a shorter
// file fills only the leading bytes. Returns false, leaving `AMacroKeyInfo` as
// it was, when the file is missing, cannot be read, is not a regular file or
// is larger than kMaxMacroFileSize.
inline constexpr std::size_t kMaxMacroFileSize = 1024 * 1024;
bool LoadMacroFromFile(const std::filesystem::path& AMacroFile, TMACROKEYINFO& AMacroKeyInfo);

// True when the record carries the version of a valid macro record (259).
bool IsValidMacroVersion(const TMACROKEYINFO& AMacroKeyInfo);

} // namespace qv
