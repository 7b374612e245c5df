/*
 * Reads the "OtherConfig" and "HelpFiles" settings into TLiveOtherConfig and finds a help file for
 * a language. HelpFileEntry looks the language up without regard to ASCII case among the kept
 * entries, falling back to "0409". FindHelpFile turns that entry into a path below the program
 * folder. It returns the path only when it cannot climb out and names a regular file.
 */
#include "app/OtherConfig.h"

#include "app/IniFile.h"

#include <algorithm>

namespace qv {

namespace {

constexpr std::string_view kFallbackLanguage = "0409";

// The two-range std::equal is false for different lengths; otherwise the bytes must match apart
// from ASCII case.
bool SameId(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The first matching entry in list order wins.
std::optional<std::string> ValueOf(const THelpFileList& list, std::string_view id) {
    for (const auto& [name, value] : list)
        if (SameId(name, id))
            return value;
    return std::nullopt;
}

} // namespace

TLiveOtherConfig ReadOtherConfig(const std::filesystem::path& iniPath) {
    const IniFile ini = IniFile::Load(iniPath);
    TLiveOtherConfig config;
    config.Nologo = ini.ReadInteger("OtherConfig", "NoLogo", 0);
    // Empty values are not kept, so an empty entry for a language does not hide the "0409"
    // fallback.
    for (const std::string& id : ini.ReadSectionKeys("HelpFiles")) {
        std::string value = ini.ReadString("HelpFiles", id, "");
        if (!value.empty())
            config.HelpFile.emplace_back(id, std::move(value));
    }
    return config;
}

std::optional<std::string> HelpFileEntry(const TLiveOtherConfig& config,
                                         std::string_view languageId) {
    if (auto value = ValueOf(config.HelpFile, languageId))
        return value;
    return ValueOf(config.HelpFile, kFallbackLanguage);
}

std::optional<std::filesystem::path> FindHelpFile(const TLiveOtherConfig& config,
                                                  std::string_view languageId,
                                                  const std::filesystem::path& programFolder) {
    std::optional<std::string> entry = HelpFileEntry(config, languageId);
    if (!entry)
        return std::nullopt;
    // Backslashes become '/', so an entry such as help\en.txt splits into folder components here.
    std::replace(entry->begin(), entry->end(), '\\', '/');
    const std::filesystem::path relative(*entry);
    // An entry with a root name or root directory is refused rather than joined, since joining
    // would replace programFolder.
    if (relative.has_root_path())
        return std::nullopt;
    // Any ".." component refuses the entry, even "a/../b", which would stay inside the folder.
    for (const std::filesystem::path& part : relative)
        if (part == "..")
            return std::nullopt;
    std::filesystem::path file = programFolder / relative;
    std::error_code error;
    // The error_code overload counts a failed check as "not a file" instead of throwing.
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    return file;
}

} // namespace qv
