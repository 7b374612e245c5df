// The hardware IDs of the devices to talk to, from config.ini's section
// "IncludeHIDDeviceList": keys id1, id2, ... up to id101, read in order until
// the first one that is missing or empty. Each value is one whole hardware ID.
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

std::vector<std::string> ReadIncludeHIDDeviceList(const TConfigKeyLookup& lookup);

} // namespace qv
