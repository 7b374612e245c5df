/*
 * Carries out Apply and the profile switch against the data module, the HID transport, the
 * registry and the companion link. An Apply runs in three stages: BeginApply saves everything and
 * copies the stored slots into a TApplyJob, RunApplyJob writes that job to the mouse using only
 * the transport, and FinishApply puts the mouse's CPI level back into the profile, updates the
 * window state and tells the companion. The switch is split the same way around SendProfileSwitch.
 * The profile notice that an Apply or a switch leaves in TApplyWindowState is the one the next
 * operation reads.
 */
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

// Copies the raw bytes of the double in host byte order; the static_assert ties the array size to
// the size of a double.
std::array<std::uint8_t, kTimestampBytes> TimestampBytes(double days) {
    static_assert(sizeof days == kTimestampBytes);
    std::array<std::uint8_t, kTimestampBytes> bytes{};
    std::memcpy(bytes.data(), &days, sizeof days);
    return bytes;
}

// PrepareApplyJob passes -1 as the slot for report-rate notices.
void AddNotices(std::vector<TApplyNotice>& into, int slot, const TEncodingNotices& notices) {
    for (const TEncodingNotice& notice : notices)
        into.push_back({slot, notice});
}

} // namespace

bool MousePresent(TuiHIDData& AHid) {
    auto request = std::make_unique<THIDDataParam>();
    request->UsageAndPage = kMouseUsageAndPage;
    return AHid.IsDeviceExist(*request);
}

TSystemMouseSettings SystemMouseSettingsOf(const TMouseProfileInfo& AProfile) {
    const TMOUSECONFIGINFO& config = AProfile.ConfigInfo;
    return {config.PointerSpeed, config.VWheelSpeed, config.PointerAcceleration};
}

// Every save runs even after one fails, because &= does not short-circuit; the two SaveBack calls
// are not counted in the result.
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

TApplyJob PrepareApplyJob(const TDM& ADM, const TApplyWindowState& AState) {
    TApplyJob job;
    // The slots are copied out of the data module, so edits made to the working copy afterwards do
    // not reach the job.
    job.Slots = std::make_unique<std::array<TMouseProfileInfo, kSlotCount>>();
    for (int slot = 0; slot < kSlotCount; ++slot)
        ADM.ReadProfileInfo((*job.Slots)[static_cast<std::size_t>(slot)], slot);
    job.ProfileIndex = ADM.ProfileIndex();
    TEncodingNotices rateNotices;
    // The report rate is encoded from the working copy FCurrentProfileInfo, not from the stored
    // slots.
    job.ReportRateCode = ReportRateCode(ADM.FCurrentProfileInfo, &rateNotices);
    AddNotices(job.Notices, -1, rateNotices);
    // After a report-rate change the notice's flag is 0 and its game byte
    // stays what it was.
    job.ProfileNotice = AState.ReportRateChanged
                            ? std::array<std::uint8_t, 2>{kNoticeReportRateChanged,
                                                          AState.ProfileNotice[1]}
                            : std::array<std::uint8_t, 2>{kNoticeFlag, 0};
    return job;
}

TApplyJobResult RunApplyJob(TuiHIDData& AHid, TApplyJob& AJob, const TApplyHooks& AHooks) {
    TApplyJobResult result;
    // When the mouse is absent the result has MouseFound false and no failed transfers, and
    // nothing is sent.
    if (!MousePresent(AHid)) {
        Tell(AHooks, TApplyStep::MouseAbsent);
        return result;
    }
    result.MouseFound = true;
    result.Notices = AJob.Notices;
    // Writes are fire-and-forget for the mouse, but the caller learns about
    // any the transport could not deliver.
    const auto sent = [&result](std::uint32_t code) {
        if (code != hid_error::kSuccess)
            ++result.FailedTransfers;
    };
    sent(SetApplyState(AHid, kApplyStarting));
    Tell(AHooks, TApplyStep::Started);

    // The Clock hook lets a caller fix the time; otherwise the local day count of now is used.
    const double now =
        AHooks.Clock ? AHooks.Clock() : LocalDayCount(std::chrono::system_clock::now());
    sent(WriteTimestamp(AHid, TimestampBytes(now), kTimestampAddress));
    Tell(AHooks, TApplyStep::TimestampWritten);

    // The level the user last chose on the mouse becomes the profile's; when
    // the mouse cannot say, the profile starts again from the first level.
    std::uint8_t level = 0;
    result.CPIIndexRead = ReadCurrentCPIIndex(AHid, level) == hid_error::kSuccess;
    result.CPIIndex = result.CPIIndexRead ? level : 0;
    // The level goes into the job's copy of the active slot before the slots are written; an index
    // outside 0..kSlotCount-1 changes no slot.
    if (AJob.ProfileIndex >= 0 && AJob.ProfileIndex < kSlotCount)
        (*AJob.Slots)[static_cast<std::size_t>(AJob.ProfileIndex)].ConfigInfo.CurrentCPIIndex =
            result.CPIIndex;
    Tell(AHooks, TApplyStep::CPIIndexRead);

    sent(WriteDeviceByte(AHid, AJob.ReportRateCode, kReportRateAddress));
    Tell(AHooks, TApplyStep::ReportRateWritten);

    // Each slot's notices and failed writes are added to the result; the step reported is
    // Slot0Written for slot 0 and Slot1Written for any other slot.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const TSlotWriteResult written = WriteProfileToSlot(
            AHid, (*AJob.Slots)[static_cast<std::size_t>(slot)], slot, AHooks.Steps);
        AddNotices(result.Notices, slot, written.Notices);
        result.FailedTransfers += written.FailedWrites;
        AHooks.Steps.Process();
        Tell(AHooks, slot == 0 ? TApplyStep::Slot0Written : TApplyStep::Slot1Written);
    }

    sent(WriteDeviceByte(AHid, static_cast<std::uint8_t>(AJob.ProfileIndex), kActiveProfileAddress));
    AHooks.Steps.Process();
    Tell(AHooks, TApplyStep::ActiveProfileWritten);

    sent(SetApplyState(AHid, kApplyFinished));
    AHooks.Steps.Process();
    Tell(AHooks, TApplyStep::Ended);

    sent(NotifyProfileChange(AHid, AJob.ProfileNotice[0], AJob.ProfileNotice[1]));
    Tell(AHooks, TApplyStep::ProfileNoticeSent);

    // The kCompanionPause wait runs on the job's thread, before FinishApply sends the companion
    // message.
    AHooks.Steps.Process();
    AHooks.Steps.Pause(kCompanionPause);
    return result;
}

TApplyJob TApplyService::BeginApply(const TApplyHooks& AHooks, bool& ASaved) {
    ASaved = SaveAllForApply(FDM);
    // Told only when true: the window would clear its unsaved flag, and the
    // command line would say the profiles were saved.
    if (ASaved)
        Tell(AHooks, TApplyStep::Saved);
    // Without this hook the desktop settings are not handed over and SystemSettingsHanded is not
    // reported.
    if (AHooks.HandSystemMouseSettings) {
        AHooks.HandSystemMouseSettings(FState.SystemMouseSettings);
        Tell(AHooks, TApplyStep::SystemSettingsHanded);
    }
    return PrepareApplyJob(FDM, FState);
}

void TApplyService::FinishApply(const TApplyJob& AJob, const TApplyJobResult& AResult,
                                const TApplyHooks& AHooks, TApplyResult& AApply,
                                bool AReportRatePickedSince) {
    AApply.MouseFound = AResult.MouseFound;
    AApply.FailedTransfers = AResult.FailedTransfers;
    AApply.CPIIndexRead = AResult.CPIIndexRead;
    AApply.Notices = AResult.Notices;
    // With no mouse the profile and the window state stay as they were, Written stays false, and
    // Saved keeps its value from BeginApply.
    if (!AResult.MouseFound)
        return;
    // The mouse's level goes into the profile the Apply was made for; after a
    // switch in the meantime the slot on the mouse has it already.
    if (FDM.ProfileIndex() == AJob.ProfileIndex) {
        // Only the registry copy is written here, and its outcome is folded into Saved.
        FDM.FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex = AResult.CPIIndex;
        FDM.SaveBackToCurrentProfileInfo();
        AApply.Saved &= FDM.SaveCurrentProfileInfoToRegistry();
    }
    // PrepareApplyJob reads both of these at the next Apply; ReportRateChanged is cleared unless
    // the user picked a rate while the job ran.
    FState.ProfileNotice = AJob.ProfileNotice;
    FState.ReportRateChanged = AReportRatePickedSince;
    // WParam is the notice flag: 1 normally and 0 after a report-rate change; LParam is the
    // profile index.
    FCompanion.Send({kMsgProfileActivated, AJob.ProfileNotice[0],
                     static_cast<std::int64_t>(AJob.ProfileIndex)});
    Tell(AHooks, TApplyStep::CompanionTold);
    // Written is true only when the mouse was found and every transfer succeeded.
    AApply.Written = AResult.FailedTransfers == 0;
}

// Runs all three parts on the calling thread, with no rate picked in between, so ReportRateChanged
// ends up cleared.
TApplyResult TApplyService::ApplySettings(const TApplyHooks& AHooks) {
    TApplyResult result;
    TApplyJob job = BeginApply(AHooks, result.Saved);
    const TApplyJobResult answer = RunApplyJob(FHid, job, AHooks);
    FinishApply(job, answer, AHooks, result);
    return result;
}

// Both transfers are sent even when the first one fails; the index is narrowed to one byte.
bool SendProfileSwitch(TuiHIDData& AHid, int AProfileGroupIndex,
                       const std::array<std::uint8_t, 2>& ANotice) {
    const auto slot = static_cast<std::uint8_t>(AProfileGroupIndex);
    const std::uint32_t written = WriteDeviceByte(AHid, slot, kActiveProfileAddress);
    const std::uint32_t noticed = NotifyProfileChange(AHid, ANotice[0], ANotice[1]);
    return written == hid_error::kSuccess && noticed == hid_error::kSuccess;
}

TSwitchResult TApplyService::BeginSwitch(int AProfileGroupIndex,
                                         const std::function<void()>& AReflect) {
    TSwitchResult result;
    // When the data module refuses the slot, nothing else happens and every result flag stays
    // false.
    if (!FDM.SwitchToProfileGroup(AProfileGroupIndex))
        return result;
    result.Switched = true;
    result.Saved = FDM.SaveProfileGroupSettingInfoToRegistry();
    result.Saved &= FDM.SaveBackAllProfileSettingInfo();
    // The desktop settings are refreshed from the new current profile before AReflect runs.
    FState.SystemMouseSettings = SystemMouseSettingsOf(FDM.FCurrentProfileInfo);
    if (AReflect)
        AReflect();
    // The notice SendProfileSwitch will send: flag 1, then the profile set's CurrentGame narrowed
    // to one byte.
    FState.ProfileNotice = {kNoticeFlag,
                            static_cast<std::uint8_t>(FDM.FAllProfileSettingInfo.CurrentGame)};
    return result;
}

void TApplyService::FinishSwitch(int AProfileGroupIndex, TSwitchResult& AResult) {
    AResult.ProfileIDStored = StoreProfileIndex(FRegistry, AProfileGroupIndex);
    // Unlike the message sent after an Apply, WParam here is always kNoticeFlag.
    FCompanion.Send({kMsgProfileActivated, kNoticeFlag, AProfileGroupIndex});
}

TSwitchResult TApplyService::SwitchProfile(int AProfileGroupIndex,
                                           const std::function<void()>& AReflect) {
    TSwitchResult result = BeginSwitch(AProfileGroupIndex, AReflect);
    if (!result.Switched)
        return result;
    // FinishSwitch runs whether or not the mouse took the switch.
    result.MouseTookIt = SendProfileSwitch(FHid, AProfileGroupIndex, FState.ProfileNotice);
    FinishSwitch(AProfileGroupIndex, result);
    return result;
}

void TApplyService::PreviewLight(const TLEDCONFIG& ALight) {
    // The transfer's result is not examined.
    SetLightPreview(FHid, EncodeLightBlock(ALight));
}

void TApplyService::SendSensorLift(std::uint8_t ALift) {
    SetSensorLift(FHid, ALift);
}

} // namespace qv
