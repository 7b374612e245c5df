// Where the program's files are, given the folders the desktop names.
// Nothing here touches the disk.
#pragma once

#include <filesystem>

namespace qv {

inline constexpr const char* kConfigIniName = "config.ini";
inline constexpr const char* kTranslationFileName = "ui.local";
inline constexpr const char* kProfileFolderName = "Gaming Mouse Quorvane";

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
    return documentsFolder / kProfileFolderName;
}

// The per-user settings store (the stored values) below the user's
// configuration folder.
inline std::filesystem::path SettingsStoreFolderIn(const std::filesystem::path& userConfigFolder) {
    return userConfigFolder / "quorvane" / "registry";
}

} // namespace qv
