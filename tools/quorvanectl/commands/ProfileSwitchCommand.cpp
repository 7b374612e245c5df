/*
 * Switches the current slot, going through the configuration window when it runs so that only one
 * process writes the profiles. Run picks the route from the window's presence. WindowSwitched
 * reads back what the window stored, and SwitchHere switches in this process and tells the monitor
 * over the bus when there is one.
 */
#include "commands/ProfileSwitchCommand.h"

#include "app/BusCompanionLink.h"
#include "app/CompanionContract.h"
#include "app/ProgramStart.h"
#include "commands/ProfileSession.h"

namespace qv::cli {

CLI::App* ProfileSwitchCommand::Register(CLI::App& parent) {
    CLI::App* switcher = parent.add_subcommand("switch", "Make slot 1 or slot 2 current");
    // Users type 1 or 2. Run passes FSlot - 1 to the window and to the session, which count slots
    // from 0.
    switcher->add_option("SLOT", FSlot, "1 (Profile1) or 2 (Profile2)")
        ->required()
        ->check(CLI::Range(1, 2));
    return switcher;
}

int ProfileSwitchCommand::Run(CommandContext& context) {
    // Without a client factory there is no bus, and the window's presence is judged without one.
    std::unique_ptr<CompanionClient> bus =
        context.makeCompanionClient ? context.makeCompanionClient() : nullptr;
    // The window holds the profiles while it runs: it switches, so that
    // neither overwrites the other's saves.
    const TWindowPresence presence = ConfigurationWindowPresence(bus.get());
    // Unreachable means the window runs but no bus reaches it. Switching here would compete with
    // the window's own saves, so nothing changes.
    if (presence == TWindowPresence::Unreachable)
        return WindowUnreachable(context);
    if (presence == TWindowPresence::Reachable) {
        const TDelivery delivery = bus->Send(
            TCompanionEndpoint::Configuration,
            {kMsgSelectProfile, static_cast<std::uint64_t>(FSlot - 1), 0}, kWindowAnswerTimeout);
        if (delivery == TDelivery::NoAnswer) {
            context.err << "error: the configuration window did not answer within "
                        << kWindowAnswerTimeout.count()
                        << " ms; nothing was switched here (the window may still switch: it "
                           "waits while one of its dialogs is open)\n";
            return kExitWindowNoAnswer;
        }
        // Only Delivered counts as the window having switched. Any other result goes on to the
        // check below.
        if (delivery == TDelivery::Delivered)
            return WindowSwitched(context);
        // It left the bus in between: switch as without it, unless it still runs.
        if (ConfigurationWindowPresence(nullptr) == TWindowPresence::Unreachable)
            return WindowUnreachable(context);
    }
    return SwitchHere(context, bus.get());
}

int ProfileSwitchCommand::WindowUnreachable(CommandContext& context) {
    context.err << "error: the configuration window runs but cannot be reached (no session "
                   "bus); nothing was switched. Switch in the window, or close it and try "
                   "again\n";
    return kExitWindowNoAnswer;
}

int ProfileSwitchCommand::WindowSwitched(CommandContext& context) {
    // The window answers once it has stored the switch; read it back.
    ProfileSession session(context);
    // The session is opened only after the window answers, so it reads the slot the window stored.
    // A different slot means the window took the message but stored another.
    if (session.DM().ProfileGroupIndex() != FSlot - 1) {
        context.err << "error: the configuration window took the switch to slot " << FSlot
                    << " but did not store it\n";
        return kExitFailure;
    }
    context.out << "Slot " << FSlot << " is current: stored profile "
                << session.DM().ProfileIndex() + 1
                << " (switched by the configuration window, which writes it to the mouse)\n";
    return kExitSuccess;
}

int ProfileSwitchCommand::SwitchHere(CommandContext& context, CompanionClient* bus) {
    ProfileSession session(context);
    // The monitor link exists only when there is a bus; without it, SwitchSlot tells no one.
    std::optional<TBusCompanionLink> monitor;
    if (bus)
        monitor.emplace(*bus);
    const std::optional<TSwitchResult> result =
        session.SwitchSlot(FSlot - 1, monitor ? &*monitor : nullptr);
    // No result, an unswitched result and an unsaved result all fail with the same message.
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
