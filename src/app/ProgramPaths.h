// Where the program's files are, given the folders the desktop names.
// Nothing here touches the disk.
#pragma once

#include "profiles/ProfileFolders.h"

#include <filesystem>

namespace qv {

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
