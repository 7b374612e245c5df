// `quorvanectl profile list`: the two slots and the five stored profiles.
#pragma once

#include "commands/Command.h"

namespace qv::cli {

class ProfileListCommand : public Command {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CommandContext& context) override;
};

} // namespace qv::cli
