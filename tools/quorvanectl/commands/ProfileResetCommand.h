// `quorvanectl profile reset [--all]`: Restore of the current stored profile,
// or Reset All followed by the switch to slot 1; then the saves of Apply.
#pragma once

#include "commands/Command.h"

namespace qv::cli {

class ProfileResetCommand : public Command {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CommandContext& context) override;

private:
    bool FAll = false;
};

} // namespace qv::cli
