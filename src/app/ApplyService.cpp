#include "app/ApplyService.h"

#include "device/DeviceMemoryMap.h"
#include "device/uiStdCmd.h"
#include "profiles/DayCount.h"

#include <cstring>
#include <memory>

namespace qv {
namespace {

using namespace device_memory;

constexpr std::uint8_t kApplyStarting = 0;
constexpr std::uint8_t kApplyFinished = 1;
// The flag of a profile notice: 1 normally, 0 after a report-rate change.
constexpr std::uint8_t kNoticeFlag = 1;
constexpr std::uint8_t kNoticeReportRateChanged = 0;

void Tell(const TApplyHooks& hooks, TApplyStep step) {
    if (hooks.OnStep)
        hooks.OnStep(step);
}

bool MousePresent(TuiHIDData& hid) {
    auto request = std::make_unique<THIDDataParam>();
    request->UsageAndPage = kMouseUsageAndPage;
    return hid.IsDeviceExist(*request);
}

std::array<std::uint8_t, kTimestampBytes> TimestampBytes(double days) {
    static_assert(sizeof days == kTimestampBytes);
    std::array<std::uint8_t, kTimestampBytes> bytes{};
    std::memcpy(bytes.data(), &days, sizeof days);
    return bytes;
}

void AddNotices(std::vector<TApplyNotice>& into, int slot, const TEncodingNotices& notices) {
    for (const TEncodingNotice& notice : notices)
        into.push_back({slot, notice});
}

} // namespace

TSystemMouseSettings SystemMouseSettingsOf(const TMouseProfileInfo& AProfile) {
    const TMOUSECONFIGINFO& config = AProfile.ConfigInfo;
    return {config.PointerSpeed, config.VWheelSpeed, config.PointerAcceleration};
}

bool SaveAllForApply(TDM& ADM) {
    ADM.SaveBackToCurrentProfileInfo();
    bool saved = ADM.SaveCurrentProfileInfoToRegistry();
    saved &= ADM.SaveCurrentProfileInfoToFile();
    saved &= ADM.SaveBackAllProfileInfoToFile();
    saved &= ADM.SaveBackAllProfileInfoToRegistry();
    ADM.SaveBackToProfileGroupSettingInfo();
    saved &= ADM.SaveProfileGroupSettingInfoToRegistry();
    return saved;
}

TApplyService::TApplyService(TDM& ADM, TuiHIDData& AHid, Registry& ARegistry,
                             TCompanionLink& ACompanion, TApplyWindowState& AState)
    : FDM(ADM), FHid(AHid), FRegistry(ARegistry), FCompanion(ACompanion), FState(AState) {}

TApplyResult TApplyService::ApplySettings(const TApplyHooks& AHooks) {
    TApplyResult result;
    result.Saved = SaveAllForApply(FDM);
    // Told only when true: the window would clear its unsaved flag, and the
    // command line would say the profiles were saved.
    if (result.Saved)
        Tell(AHooks, TApplyStep::Saved);

    if (AHooks.HandSystemMouseSettings) {
        AHooks.HandSystemMouseSettings(FState.SystemMouseSettings);
        Tell(AHooks, TApplyStep::SystemSettingsHanded);
    }

    if (!MousePresent(FHid)) {
        Tell(AHooks, TApplyStep::MouseAbsent);
        return result;
    }

    result.MouseFound = true;
    // Writes are fire-and-forget for the mouse, but the caller learns about
    // any the transport could not deliver.
    const auto sent = [&result](std::uint32_t code) {
        if (code != hid_error::kSuccess)
            ++result.FailedTransfers;
    };
    sent(SetApplyState(FHid, kApplyStarting));
    Tell(AHooks, TApplyStep::Started);

    const double now =
        AHooks.Clock ? AHooks.Clock() : LocalDayCount(std::chrono::system_clock::now());
    sent(WriteTimestamp(FHid, TimestampBytes(now), kTimestampAddress));
    Tell(AHooks, TApplyStep::TimestampWritten);

    // The level the user last chose on the mouse becomes the profile's; when
    // the mouse cannot say, the profile starts again from the first level.
    std::uint8_t level = 0;
    result.CPIIndexRead = ReadCurrentCPIIndex(FHid, level) == hid_error::kSuccess;
    FDM.FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex = result.CPIIndexRead ? level : 0;
    FDM.SaveBackToCurrentProfileInfo();
    result.Saved &= FDM.SaveCurrentProfileInfoToRegistry();
    Tell(AHooks, TApplyStep::CPIIndexRead);

    TEncodingNotices rateNotices;
    sent(WriteDeviceByte(FHid, ReportRateCode(FDM.FCurrentProfileInfo, &rateNotices),
                         kReportRateAddress));
    AddNotices(result.Notices, -1, rateNotices);
    Tell(AHooks, TApplyStep::ReportRateWritten);

    auto stored = std::make_unique<TMouseProfileInfo>();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        FDM.ReadProfileInfo(*stored, slot);
        const TSlotWriteResult written = WriteProfileToSlot(FHid, *stored, slot, AHooks.Steps);
        AddNotices(result.Notices, slot, written.Notices);
        result.FailedTransfers += written.FailedWrites;
        AHooks.Steps.Process();
        Tell(AHooks, slot == 0 ? TApplyStep::Slot0Written : TApplyStep::Slot1Written);
    }

    sent(WriteDeviceByte(FHid, static_cast<std::uint8_t>(FDM.ProfileIndex()),
                         kActiveProfileAddress));
    AHooks.Steps.Process();
    Tell(AHooks, TApplyStep::ActiveProfileWritten);

    sent(SetApplyState(FHid, kApplyFinished));
    AHooks.Steps.Process();
    Tell(AHooks, TApplyStep::Ended);

    if (FState.ReportRateChanged) {
        FState.ProfileNotice[0] = kNoticeReportRateChanged; // the game byte stays
    } else {
        FState.ProfileNotice = {kNoticeFlag, 0};
    }
    FState.ReportRateChanged = false;
    sent(NotifyProfileChange(FHid, FState.ProfileNotice[0], FState.ProfileNotice[1]));
    Tell(AHooks, TApplyStep::ProfileNoticeSent);

    AHooks.Steps.Process();
    AHooks.Steps.Pause(kCompanionPause);
    FCompanion.Send({kMsgProfileActivated, FState.ProfileNotice[0],
                     static_cast<std::int64_t>(FDM.ProfileIndex())});
    Tell(AHooks, TApplyStep::CompanionTold);

    result.Written = result.FailedTransfers == 0;
    return result;
}

TSwitchResult TApplyService::SwitchProfile(int AProfileGroupIndex,
                                           const std::function<void()>& AReflect) {
    TSwitchResult result;
    if (!FDM.SwitchToProfileGroup(AProfileGroupIndex))
        return result;
    result.Switched = true;
    result.Saved = FDM.SaveProfileGroupSettingInfoToRegistry();
    result.Saved &= FDM.SaveBackAllProfileSettingInfo();
    FState.SystemMouseSettings = SystemMouseSettingsOf(FDM.FCurrentProfileInfo);
    if (AReflect)
        AReflect();

    const auto slot = static_cast<std::uint8_t>(AProfileGroupIndex);
    const std::uint32_t written = WriteDeviceByte(FHid, slot, kActiveProfileAddress);
    FState.ProfileNotice = {kNoticeFlag,
                            static_cast<std::uint8_t>(FDM.FAllProfileSettingInfo.CurrentGame)};
    const std::uint32_t noticed =
        NotifyProfileChange(FHid, FState.ProfileNotice[0], FState.ProfileNotice[1]);
    result.MouseTookIt = written == hid_error::kSuccess && noticed == hid_error::kSuccess;
    result.ProfileIDStored = StoreProfileIndex(FRegistry, AProfileGroupIndex);
    FCompanion.Send({kMsgProfileActivated, kNoticeFlag, AProfileGroupIndex});
    return result;
}

void TApplyService::PreviewLight(const TLEDCONFIG& ALight) {
    SetLightPreview(FHid, EncodeLightBlock(ALight));
}

void TApplyService::SendSensorLift(std::uint8_t ALift) {
    SetSensorLift(FHid, ALift);
}

} // namespace qv
