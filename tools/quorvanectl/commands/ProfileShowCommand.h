// `quorvanectl profile show [--json]`: the current stored profile, as text or
// as one JSON object.
#pragma once

#include "commands/Command.h"

namespace qv::cli {

class ProfileShowCommand : public Command {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CommandContext& context) override;

private:
    bool FJson = false;
};

} // namespace qv::cli
