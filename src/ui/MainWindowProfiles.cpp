// The profile buttons, Restore, Reset All, Load File, Save As, and the
// companion monitor's profile and macro messages.
#include "ui/MainWindowRules.h"

#include "localisation/Translate.h"
#include "profiles/FunctionTable.h"
#include "ui/MainWindowTexts.h"

namespace qv {

// Stores the switch at once through BeginSwitch, which can reflect the new profile, then writes it
// to the mouse on the device queue; FinishSwitch and ADone run afterwards on the window's thread.
// When BeginSwitch reports no switch, nothing is posted and ADone runs straight away.
void TMainWindowRules::BtnProfileClick(int AProfileGroupIndex, std::function<void()> ADone) {
    // Shared because the device-side lambda fills MouseTookIt and the window-side lambda reads it,
    // each holding its own reference.
    auto result = std::make_shared<TSwitchResult>(
        FApply.BeginSwitch(AProfileGroupIndex, [this] { ReflectProfile(); }));
    if (!result->Switched) {
        if (ADone)
            ADone();
        return;
    }
    // A copy for the device thread, so it never reads FShared while the window changes it.
    const std::array<std::uint8_t, 2> notice = FShared.Apply.ProfileNotice;
    D.Device.Post(
        [result, AProfileGroupIndex, notice](TuiHIDData& hid) {
            result->MouseTookIt = SendProfileSwitch(hid, AProfileGroupIndex, notice);
        },
        [this, result, AProfileGroupIndex, done = std::move(ADone)] {
            FApply.FinishSwitch(AProfileGroupIndex, *result);
            if (done)
                done();
        });
    FHost.Refresh();
}

void TMainWindowRules::SelectProfile(std::uint64_t AWParam, std::function<void()> ADone) {
    // Any nonzero WParam picks the second profile: 0 gives 0, while 1 or 5 give 1.
    BtnProfileClick(AWParam == 0 ? 0 : 1, std::move(ADone));
}

bool TMainWindowRules::AcceptCompanionMessage(const TCompanionMessage& AMessage,
                                              std::function<void()> ADone) {
    // Lets every branch call done without checking for an empty ADone.
    const auto done = [ADone] {
        if (ADone)
            ADone();
    };
    switch (AMessage.Message) {
    case kMsgCloseConfiguration:
        CloseConfiguration();
        done();
        return true;
    case kMsgRecordedMacroReady:
        FModalHold.Run([this, done] {
            TakeRecordedMacro();
            done();
        });
        return true;
    case kMsgSelectProfile:
        // WParam is copied, because the held call can run after AMessage is gone.
        FModalHold.Run([this, wparam = AMessage.WParam, done] { SelectProfile(wparam, done); });
        return true;
    default:
        done();
        return false;
    }
}

void TMainWindowRules::BtnRestorMouseUp() {
    // This question is shown as it stands, untranslated.
    if (FHost.ShowDialog(std::string(texts::kWarning), std::string(texts::kRestoreQuestion)) !=
        kDialogOK)
        return;
    D.DM.RestoreCurrentProfileInfoToDefault();
    ReflectProfile();
    // Only the working copy is reset; the change stays unsaved until Apply or the save question.
    FShared.SettingsChanged = true;
    FHost.Refresh();
}

void TMainWindowRules::BTNRESTOREALLClick() {
    if (FHost.ShowDialog(Translate(texts::kWarning), Translate(texts::kResetAllQuestion)) !=
        kDialogOK)
        return;
    D.DM.RestoreAllProfileInfoToDefault();
    // After the reset, profile 0 is stored, sent to the mouse and shown.
    BtnProfileClick(0);
    FShared.SettingsChanged = true;
    FHost.Refresh();
}

void TMainWindowRules::BtnLoadMouseUp() {
    const TImportResult result =
        D.DM.ImportProfileFile(FProfilePath, [this](const TFileDialogRequest& request) {
            return FHost.ChooseFile(request);
        });
    if (result.Result == kImportRefused) {
        FHost.ShowDialog(Translate(texts::kWarning), result.Warning);
    } else if (result.Result == kImportDone) {
        ReflectProfile();
        FHost.Refresh();
    }
}

void TMainWindowRules::BtnSaveMouseUp() {
    bool chosen = false;
    bool told = false;
    const int result = D.DM.ExportProfileFile(
        FProfilePath,
        [&](const TFileDialogRequest& request) {
            std::optional<std::string> file = FHost.ChooseFile(request);
            // An empty path counts as a cancelled dialog, so it draws no failure warning.
            chosen = file && !file->empty();
            return file;
        },
        [&](const std::string& text) {
            told = true;
            FHost.ShowPlainMessage(text);
        });
    // A cancelled dialog is no failure, and a refused folder has said so.
    if (result != kExportDone && chosen && !told)
        FHost.ShowDialog(Translate(texts::kWarning), Translate(texts::kSaveAsFailed));
}

void TMainWindowRules::TakeRecordedMacro() {
    D.DM.LoadRecordMacroInfoFromRegistry();
    const TMACROKEYINFO& recorded = D.DM.FRecordMacroInfo;
    TMOUSECONFIGINFO& config = D.DM.FCurrentProfileInfo.ConfigInfo;
    // Only buttons set to macro play, or to the macro in slot 0, take the recorded macro; other
    // macro slots are left as they are.
    for (int button = 0; button < 10; ++button) {
        TBUTTONFUNCINFO& entry = config.ButtonFuncInfo[button];
        const bool macroPlay = entry.FunctionIndex == kFunctionIndexMacroPlay;
        const bool firstMacro =
            entry.FunctionIndex == kFunctionIndexMacro && entry.MacroKeyInfo.nMacroIndex == 0;
        if (!macroPlay && !firstMacro)
            continue;
        entry.MacroKeyInfo = recorded;
        entry.FunctionType = kFunctionTypeMacro;
        // The recorded macro lives in slot 0, so the index is set back to 0 after the copy, which
        // may carry another index.
        entry.MacroKeyInfo.nMacroIndex = 0;
        entry.MenuID = 0;
    }
    D.DM.FCurrentProfileInfo.MacroKeyInfoList.MacroInfos[0] = recorded;
    D.DM.SaveBackToCurrentProfileInfo();
}

} // namespace qv
