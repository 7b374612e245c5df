#include "commands/ProfileSwitchCommand.h"

#include "commands/ProfileSession.h"

namespace qv::cli {

CLI::App* ProfileSwitchCommand::Register(CLI::App& parent) {
    CLI::App* switcher = parent.add_subcommand("switch", "Make slot 1 or slot 2 current");
    switcher->add_option("SLOT", FSlot, "1 (Profile1) or 2 (Profile2)")
        ->required()
        ->check(CLI::Range(1, 2));
    return switcher;
}

int ProfileSwitchCommand::Run(CommandContext& context) {
    ProfileSession session(context);
    const std::optional<TSwitchResult> result = session.SwitchSlot(FSlot - 1);
    if (!result || !result->Switched || !result->Saved) {
        context.err << "error: the switch to slot " << FSlot << " could not be stored\n";
        return kExitFailure;
    }
    context.out << "Slot " << FSlot << " is current: stored profile "
                << session.DM().ProfileIndex() + 1 << '\n';
    // The stored switch stands; the mouse takes it with the next apply.
    return result->MouseTookIt ? kExitSuccess : kExitDeviceFailure;
}

} // namespace qv::cli
