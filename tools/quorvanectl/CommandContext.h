// What every subcommand of quorvanectl works with: where to print, and where
// the program's own files are. Tests give their own streams and folder.
#pragma once

#include "app/DeviceBackend.h"
#include "platform/companion/CompanionBus.h"
#include "platform/hid/HidPlatform.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace qv::cli {

struct CommandContext {
    std::ostream& out;
    std::ostream& err;
    // The folder with config.ini and ui.local: the executable's in a real run.
    std::optional<std::filesystem::path> programFolder;
    // The folder of the windows' keyboard hook library (status reports it).
    std::optional<std::filesystem::path> libraryFolder = std::nullopt;
    // The --device option when given; see app/DeviceBackend.h for the rest.
    std::optional<std::string> deviceOption = std::nullopt;
    // Makes the HID backend a device string names; tests hand in a virtual
    // mouse with faults.
    std::function<std::unique_ptr<HidPlatform>(std::string_view device, std::string& error)>
        makePlatform = MakeHidPlatform;
    // Reaches the configuration window and the monitor on the session bus;
    // empty, or a null result, when there is none to reach.
    std::function<std::unique_ptr<CompanionClient>()> makeCompanionClient = nullptr;
};

} // namespace qv::cli
