// The device side of the configuration window's operations, written once for
// the window and the command line: Apply (save everything, hand the desktop
// its mouse settings, write both on-board slots), the profile switch, and
// the settings sent to the mouse at once while the user edits (light
// preview, sensor lift).
//
// What only a window has (progress bar, dialogs, button states) stays with
// the caller: it follows the steps through TApplyHooks::OnStep and decides
// what to show from the result.
#pragma once

#include "app/CompanionContract.h"
#include "device/ProfileEncoding.h"
#include "device/SlotWriter.h"
#include "device/uiHIDData.h"
#include "platform/mouse/SystemMouseSettings.h"
#include "platform/registry/Registry.h"
#include "profiles/DMUnit.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace qv {

// Where the messages to the companion monitor program go.
class TCompanionLink {
public:
    virtual ~TCompanionLink() = default;
    // Delivered synchronously; a missing monitor takes nothing, unnoticed.
    virtual void Send(const TCompanionMessage& AMessage) = 0;
    // The window is shown: the monitor is raised when it runs, else started
    // from the program's folder; nothing is reported either way.
    virtual void ShowMonitor(const std::filesystem::path& AProgramFolder) = 0;
};

// No monitor program: every message goes nowhere.
class TNoCompanionLink final : public TCompanionLink {
public:
    void Send(const TCompanionMessage&) override {}
    void ShowMonitor(const std::filesystem::path&) override {}
};

// The window-wide state that Apply and the switch read and update.
struct TApplyWindowState {
    // Set when the user picked a report rate since the last Apply.
    bool ReportRateChanged = false;
    // The two bytes of the last profile notice: flag, then game.
    std::array<std::uint8_t, 2> ProfileNotice{};
    // Handed to the desktop by Apply.
    TSystemMouseSettings SystemMouseSettings;
};

// Whether the mouse's vendor collection is among the HID interfaces now.
bool MousePresent(TuiHIDData& AHid);

// The settings a profile gives the desktop (the window's copy is refreshed
// from the current profile at start and on every switch).
TSystemMouseSettings SystemMouseSettingsOf(const TMouseProfileInfo& AProfile);

enum class TApplyStep : std::uint8_t {
    Saved,                // every store was saved; the window clears its unsaved flag
    SystemSettingsHanded, // the desktop settings went to the worker
    MouseAbsent,          // nothing was sent; the saves stand
    Started,              // apply state 0 sent; the window starts its progress bar
    TimestampWritten,
    CPIIndexRead, // the current profile took the mouse's level and was saved
    ReportRateWritten,
    Slot0Written,
    Slot1Written,
    ActiveProfileWritten,
    Ended, // apply state 1 sent
    ProfileNoticeSent,
    CompanionTold,
};

struct TApplyHooks {
    TDeviceStepHooks Steps;
    std::function<void(TApplyStep)> OnStep;
    // Hands the desktop settings over without waiting (the worker thread).
    std::function<void(const TSystemMouseSettings&)> HandSystemMouseSettings;
    // The local date and time as a day count; LocalDayCount(now) when empty.
    std::function<double()> Clock;
};

// The pause before the companion is told about an Apply.
inline constexpr std::chrono::milliseconds kCompanionPause{100};

// An encoding notice with the slot it concerns (-1: the report rate).
struct TApplyNotice {
    int Slot = -1;
    TEncodingNotice Notice;
    bool operator==(const TApplyNotice&) const = default;
};

struct TApplyResult {
    bool MouseFound = false; // the mouse was there, and the Apply was sent to it
    // Commands and writes of the Apply the transport could not deliver (the
    // mouse went away, or refused); the sequence is sent to its end anyway.
    int FailedTransfers = 0;
    bool Written = false; // the mouse was found and took every transfer
    bool Saved = false;   // every store was written to the registry and its file
    bool CPIIndexRead = false;
    std::vector<TApplyNotice> Notices;
};

struct TSwitchResult {
    bool Switched = false;        // false for a slot other than 0 or 1: nothing done
    bool Saved = false;           // the profile set and state record reached the registry
    bool ProfileIDStored = false; // false when the program's registry key does not exist
    bool MouseTookIt = false;     // the active slot byte and the notice reached the mouse
};

// The saves an Apply starts with: the working copy, the current profile to
// the registry and its file, all five profiles to their files and the
// registry, and the profile set. True when every one was stored.
bool SaveAllForApply(TDM& ADM);

// The device part of an Apply, copied out of the data module once the saves
// are done, so that it can be written to the mouse on another thread while
// the window goes on (and while the user edits the working copy).
struct TApplyJob {
    // Stored profiles 0 and 1, for the two on-board slots.
    std::unique_ptr<std::array<TMouseProfileInfo, device_memory::kSlotCount>> Slots;
    int ProfileIndex = 0; // the stored profile being edited
    std::uint8_t ReportRateCode = 0;
    std::vector<TApplyNotice> Notices; // of the report rate
    // The profile notice this Apply sends: flag, then game.
    std::array<std::uint8_t, 2> ProfileNotice{};
};

// What the mouse answered to an Apply job.
struct TApplyJobResult {
    bool MouseFound = false;
    int FailedTransfers = 0;
    bool CPIIndexRead = false;
    std::uint8_t CPIIndex = 0; // the level the mouse is on; 0 when it could not say
    std::vector<TApplyNotice> Notices;
};

// The job for an Apply whose saves have been made.
TApplyJob PrepareApplyJob(const TDM& ADM, const TApplyWindowState& AState);

// The mouse's part of an Apply, touching nothing but the transport and the
// job: presence, apply state, time stamp, CPI level, report rate, both slots,
// active profile, apply end, profile notice, and the pause before the
// companion is told. Safe to run on a worker thread; the hooks are called
// there too.
TApplyJobResult RunApplyJob(TuiHIDData& AHid, TApplyJob& AJob, const TApplyHooks& AHooks);

// The mouse's part of a profile switch: the active slot byte, then the
// profile notice. True when the mouse took both. Safe on a worker thread.
bool SendProfileSwitch(TuiHIDData& AHid, int AProfileGroupIndex,
                       const std::array<std::uint8_t, 2>& ANotice);

class TApplyService {
public:
    // Every reference must outlive the service.
    TApplyService(TDM& ADM, TuiHIDData& AHid, Registry& ARegistry, TCompanionLink& ACompanion,
                  TApplyWindowState& AState);

    // Apply: saves, desktop settings, then, when the mouse is present, the
    // whole write sequence ending with the profile notice and message 7035.
    TApplyResult ApplySettings(const TApplyHooks& AHooks);

    // The window's Apply in three parts, so that RunApplyJob can run on a
    // worker: the saves and the desktop settings, then (after the job) what
    // the mouse's answer changes in the profile and the flags, and message
    // 7035. `AReportRatePickedSince` tells that the user picked a report rate
    // while the job ran, which keeps ReportRateChanged set for the next Apply.
    TApplyJob BeginApply(const TApplyHooks& AHooks, bool& ASaved);
    void FinishApply(const TApplyJob& AJob, const TApplyJobResult& AResult, const TApplyHooks& AHooks,
                     TApplyResult& AApply, bool AReportRatePickedSince = false);

    // Makes slot AProfileGroupIndex current: the data module's switch and
    // saves, then `AReflect` (the window shows the new profile), then the
    // active slot byte and profile notice to the mouse (without a presence
    // check), "ProfileID", and message 7035.
    TSwitchResult SwitchProfile(int AProfileGroupIndex, const std::function<void()>& AReflect = {});

    // The switch in two parts around SendProfileSwitch, for a window whose
    // device work runs on a worker: the data module's part (with the notice
    // to send left in the window state), and "ProfileID" with message 7035.
    TSwitchResult BeginSwitch(int AProfileGroupIndex, const std::function<void()>& AReflect);
    void FinishSwitch(int AProfileGroupIndex, TSwitchResult& AResult);

    // Sent at once, without a presence check.
    void PreviewLight(const TLEDCONFIG& ALight);
    void SendSensorLift(std::uint8_t ALift);

private:
    TDM& FDM;
    TuiHIDData& FHid;
    Registry& FRegistry;
    TCompanionLink& FCompanion;
    TApplyWindowState& FState;
};

} // namespace qv
