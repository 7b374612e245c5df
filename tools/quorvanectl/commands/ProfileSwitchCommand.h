// `quorvanectl profile switch 1|2`: makes slot 1 ("Profile1") or slot 2
// ("Profile2") current, as the profile buttons do. While the configuration
// window runs it asks the window to switch (message 7040); otherwise it
// switches itself and tells the monitor program (7035).
#pragma once

#include "commands/Command.h"

namespace qv::cli {

class ProfileSwitchCommand : public Command {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CommandContext& context) override;

private:
    int WindowSwitched(CommandContext& context);
    int SwitchHere(CommandContext& context, CompanionBus* bus);

    int FSlot = 1;
};

} // namespace qv::cli
