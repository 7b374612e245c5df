// The raw entries of a settings file in file order, before IniFile applies
// the Windows rules of look-up (first key wins, quotes, case). Blanks around
// names and values are trimmed, comment lines and lines without '=' or ':'
// are skipped, lines are cut at IniFile::kMaxLineLength bytes, and the text
// ends at the first NUL.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct IniEntry {
    std::string section, key, value;
};

std::vector<IniEntry> ReadIniEntries(std::string_view text);

} // namespace qv
