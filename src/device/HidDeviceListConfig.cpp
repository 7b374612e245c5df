/*
 * Reads the numbered hardware-ID keys of a config section in order, stopping at the first missing
 * or empty one.
 */
#include "device/HidDeviceListConfig.h"

namespace qv {

std::vector<std::string> ReadHardwareIdList(const TConfigKeyLookup& lookup,
                                            const std::string& section) {
    std::vector<std::string> list;
    // An empty lookup function yields an empty list.
    if (!lookup)
        return list;
    for (int number = 1; number <= kMaxIncludeHIDDeviceIds; ++number) {
        std::string value = lookup(section, "id" + std::to_string(number));
        // An empty value ends the list, so after a gap (id1, id3) only id1 is read.
        if (value.empty())
            break;
        list.push_back(std::move(value));
    }
    return list;
}

std::vector<std::string> ReadIncludeHIDDeviceList(const TConfigKeyLookup& lookup) {
    return ReadHardwareIdList(lookup, "IncludeHIDDeviceList");
}

} // namespace qv
