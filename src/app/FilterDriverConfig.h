// The filter-driver component's settings from config.ini: sections
// "devicelist" and "usbdevicelist" (hardware ID lists, see
// device/HidDeviceListConfig.h) and "DEVICE". A key that is present but empty
// reads as empty, as Windows' profile-string functions give it.
#pragma once

#include "app/IniFile.h"
#include "device/FilterDriverSettings.h"

#include <filesystem>

namespace qv {

TFilterDriverSettings ReadFilterDriverSettings(const IniFile& ini);
TFilterDriverSettings ReadFilterDriverSettings(const std::filesystem::path& configIniPath);

} // namespace qv
