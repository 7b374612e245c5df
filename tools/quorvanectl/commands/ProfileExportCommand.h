// `quorvanectl profile export FILE`: Save As of the current stored profile.
#pragma once

#include "commands/Command.h"

#include <string>

namespace qv::cli {

class ProfileExportCommand : public Command {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CommandContext& context) override;

private:
    std::string FFile;
};

} // namespace qv::cli
