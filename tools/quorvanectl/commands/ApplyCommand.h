// `quorvanectl [--device ...] apply`: the window's Apply from a terminal.
// Saves every profile, hands the desktop its mouse settings, then writes both
// on-board slots and makes the current slot active, showing each step.
// Exit status 0 only when the mouse was written and everything was saved; a
// missing mouse gives kExitMouseAbsent (the saves still stand).
#pragma once

#include "commands/Command.h"

namespace qv::cli {

class ApplyCommand : public Command {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CommandContext& context) override;
};

} // namespace qv::cli
