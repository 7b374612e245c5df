// The settings the mouse takes at once, without an Apply:
//   quorvanectl light preview RRGGBB [--brightness 0-3] [--breathing 0-3]
//   quorvanectl lift N
#pragma once

#include "commands/Command.h"

#include <string>

namespace qv::cli {

class LightPreviewCommand : public Command {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CommandContext& context) override;

private:
    std::string colour_;
    int brightness_ = 2;
    int breathing_ = 2;
};

class LiftCommand : public Command {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CommandContext& context) override;

private:
    int lift_ = 0;
};

} // namespace qv::cli
