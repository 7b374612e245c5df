// `quorvanectl profile ...`: the stored profiles. Holds one subcommand object
// per profile subcommand and runs the one given.
#pragma once

#include "commands/Command.h"

#include <memory>
#include <utility>
#include <vector>

namespace qv::cli {

class ProfileCommand : public Command {
public:
    ProfileCommand();
    CLI::App* Register(CLI::App& parent) override;
    int Run(CommandContext& context) override;

private:
    std::vector<std::unique_ptr<Command>> FSubcommands;
    std::vector<std::pair<CLI::App*, Command*>> FRegistered;
};

} // namespace qv::cli
