#include "commands/ApplyCommand.h"

#include "DeviceSession.h"
#include "ExitCodes.h"
#include "app/ApplyService.h"
#include "app/BusCompanionLink.h"
#include "commands/ProfileSession.h"
#include "device/SystemMouseWorker.h"
#include "localisation/Translate.h"

#include <optional>

namespace qv::cli {

namespace {

constexpr const char* kMouseAbsentMessage =
    "Please connect your mouse device before apply new settings!";

// The line shown for a step; nullptr for steps that show nothing.
const char* StepText(TApplyStep step) {
    switch (step) {
    case TApplyStep::Saved:
        return "Profiles saved";
    case TApplyStep::SystemSettingsHanded:
        return "Desktop mouse settings handed over";
    case TApplyStep::Started:
        return "Writing the mouse";
    case TApplyStep::TimestampWritten:
        return "  time stamp";
    case TApplyStep::CPIIndexRead:
        return "  current CPI level read";
    case TApplyStep::ReportRateWritten:
        return "  report rate";
    case TApplyStep::Slot0Written:
        return "  slot 1";
    case TApplyStep::Slot1Written:
        return "  slot 2";
    case TApplyStep::ActiveProfileWritten:
        return "  active slot";
    case TApplyStep::Ended:
        return "Done";
    case TApplyStep::MouseAbsent:
    case TApplyStep::ProfileNoticeSent:
    case TApplyStep::CompanionTold:
        return nullptr;
    }
    return nullptr;
}

std::string SlotName(int slot) {
    return slot < 0 ? std::string("report rate") : "slot " + std::to_string(slot + 1);
}

} // namespace

CLI::App* ApplyCommand::Register(CLI::App& parent) {
    return parent.add_subcommand("apply",
                                 "Save all profiles and write both on-board slots to the mouse");
}

int ApplyCommand::Run(CommandContext& context) {
    const auto device = DeviceSession::Open(context);
    if (!device)
        return kExitFailure;
    ProfileSession session(context);
    TDM& dm = session.DM();

    TApplyWindowState state;
    state.SystemMouseSettings = SystemMouseSettingsOf(dm.FCurrentProfileInfo);
    // The monitor program hears of the Apply as from the window (7035).
    const std::unique_ptr<CompanionBus> bus =
        context.makeCompanionBus ? context.makeCompanionBus() : nullptr;
    std::optional<TBusCompanionLink> monitor;
    if (bus)
        monitor.emplace(*bus);
    TNoCompanionLink nobody;
    TApplyService service(dm, device->Hid(), session.Settings(),
                          monitor ? static_cast<TCompanionLink&>(*monitor) : nobody, state);

    // A terminal has no window messages to run; the mouse's pauses are the
    // hooks' own real ones.
    TApplyHooks hooks;
    hooks.OnStep = [&context](TApplyStep step) {
        if (const char* text = StepText(step))
            context.out << text << '\n' << std::flush;
    };
    hooks.HandSystemMouseSettings = [](const TSystemMouseSettings& settings) {
        HandSystemMouseSettingsToWorker(CreateDesktopMouseSettings(), settings);
    };

    const TApplyResult result = service.ApplySettings(hooks);
    for (const TApplyNotice& notice : result.Notices)
        context.err << "warning: " << SlotName(notice.Slot) << ": "
                    << DescribeEncodingNotice(notice.Notice) << '\n';
    if (!result.Saved)
        context.err << "quorvanectl: the profiles could not all be saved\n";
    if (!result.MouseFound) {
        context.err << Translate(kMouseAbsentMessage) << '\n';
        if (device->Hid().LastOpenFailure())
            context.err << device->AbsenceReason() << '\n';
        return kExitMouseAbsent;
    }
    if (!result.Written) {
        context.err << "quorvanectl: the mouse did not take " << result.FailedTransfers
                    << " of the Apply's transfers; apply again\n";
        return kExitDeviceFailure;
    }
    return result.Saved ? kExitSuccess : kExitFailure;
}

} // namespace qv::cli
