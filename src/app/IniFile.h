// Read-only access to a settings file in the Windows profile-string format
// (config.ini), with the rules Windows applies when it reads one:
// - section and key names are trimmed of blanks and compared without regard
//   to ASCII case;
// - the first of two equal keys in a section wins, and a section that appears
//   twice continues the first one;
// - a value is everything after the first '=' (or ':'), trimmed of blanks,
//   without one pair of matching surrounding quotes ('...' or "..."); there
//   are no inline comments, so "a ; b" is the value "a ; b";
// - lines starting with ';' or '#' are comments; lines without '=' and keys
//   before the first section are ignored;
// - a missing or unreadable file, section or key reads as the default.
// Files are UTF-8 (a BOM is skipped) or UTF-16LE with a BOM, as Windows
// writes them; a NUL byte ends the text. Lines longer than kMaxLineLength
// bytes are cut there; a file larger than kMaxFileSize, or one that is not a
// regular file (a FIFO would block the reader), reads as missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

class IniFile {
public:
    static constexpr std::size_t kMaxFileSize = 1024 * 1024;
    static constexpr int kMaxLineLength = 32 * 1024;

    IniFile() = default;
    static IniFile Load(const std::filesystem::path& path);
    static IniFile Parse(std::string_view text);

    std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;

    // As Windows' GetPrivateProfileInt: an optional sign and the leading
    // decimal digits ("12abc" is 12); `fallback` when there are none. Values
    // beyond 32 bits stop at the nearest limit.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t fallback) const;

    // The key names of `section` in file order, as spelt at their first use.
    std::vector<std::string> ReadSectionKeys(std::string_view section) const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };

    const Section* FindSection(std::string_view name) const;
    void Add(std::string_view section, std::string_view key, std::string_view value);

    std::vector<Section> sections_;
};

} // namespace qv
