// Lists of hardware IDs in config.ini: a section with the keys id1, id2, ...
// up to id101, read in order until the first one that is missing or empty.
// Each value is one whole hardware ID. "IncludeHIDDeviceList" names the
// devices to talk to; the filter-driver component has two lists of its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qv {

// Returns a key's value, or an empty string when the section or key is
// missing.
using TConfigKeyLookup =
    std::function<std::string(const std::string& section, const std::string& key)>;

inline constexpr int kMaxIncludeHIDDeviceIds = 101;

std::vector<std::string> ReadHardwareIdList(const TConfigKeyLookup& lookup,
                                            const std::string& section);
std::vector<std::string> ReadIncludeHIDDeviceList(const TConfigKeyLookup& lookup);

} // namespace qv
