// `quorvanectl status`: where the program's files and folders are, one
// `key: value` line each. Creates nothing.
#pragma once

#include "commands/Command.h"

namespace qv::cli {

class StatusCommand : public Command {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CommandContext& context) override;
};

} // namespace qv::cli
