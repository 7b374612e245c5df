/*
 * Writes macro records into a folder as one file each, and reads one such file back into a record.
 * PrepareFolder turns the folder path into a native string ending in one separator, and creates
 * that single level when it is missing. Each writer appends MacroFileName's sanitised name to that
 * string and passes the record's image from ToImage to WriteFileAtomically with
 * kMacroFilePermissions. The writers report through MacroFileResult, which names the folder or the
 * file where the first error stopped them. LoadMacroFromFile reads through ReadRegularFile with a
 * size cap and decodes only after a successful read.
 */
#include "macros/MacroFiles.h"

#include "profiles/NativePath.h"

#include <algorithm>
#include <string>

#include "localisation/TextCodec.h"
#include "macros/MacroRecord.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/RegularFile.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

// Flags the units that MacroFileName turns into '_': both path separators, control units below
// 0x20, and 0x7F through 0x9F. For example, u"a/b" becomes "a_b".
bool IsUnsafeInFileName(char16_t AUnit) {
    return AUnit == u'/' || AUnit == u'\\' || AUnit < 0x20 || (AUnit >= 0x7F && AUnit <= 0x9F);
}

// The folder with the separator appended once, created (one level) when it
// does not exist yet.
std::error_code PrepareFolder(const fs::path& AMacroPath, fs::path::string_type& AFolder) {
    if (AMacroPath.empty())
        return std::make_error_code(std::errc::invalid_argument);
    AFolder = AMacroPath.native();
    EnsureTrailingSeparator(AFolder);
    std::error_code error;
    // create_directory sets the error code again, so for a missing folder only the creation's
    // outcome is returned; a missing parent makes it fail, since only one level is created.
    if (fs::is_directory(AFolder, error))
        return {};
    fs::create_directory(AFolder, error);
    return error;
}

std::error_code WriteMacroFile(const fs::path& AFile, const TMACROKEYINFO& AMacroKeyInfo) {
    const auto image = ToImage(AMacroKeyInfo);
    return WriteFileAtomically(AFile, image, kMacroFilePermissions);
}

} // namespace

fs::path MacroFileName(std::u16string_view AMacroName) {
    std::u16string name(MacroNamePart(AMacroName));
    // The replacement runs after MacroNamePart's cut and swaps unit for unit, so the file name
    // keeps the record name's length in UTF-16 units; u"A/B" gives "A_B.macro".
    std::replace_if(name.begin(), name.end(), IsUnsafeInFileName, u'_');
    const std::string utf8 = Utf16ToUtf8(name) + ".macro";
    // Built from char8_t so that fs::path takes the bytes as UTF-8 rather than in the native
    // narrow encoding.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

MacroFileResult SaveMacroKeyInfoListToMacroFiles(const TMACROKEYINFOLIST& AMacroKeyInfoList,
                                                 const fs::path& AMacroPath) {
    MacroFileResult result;
    // A count beyond the record's 21 slots is invalid stored data: only the
    // slots the record has are written.
    const int count = std::min<int>(AMacroKeyInfoList.nMacroInfoCount, kMacroLibraryCapacity);
    // An empty list returns Ok with FilesWritten 0 and never checks or creates the folder.
    if (count == 0)
        return result;
    fs::path::string_type folder;
    if ((result.Error = PrepareFolder(AMacroPath, folder))) {
        result.File = AMacroPath;
        return result;
    }
    for (int i = 0; i < count; ++i) {
        const TMACROKEYINFO& record = AMacroKeyInfoList.MacroInfos[i];
        // folder already ends in a separator, so plain concatenation gives the full path; two
        // macros whose names sanitise alike both target the same path.
        const fs::path file = folder + MacroFileName(ReadText(record.szMacroName)).native();
        if ((result.Error = WriteMacroFile(file, record))) {
            result.File = file;
            return result;
        }
        // Counts only completed writes, so after a failure FilesWritten tells how many leading
        // records reached the disk.
        ++result.FilesWritten;
    }
    return result;
}

MacroFileResult WriteNewMacroFile(const fs::path& AMacroPath, std::u16string_view ATypedName) {
    MacroFileResult result;
    auto record = ZeroRecord<TMACROKEYINFO>();
    WriteText(record.szMacroName, MacroNamePart(ATypedName));
    fs::path::string_type folder;
    if ((result.Error = PrepareFolder(AMacroPath, folder))) {
        result.File = AMacroPath;
        return result;
    }
    // Set before the write, so the result names the file both on success and on failure.
    result.File = folder + MacroFileName(ATypedName).native();
    result.Error = WriteMacroFile(result.File, record);
    if (result.Ok())
        result.FilesWritten = 1;
    return result;
}

bool LoadMacroFromFile(const fs::path& AMacroFile, TMACROKEYINFO& AMacroKeyInfo) {
    const FileReadResult read = ReadRegularFile(AMacroFile, kMaxMacroFileSize);
    if (!read.Ok())
        return false;
    // Decoding happens only after a successful read, so a failed read leaves AMacroKeyInfo
    // untouched.
    FromImage(read.Bytes(), AMacroKeyInfo);
    return true;
}

bool IsValidMacroVersion(const TMACROKEYINFO& AMacroKeyInfo) {
    return AMacroKeyInfo.Version == kMacroValidVersion;
}

} // namespace qv
