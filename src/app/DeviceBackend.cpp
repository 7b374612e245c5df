/*
 * Picks the device the program talks to and builds the HID platform for it, and reads the
 * configured HID device list from an INI file.
 */
#include "app/DeviceBackend.h"

#include "app/IniFile.h"
#include "device/HidDeviceListConfig.h"
#include "emulator/VirtualMousePlatform.h"

#include <cstdlib>

namespace qv {

// A non-empty option comes first, then a non-empty environment variable, then kHidrawDevice; an
// empty string in either place counts as unset.
std::string ChooseDeviceString(const std::optional<std::string>& option) {
    if (option && !option->empty())
        return *option;
    if (const char* fromEnvironment = std::getenv(kDeviceEnvironmentVariable);
        fromEnvironment != nullptr && *fromEnvironment != '\0')
        return fromEnvironment;
    return kHidrawDevice;
}

// Returns null with `error` set both when the device name is unknown and when a virtual mouse
// cannot be created.
std::unique_ptr<HidPlatform> MakeHidPlatform(std::string_view device, std::string& error) {
    if (device == kHidrawDevice)
        return CreateSystemHidPlatform();
    if (ParseVirtualMouseSelection(device)) {
        if (auto platform = MakeVirtualMousePlatform(device))
            return platform;
        error = "cannot create the virtual mouse's folder for \"" + std::string(device) + "\"";
        return nullptr;
    }
    error = "unknown device \"" + std::string(device) + "\": use hidraw, emulator or emulator:DIR";
    return nullptr;
}

std::vector<std::string> ConfiguredHidDeviceList(const std::string& configIniPath) {
    const IniFile ini = IniFile::Load(configIniPath);
    // Each key the reader asks for is looked up in the loaded INI file, and an empty string is
    // returned when the key is absent.
    return ReadIncludeHIDDeviceList([&ini](const std::string& section, const std::string& key) {
        return ini.ReadString(section, key, "");
    });
}

} // namespace qv
