// quorvanectl device watch [--count N]: follows HID devices coming and going,
// as the window does to enable Apply, and says whether the mouse is there
// after each arrival or removal. Runs until interrupted, or N events.
#pragma once

#include "commands/Command.h"

namespace qv::cli {

class DeviceWatchCommand : public Command {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CommandContext& context) override;

private:
    int count_ = 0; // 0: until interrupted
};

} // namespace qv::cli
