// `quorvanectl [--device ...] device show [--json]`: reads the mouse's global
// bytes and both on-board slots back and shows them decoded, so the user can
// see what the mouse really holds. Entries are listed in the mouse's order,
// each with the profile button it carries.
#pragma once

#include "commands/Command.h"
#include "device/SlotReader.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace qv::cli {

nlohmann::json DeviceStateJson(const TDeviceState& AState);
void PrintDeviceState(const TDeviceState& AState, std::ostream& AOut);

class DeviceShowCommand : public Command {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CommandContext& context) override;

private:
    bool json_ = false;
};

} // namespace qv::cli
