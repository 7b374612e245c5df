// `quorvanectl profile import FILE`: Load File into the current stored profile.
// A file that is not a whole profile of the right version is refused with
// exit status 3.
#pragma once

#include "commands/Command.h"

#include <string>

namespace qv::cli {

class ProfileImportCommand : public Command {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CommandContext& context) override;

private:
    std::string FFile;
};

} // namespace qv::cli
