// Apply, OK, Cancel and Close, and the progress display.
#include "ui/MainWindowRules.h"

#include "localisation/Translate.h"
#include "ui/MainWindowTexts.h"

namespace qv {

void TMainWindowRules::SetOriginEnabled(TApplyOrigin AOrigin, bool AEnabled) {
    (AOrigin == TApplyOrigin::Apply ? FControls.ApplyEnabled : FControls.OKEnabled) = AEnabled;
}

void TMainWindowRules::BtnApplyClick() {
    StartApply(TApplyOrigin::Apply);
}
void TMainWindowRules::BtnOKClick() {
    StartApply(TApplyOrigin::OK);
}

void TMainWindowRules::StartApply(TApplyOrigin AOrigin) {
    SetOriginEnabled(AOrigin, false);
    if (FApplyRunning) {
        // Never two at once: this one follows the running one.
        if (!FPendingApply)
            FPendingApply = AOrigin;
        FHost.Refresh();
        return;
    }
    FApplyRunning = true;
    FRunningOrigin = AOrigin;

    TApplyHooks begin;
    begin.HandSystemMouseSettings = D.HandSystemMouseSettings;
    bool saved = false;
    auto job = std::make_shared<TApplyJob>(FApply.BeginApply(begin, saved));
    // Edits that did not reach the disk still count as unsaved.
    if (saved)
        FShared.SettingsChanged = false;
    const bool slow = FShared.Apply.ReportRateChanged;
    const int picks = FShared.ReportRatePicks;
    FHost.Refresh();

    // The device thread reports the start of the writes; the progress
    // display starts then, on the window's thread.
    TApplyHooks device;
    device.Steps.Wait = D.DeviceWait;
    TDeviceQueue& queue = D.Device;
    device.OnStep = [this, &queue, slow](TApplyStep step) {
        if (step == TApplyStep::Started)
            queue.ToWindow([this, slow] { StartProgress(slow); });
    };
    auto result = std::make_shared<TApplyJobResult>();
    D.Device.Post(
        [job, result, device](TuiHIDData& hid) { *result = RunApplyJob(hid, *job, device); },
        [this, AOrigin, job, result, saved, picks] {
            ApplyFinished(AOrigin, job, result, saved, picks);
        });
}

void TMainWindowRules::ApplyFinished(TApplyOrigin AOrigin, const std::shared_ptr<TApplyJob>& AJob,
                                     const std::shared_ptr<TApplyJobResult>& AResult, bool ASaved,
                                     int APicks) {
    TApplyResult apply;
    apply.Saved = ASaved;
    FApply.FinishApply(*AJob, *AResult, {}, apply, FShared.ReportRatePicks != APicks);
    FApplyRunning = false;
    SetOriginEnabled(AOrigin, true);
    // The mouse's CPI level is saved last; its failure is a failed save too.
    if (!apply.Saved)
        FShared.SettingsChanged = true;
    FHost.Refresh();
    if (!apply.Saved)
        FHost.ShowDialog(Translate(texts::kWarning), Translate(texts::kNotSaved));
    if (!AResult->MouseFound)
        FHost.ShowDialog(Translate(texts::kWarning), Translate(texts::kMouseAbsent));
    // OK leaves only when nothing is lost: after failed saves closing would
    // drop the edits the user was just told about.
    else if (AOrigin == TApplyOrigin::OK && apply.Saved)
        Timer2->Start(kCloseAfterOKInterval);
    if (FPendingApply) {
        const TApplyOrigin next = *FPendingApply;
        FPendingApply.reset();
        StartApply(next);
    }
}

void TMainWindowRules::StartProgress(bool ASlow) {
    TimerProcess->Stop();
    TimerProcess->Start(ASlow ? kProgressIntervalAfterRateChange : kProgressInterval);
    FControls.ProgressVisible = true; // from the value it had: 50 the first time, then 0
    FHost.Refresh();
}

void TMainWindowRules::TimerProcessTimer() {
    if (FControls.ProgressValue == 90) {
        TimerProcess->Start(kProgressLastInterval);
        FControls.ProgressValue = 91;
    } else {
        FControls.ProgressValue += 10;
        if (FControls.ProgressValue >= 100) {
            TimerProcess->Stop();
            FControls.ProgressVisible = false;
            FControls.ProgressValue = 0;
        }
    }
    FHost.Refresh();
}

void TMainWindowRules::Timer2Timer() {
    // OK leaves once the progress display has finished and the mouse has
    // been written to the end.
    if (FControls.ProgressVisible || FApplyRunning)
        return;
    Timer2->Stop();
    FHost.CloseWindow();
}

void TMainWindowRules::AskToSaveChanges() {
    if (!FShared.SettingsChanged)
        return;
    if (FHost.ShowDialog(Translate(texts::kWarning), Translate(texts::kSaveQuestion)) != kDialogOK)
        return;
    D.DM.SaveBackAllProfileSettingInfo();
    D.DM.SaveCurrentProfileInfoToRegistry();
    D.DM.SaveBackAllProfileInfo();
    D.DM.SaveBackAllProfileInfoToFile();
}

void TMainWindowRules::BtnCancelClick() {
    AskToSaveChanges();
    FHost.CloseWindow();
}

void TMainWindowRules::CloseConfiguration() {
    FHost.CloseWindow();
}

} // namespace qv
