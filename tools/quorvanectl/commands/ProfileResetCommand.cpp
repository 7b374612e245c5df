#include "commands/ProfileResetCommand.h"

#include "DeviceSession.h"
#include "commands/ProfileSession.h"

namespace qv::cli {

CLI::App* ProfileResetCommand::Register(CLI::App& parent) {
    CLI::App* reset =
        parent.add_subcommand("reset", "Restore the current stored profile to factory settings");
    reset->add_flag("--all", FAll, "Restore all five stored profiles and switch to slot 1");
    return reset;
}

int ProfileResetCommand::Run(CommandContext& context) {
    // Reset All ends with the switch to slot 1, which talks to the mouse: a
    // device that cannot even be named stops it before anything changes.
    if (FAll && !DeviceSession::Open(context))
        return kExitFailure;
    ProfileSession session(context);
    bool saved = true;
    if (FAll) {
        session.DM().RestoreAllProfileInfoToDefault();
        const std::optional<TSwitchResult> switched = session.SwitchSlot(0);
        saved &= switched && switched->Switched && switched->Saved;
    } else {
        session.DM().RestoreCurrentProfileInfoToDefault();
    }
    saved &= session.SaveAsApply();
    if (!saved) {
        context.err << "error: the restored profiles could not all be stored\n";
        return kExitFailure;
    }
    return 0;
}

} // namespace qv::cli
