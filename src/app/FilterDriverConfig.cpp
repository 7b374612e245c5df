/*
 * Fills the filter-driver settings from an IniFile that is already loaded, or from a path that is
 * loaded first. The two hardware ID lists come through ReadHardwareIdList, with a look-up that
 * reads a missing key as empty text. The "DEVICE" keys then overwrite the defaults already held in
 * TDriverInfo, but only for keys that are present.
 */
#include "app/FilterDriverConfig.h"

#include "device/HidDeviceListConfig.h"

namespace qv {

TFilterDriverSettings ReadFilterDriverSettings(const IniFile& ini) {
    const auto lookup = [&ini](const std::string& section, const std::string& key) {
        return ini.ReadString(section, key, "");
    };
    TFilterDriverSettings settings;
    settings.HidDeviceList = ReadHardwareIdList(lookup, "devicelist");
    settings.UsbDeviceList = ReadHardwareIdList(lookup, "usbdevicelist");
    TDriverInfo& info = settings.DriverInfo;
    // Each field passes its own current value as the fallback, so a key missing from "DEVICE"
    // keeps the default. For the number fields, a value without leading digits also keeps the
    // default, because ReadInteger falls back when it finds no digits.
    const auto text = [&ini](const char* key, std::string& value) {
        value = ini.ReadString("DEVICE", key, value);
    };
    const auto number = [&ini](const char* key, std::int32_t& value) {
        value = ini.ReadInteger("DEVICE", key, value);
    };
    text("InfFileName", info.InfFileName);
    text("FileName", info.FileName);
    text("ServiceName", info.ServiceName);
    text("ServiceNamex86", info.ServiceNamex86);
    text("ServiceNamex64", info.ServiceNamex64);
    text("DeviceName", info.DeviceName);
    number("WHQL", info.WHQL);
    number("X32WHQL", info.X32WHQL);
    number("UpperFilter", info.UpperFilter);
    return settings;
}

// A missing or unreadable file loads as an empty IniFile, so every field keeps its default.
TFilterDriverSettings ReadFilterDriverSettings(const std::filesystem::path& configIniPath) {
    return ReadFilterDriverSettings(IniFile::Load(configIniPath));
}

} // namespace qv
