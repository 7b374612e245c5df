#include "ui/MainWindowRules.h"

#include "app/OtherConfig.h"
#include "localisation/Translate.h"
#include "profiles/ProfileFolders.h"

#include <algorithm>

namespace qv {
namespace {

std::string T(std::string_view text) {
    return Translate(text);
}

std::string RecordFolderText(const char16_t (&field)[1024]) {
    return Utf8FromPath(PathFromRecordText(ReadText(field)));
}

} // namespace

TMainWindowRules::TMainWindowRules(TMainWindowHost& AHost, TMainWindowDependencies ADependencies)
    : FModalHold(AHost.MakeTimer()), FCountingHost(AHost, FModalHold), FHost(FCountingHost),
      D(std::move(ADependencies)), FPerformance(D.DM, FShared, D.Effects),
      FApply(D.DM, D.Hid, D.RegistryStore, D.Companion, FShared.Apply),
      TimerProcess(FHost.MakeTimer()), Timer2(FHost.MakeTimer()),
      FAssignment(D.DM, FShared, FHost, FMacroPath) {
    TimerProcess->OnTimer = [this] { TimerProcessTimer(); };
    Timer2->OnTimer = [this] { Timer2Timer(); };
    // The reflecting commands, in their order. "SetButton" also rebuilds the
    // macro sub-menu, so that it lists the reflected profile's macros.
    FCommands.Add("SetButton").OnExecute = [this](TuiGetSet, void*, std::uint32_t) {
        FAssignment.BuildMacroSubmenu();
        FAssignment.SetButton();
    };
    FCommands.Add("SetCPI").OnExecute = [this](TuiGetSet, void*, std::uint32_t) {
        FPerformance.SetCPI();
    };
    FCommands.Add("SetMouseParam").OnExecute = [this](TuiGetSet, void*, std::uint32_t) {
        FPerformance.SetMouseParam();
    };
    FCommands.Add("SetProfileBtn").OnExecute = [this](TuiGetSet, void*, std::uint32_t) {
        if (TDM::IsProfileGroupIndexInRange(D.DM.ProfileGroupIndex()))
            FControls.ProfileButton = D.DM.ProfileGroupIndex();
    };
    FCommands.Add("SetReport").OnExecute = [this](TuiGetSet, void*, std::uint32_t) {
        FPerformance.SetReport();
    };
    FCommands.Add("SetLED").OnExecute = [this](TuiGetSet, void*, std::uint32_t) {
        FPerformance.SetLED();
    };
}

// --- Start-up ---

void TMainWindowRules::InitialiseWindow() {
    ShowPage(0);
    FillLanguageBox();
    TranslateWindow();
    // Showing the stored language is not a language change.
    const int language = UsableLanguageIndex(D.DM.FAllProfileSettingInfo,
                                             static_cast<int>(D.Language.Languages().size()));
    const auto item = std::find(FLanguageOfItem.begin(), FLanguageOfItem.end(), language);
    FControls.LanguageItem =
        item == FLanguageOfItem.end() ? -1 : static_cast<int>(item - FLanguageOfItem.begin());
    const int profile = D.DM.ProfileIndex();
    const TPROFILESETTINGINFO& entry = D.DM.FProfileSettingGroup.ProfileSettingList[profile];
    FProfilePath = RecordFolderText(entry.ProfileFolder);
    FMacroPath = RecordFolderText(entry.MacroFolder);
    ReflectProfile();
    // Setting the controls ran their change handlers, which wrote the same
    // values back; that is no edit of the user's.
    FShared.SettingsChanged = false;
    FShared.Apply.ReportRateChanged = false;
    FNoLogoOptionHideLogo = D.DM.FOtherConfig.Nologo;
    FHost.Refresh();
}

void TMainWindowRules::FormShow() {
    // Restoring a minimised window shows it again: that must neither forget
    // a report-rate pick nor restart a monitor the user quit.
    if (FShown)
        return;
    FShown = true;
    FShared.Apply.ReportRateChanged = false;
    D.Companion.ShowMonitor(D.Folders.Programs);
}

void TMainWindowRules::LoadSettingsCopies() {
    const TMOUSECONFIGINFO& config = D.DM.FCurrentProfileInfo.ConfigInfo;
    FShared.Apply.SystemMouseSettings = SystemMouseSettingsOf(D.DM.FCurrentProfileInfo);
    FShared.LightSettingsCopy.R = config.LEDConfig.R;
    FShared.LightSettingsCopy.G = config.LEDConfig.G;
    FShared.LightSettingsCopy.B = config.LEDConfig.B;
    FShared.LightSettingsCopy.BRIGHT_LEVEL = config.LEDConfig.BRIGHT_LEVEL;
    FShared.LightSettingsCopy.BREATH_SPEED = config.LEDConfig.BREATH_SPEED;
}

void TMainWindowRules::ReflectProfile() {
    // The light page edits the copy and writes it whole into the profile
    // whenever the reflection selects another radio: it must be this
    // profile's light, not the one shown before.
    LoadSettingsCopies();
    FCommands.SetData(&D.DM.FAllProfileSettingInfo, sizeof D.DM.FAllProfileSettingInfo);
}

// --- Languages ---

void TMainWindowRules::FillLanguageBox() {
    FControls.LanguageItems.clear();
    FLanguageOfItem.clear();
    const auto& languages = D.Language.Languages();
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const std::string& id = languages[i].ShortID;
        std::string name = D.Language.GetLanguageLongNameByShortID(id);
        if (name.empty())
            continue;
        if (id == "0419")
            name = kRussianBoxName;
        FControls.LanguageItems.push_back(std::move(name));
        // A skipped language must not shift the ones after it.
        FLanguageOfItem.push_back(static_cast<int>(i));
    }
}

int TMainWindowRules::LanguageIndexOfItem(int AItem) const {
    if (AItem < 0 || static_cast<std::size_t>(AItem) >= FLanguageOfItem.size())
        return -1;
    return FLanguageOfItem[static_cast<std::size_t>(AItem)];
}

void TMainWindowRules::TranslateWindow() {
    const int language = UsableLanguageIndex(D.DM.FAllProfileSettingInfo,
                                             static_cast<int>(D.Language.Languages().size()));
    const std::string id = D.Language.GetLanguageShortIDByIndex(language);
    if (!id.empty() && D.Language.Lang() != id)
        D.Language.SetLang(id);
    FControls.Title = T("Mouse Config");
    const std::string& active = D.Language.Lang();
    if (active == "0419") {
        FControls.ButtonFontSize = 9;
        FControls.AssignmentFontSize = 10;
    } else if (active == "0409") {
        FControls.ButtonFontSize = 11;
        FControls.AssignmentFontSize = 11;
    }
}

void TMainWindowRules::PopBoxLanguageChange(int AItem) {
    const int language = LanguageIndexOfItem(AItem);
    if (language < 0)
        return;
    FControls.LanguageItem = AItem;
    const std::string id = D.Language.GetLanguageShortIDByIndex(language);
    D.Language.SetLang(id);
    D.DM.FAllProfileSettingInfo.CurrentLanguage = static_cast<std::uint8_t>(language);
    D.DM.SaveBackAllProfileSettingInfo();
    TranslateWindow();
    if (id == "0409")
        FControls.MenuFontFamily = "Verdana";
    else if (id == "0804" || id == "0404")
        FControls.MenuFontFamily = "\u9ed1\u4f53";
    if (!FControls.MenuFontFamily.empty())
        FAssignment.Menu().Parameters.ItemFontFamily = FControls.MenuFontFamily;
    // The buttons and the macro sub-menu in the new language.
    FAssignment.ResetCaptions();
    FAssignment.BuildMacroSubmenu();
    FAssignment.SetButton();
    D.Companion.Send({kMsgLanguageChanged, static_cast<std::uint64_t>(language), 0});
    FShared.SettingsChanged = true;
    FHost.Refresh();
}

// --- Pages and small buttons ---

void TMainWindowRules::ShowPage(int APage) {
    if (APage < 0 || APage >= kPageCount)
        return;
    FControls.Page = APage;
    FHost.Refresh();
}

void TMainWindowRules::BTNMINClick() {
    FHost.Minimise();
}

void TMainWindowRules::BtnHelpClick() {
    const auto file = FindHelpFile(D.DM.FOtherConfig, D.Language.Lang(), D.Folders.Data);
    if (file)
        FHost.OpenWithShell(Utf8FromPath(*file));
}

void TMainWindowRules::Label17Click() {
    if (const auto target = WebLinkTarget(kWebsiteText))
        FHost.OpenWithShell(*target);
}

void TMainWindowRules::DeviceArrival() {
    // An Apply started with this button gives it back when it ends.
    if (FApplyRunning && FRunningOrigin == TApplyOrigin::Apply)
        return;
    FControls.ApplyEnabled = true;
    FHost.Refresh();
}

} // namespace qv
