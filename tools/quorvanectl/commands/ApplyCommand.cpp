#include "commands/ApplyCommand.h"

#include "DeviceSession.h"
#include "ExitCodes.h"
#include "app/ApplyService.h"
#include "app/BusCompanionLink.h"
#include "commands/ProfileSession.h"
#include "device/SystemMouseWorker.h"
#include "localisation/Translate.h"

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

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

// The monitor program, reached over the bus once something is to be said to
// it or the mouse pauses (see Run).
class TPendingMonitorLink final : public TCompanionLink {
public:
    explicit TPendingMonitorLink(CommandContext& AContext) : FContext(AContext) {}

    void Reach() {
        if (FReached)
            return;
        FReached = true;
        if (FContext.makeCompanionClient)
            FClient = FContext.makeCompanionClient();
        if (FClient)
            FLink.emplace(*FClient);
    }
    void Send(const TCompanionMessage& AMessage) override {
        Reach();
        if (FLink)
            FLink->Send(AMessage);
    }
    void ShowMonitor(const std::filesystem::path& AProgramFolder) override {
        Reach();
        if (FLink)
            FLink->ShowMonitor(AProgramFolder);
    }

private:
    CommandContext& FContext;
    bool FReached = false;
    std::unique_ptr<CompanionClient> FClient;
    std::optional<TBusCompanionLink> FLink;
};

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
    TPendingMonitorLink monitor(context);
    TApplyService service(dm, device->Hid(), session.Settings(), monitor, state);

    // A terminal has no window messages to run. The mouse's pauses are real
    // ones, and the first reaches the bus while it waits, so that starting
    // the connection adds no time of its own: the message to the monitor
    // comes at the end, and an Apply without a mouse needs no bus at all.
    TApplyHooks hooks;
    hooks.Steps.Wait = [&monitor](std::chrono::milliseconds duration) {
        const auto until = std::chrono::steady_clock::now() + duration;
        monitor.Reach();
        std::this_thread::sleep_until(until);
    };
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
