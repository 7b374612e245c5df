// The lines of a settings file, split here where the system has no inih
// (Windows), with the same rules as the inih build.
#include "app/IniEntries.h"

#include "app/IniFile.h"

namespace qv {

namespace {

// Trims spaces, tabs, CR, FF and VT from both ends; text that is all blanks gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\f\v");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\f\v") + 1 - first);
}

} // namespace

std::vector<IniEntry> ReadIniEntries(std::string_view text) {
    // Without a NUL, find gives npos and substr keeps the whole text. A leading UTF-8 BOM is then
    // dropped.
    text = text.substr(0, text.find('\0'));
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<IniEntry> entries;
    std::string section;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without '\n' takes the rest of the text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Keeps at most kMaxLineLength - 1 bytes (32767) before trimming; the trim also removes
        // the CR of CRLF line ends.
        line = Trimmed(line.substr(0, IniFile::kMaxLineLength - 1));
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        // A header without ']' leaves the current section as it was, and text after ']' is
        // ignored. The name is not trimmed here; IniFile::Add trims it.
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close != std::string_view::npos)
                section = std::string(line.substr(1, close - 1));
            continue;
        }
        // The first '=' or ':' splits the line, so "a:b=c" gives key "a" and value "b=c".
        const std::size_t equals = line.find_first_of("=:");
        if (equals == std::string_view::npos)
            continue;
        entries.push_back({section, std::string(Trimmed(line.substr(0, equals))),
                           std::string(Trimmed(line.substr(equals + 1)))});
    }
    return entries;
}

} // namespace qv
