#include "device/HidDeviceListConfig.h"

namespace qv {

std::vector<std::string> ReadIncludeHIDDeviceList(const TConfigKeyLookup& lookup) {
    std::vector<std::string> list;
    if (!lookup)
        return list;
    for (int number = 1; number <= kMaxIncludeHIDDeviceIds; ++number) {
        std::string value = lookup("IncludeHIDDeviceList", "id" + std::to_string(number));
        if (value.empty())
            break;
        list.push_back(std::move(value));
    }
    return list;
}

} // namespace qv
