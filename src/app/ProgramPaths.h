// Where the program's files are, given the folders the desktop names.
// Nothing here touches the disk.
#pragma once

#include "profiles/ProfileFolders.h"

#include <filesystem>
#include <optional>

namespace qv {

// Where a program's own files are. In the build tree all three are the
// executable's folder. An installed program keeps its data and its private
// library at fixed places relative to its executable, so that one install
// works under /usr, /usr/local or a staging folder alike.
struct TProgramFolders {
    std::filesystem::path Programs; // the executables (the window, the monitor)
    std::filesystem::path Data;     // config.ini, ui.local, images/, the help files
    std::filesystem::path Library;  // the keyboard hook library
};

// Everything in one folder, as in the build tree.
inline TProgramFolders ProgramFoldersIn(const std::filesystem::path& AFolder) {
    return {AFolder, AFolder, AFolder};
}

// The install's layout: the data and library folders relative to the
// programs' folder, as the build configured them.
struct TInstallLayout {
    std::filesystem::path DataFromPrograms;
    std::filesystem::path LibraryFromPrograms;
};

// The folders of a program in AExecutableFolder: the installed layout when
// its data folder exists there, else the build tree's single folder.
TProgramFolders ProgramFoldersFor(const std::filesystem::path& AExecutableFolder,
                                  const TInstallLayout& ALayout,
                                  bool (*AIsFolder)(const std::filesystem::path&));

// The running program's folders, from its executable's location only (never
// PATH or the working directory); nothing when that cannot be read.
std::optional<TProgramFolders> LocateProgramFolders();

inline constexpr const char* kConfigIniName = "config.ini";
inline constexpr const char* kTranslationFileName = "ui.local";

// The settings file beside the executable.
inline std::filesystem::path ConfigIniPath(const std::filesystem::path& programFolder) {
    return programFolder / kConfigIniName;
}

// The translation file beside the executable.
inline std::filesystem::path TranslationFilePath(const std::filesystem::path& programFolder) {
    return programFolder / kTranslationFileName;
}

// The folder the profiles and macro folders are kept in, inside the user's
// documents folder.
inline std::filesystem::path ProfileFolderIn(const std::filesystem::path& documentsFolder) {
    return documentsFolder / PathFromUtf8(kProfileFolderLeafName);
}

} // namespace qv
