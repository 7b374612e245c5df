// Which HID backend the program talks through, chosen at run time: the real
// hidraw nodes ("hidraw", the default) or the virtual mouse ("emulator" or
// "emulator:DIR"). A --device option wins over the QUORVANE_DEVICE
// environment variable.
#pragma once

#include "platform/hid/HidPlatform.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr const char* kDeviceEnvironmentVariable = "QUORVANE_DEVICE";
inline constexpr const char* kHidrawDevice = "hidraw";

// The device string to use: `option` when given and not empty, else the
// environment variable when set and not empty, else "hidraw".
std::string ChooseDeviceString(const std::optional<std::string>& option);

// The platform named by `device`, or null with a message in `error` for a
// string that names no backend (or a virtual mouse folder that cannot be made).
std::unique_ptr<HidPlatform> MakeHidPlatform(std::string_view device, std::string& error);

// The configured hardware IDs ("IncludeHIDDeviceList" of config.ini) that
// decide which HID interfaces the program talks to.
std::vector<std::string> ConfiguredHidDeviceList(const std::string& configIniPath);

} // namespace qv
