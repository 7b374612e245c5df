// `quorvanectl profile switch 1|2`: makes slot 1 ("Profile1") or slot 2
// ("Profile2") current, as the profile buttons do. While the configuration
// window runs it asks the window to switch (message 7040); otherwise it
// switches itself and tells the monitor program (7035). The window's
// single-instance guard tells that it runs, also where no session bus
// reaches it; the command then switches nothing.
#pragma once

#include "commands/Command.h"

namespace qv::cli {

class ProfileSwitchCommand : public Command {
public:
    CLI::App* Register(CLI::App& parent) override;
    int Run(CommandContext& context) override;

private:
    int WindowSwitched(CommandContext& context);
    int WindowUnreachable(CommandContext& context);
    int SwitchHere(CommandContext& context, CompanionClient* bus);

    int FSlot = 1;
};

} // namespace qv::cli
