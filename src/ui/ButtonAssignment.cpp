/*
 * Turns a choice from the function menu into the function of one assignment button in the current
 * profile, held in FDM.FCurrentProfileInfo. BtnSet1Click records which button was clicked and
 * opens the menu. The menu's report reaches AssignFunction, which fills a copy of the entry,
 * refuses some choices and writes the result through WriteEntry, which saves the profile and
 * renews the caption and hint. Library macros and the macro manager take their own paths: each
 * writes the entry for a trial, checks the macro limit and puts the old entry back if the limit is
 * exceeded. The macro manager path also relinks every macro button to the changed library.
 */
#include "ui/ButtonAssignment.h"

#include "device/KeyTables.h"
#include "localisation/Translate.h"
#include "macros/uiMacroClassUnit.h"
#include "profiles/FunctionTable.h"
#include "profiles/ProfileFolders.h"
#include "ui/ButtonTexts.h"
#include "ui/FunctionMenu.h"
#include "ui/MainWindowTexts.h"

#include <algorithm>
#include <climits>
#include <set>

namespace qv {
namespace {

// Fixed menu entries and the function kind rows they choose.
constexpr int kFirstBasic = 801, kLastBasic = 808, kFirstBasicRow = 7;
constexpr int kFirstAdvanced = 901, kLastAdvanced = 906, kFirstAdvancedRow = 15;
constexpr int kFirstMedia = 1001, kLastMedia = 1007, kFirstMediaRow = 21;
constexpr int kMenuIDMuteMicrophone = 1008;
// Library macro IDs run from kMenuIDFirstLibraryMacro, one per library position up to the
// capacity.
constexpr int kLastLibraryMacro = kMenuIDFirstLibraryMacro + kMacroLibraryCapacity - 1;

// Only these three fields change: the keys, macro and HID data already in N stay, so an entry can
// keep data of a function it no longer has.
void SetRow(TBUTTONFUNCINFO& N, int AFunctionIndex, std::uint8_t AFunctionType, int AMenuID) {
    N.FunctionIndex = static_cast<std::uint16_t>(AFunctionIndex);
    N.FunctionType = AFunctionType;
    N.MenuID = AMenuID;
}

// When ButtonMaskOf has no mask for entry t, N keeps the mask it had.
void SetButtonMask(TBUTTONFUNCINFO& N, int t) {
    if (const auto mask = ButtonMaskOf(t))
        std::copy(mask->begin(), mask->end(), N.ButtonMask);
}

} // namespace

// The menu is built once here. Every item click is routed into uiMenuEx1ItemsClick, and the
// captions show the translated "Default" until SetButton reads the profile.
TButtonAssignment::TButtonAssignment(TDM& ADM, TMainWindowShared& AShared, TMainWindowHost& AHost,
                                     std::string& AMacroPath)
    : FDM(ADM), FShared(AShared), FHost(AHost), FMacroPath(AMacroPath) {
    BuildFunctionMenu(uiMenuEx1);
    uiMenuEx1.OnItemsClick = [this](TuiMenuItemEx&, const std::string&, std::uint32_t AId) {
        uiMenuEx1ItemsClick(AId);
    };
    ResetCaptions();
}

// There is no bounds check; every caller keeps AEntry below the profile's entry count.
TBUTTONFUNCINFO& TButtonAssignment::Entry(int AEntry) {
    return FDM.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[AEntry];
}

TMACROKEYINFOLIST& TButtonAssignment::Library() {
    return FDM.FCurrentProfileInfo.MacroKeyInfoList;
}

void TButtonAssignment::ResetCaptions() {
    FControls.Captions.fill(Translate(texts::kDefault));
}

// --- Counts ---

int TButtonAssignment::CountClickButtons() const {
    const auto& entries = FDM.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo;
    // Looks at ten entries, one more than the nine buttons, and checks both the mouse type and the
    // Click index.
    return static_cast<int>(std::count_if(entries, entries + kCountedButtonEntries, [](const auto& e) {
        return e.FunctionType == kFunctionTypeMouse && e.FunctionIndex == kFunctionIndexClick;
    }));
}

int TButtonAssignment::CountAssignedMacros() const {
    // Counts distinct macro positions, so two buttons on the same macro count once: positions 0, 0
    // and 2 give 2.
    const auto& entries = FDM.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo;
    std::set<std::uint16_t> macros;
    for (int e = 0; e < kCountedButtonEntries; ++e)
        if (entries[e].FunctionType == kFunctionTypeMacro)
            macros.insert(entries[e].MacroKeyInfo.nMacroIndex);
    return static_cast<int>(macros.size());
}

// --- Captions, hints and the macro sub-menu ---

void TButtonAssignment::SetButtonCaption(int AEntry, int AId) {
    if (AEntry < 0 || AEntry >= kAssignButtonCount)
        return;
    // When no caption is found, the button keeps the text it already shows.
    if (auto caption = AssignmentCaption(Entry(AEntry), AId))
        FControls.Captions[static_cast<std::size_t>(AEntry)] = std::move(*caption);
}

void TButtonAssignment::SetButtonHint(int AEntry) {
    if (AEntry < 0 || AEntry >= kAssignButtonCount)
        return;
    FControls.Hints[static_cast<std::size_t>(AEntry)] = ButtonHint(Entry(AEntry));
}

void TButtonAssignment::SetButton() {
    for (int entry = 0; entry < kAssignButtonCount; ++entry) {
        SetButtonCaption(entry, ButtonMenuID(Entry(entry)));
        SetButtonHint(entry);
    }
}

void TButtonAssignment::RefreshButtonCaptions() {
    BuildMacroSubmenu();
    // The page's nine buttons, whatever count the profile stores (7 at the
    // factory).
    SetButton();
}

void TButtonAssignment::BuildMacroSubmenu() {
    qv::BuildMacroSubmenu(uiMenuEx1, Library());
}

// --- The menu ---

void TButtonAssignment::BtnSet1Click(int ATag) {
    if (ATag < 0 || ATag >= kAssignButtonCount)
        return;
    // Remembered because AssignFunction, reached later through the menu's report, works on this
    // button.
    FPlaceButtonTag = ATag;
    uiMenuEx1.ShowMainMenu(Entry(ATag).MenuID);
    FHost.Refresh();
}

void TButtonAssignment::uiMenuEx1ItemsClick(std::uint32_t AMenuItemID) {
    // An ID above INT_MAX cannot be passed as an int and is dropped.
    if (AMenuItemID <= static_cast<std::uint32_t>(INT_MAX))
        AssignFunction(static_cast<int>(AMenuItemID));
    // Also when the assignment was refused or cancelled.
    FShared.SettingsChanged = true;
    FHost.Refresh();
}

// --- The assignment ---

void TButtonAssignment::WriteEntry(int t, TBUTTONFUNCINFO ANew, int AId) {
    // An index with no function kind row leaves the entry's old FunctionCode in place.
    if (const auto row = FunctionKindRow(ANew.FunctionIndex))
        ANew.FunctionCode = row->FunctionCode;
    Entry(t) = ANew;
    FDM.SaveBackToCurrentProfileInfo();
    SetButtonCaption(t, AId);
    SetButtonHint(t);
}

void TButtonAssignment::AssignFunction(int AId) {
    const int t = FPlaceButtonTag;
    if (t < 0 || t >= kAssignButtonCount)
        return;
    // The button holds Click and no other counted entry does, so every choice is refused, even
    // Click itself.
    if (CountClickButtons() <= 1 && Entry(t).FunctionIndex == kFunctionIndexClick) {
        FHost.ShowDialog(Translate(texts::kWarning), Translate(texts::kClickRetained));
        return;
    }
    TBUTTONFUNCINFO N = Entry(t);
    // Menu IDs 1 to 5 choose mouse rows 0 to 4.
    if (AId >= 1 && AId <= 5) {
        SetRow(N, AId - 1, kFunctionTypeMouse, AId);
    } else if (AId == 6) {
        TSINGLEKEYINFO key = N.SingleKey;
        // The window edits a copy, so Cancel returns before anything is written and the entry's
        // key stays as it was.
        if (FHost.ShowSingleKeyWindow(key) != kDialogOK)
            return;
        N.SingleKey = key;
        SetRow(N, kFunctionIndexSingleKey, kFunctionTypeSingleKey, AId);
    } else if (AId == 7) {
        TCOMBOKEYINFO combo = N.ComboKey;
        if (FHost.ShowComboKeyWindow(combo) != kDialogOK)
            return;
        N.ComboKey = combo;
        SetRow(N, kFunctionIndexComboKey, kFunctionTypeCombo, AId);
    } else if (AId >= kFirstBasic && AId <= kLastBasic) {
        GetEditComboKey(AId - kFirstBasic, N.ComboKey);
        // For example, menu ID 803 reads edit combination 2 and chooses row 7 + 2 = 9.
        SetRow(N, kFirstBasicRow + AId - kFirstBasic, kFunctionTypeCombo, AId);
    } else if (AId >= kFirstAdvanced && AId <= kLastAdvanced) {
        GetSystemComboKey(AId - kFirstAdvanced, N.ComboKey);
        SetRow(N, kFirstAdvancedRow + AId - kFirstAdvanced, kFunctionTypeCombo, AId);
    } else if (AId >= kFirstMedia && AId <= kLastMedia) {
        THID_CODE_INFO media{};
        // Menu ID 1003 reads media code 2 and chooses row 21 + 2 = 23; the modifier is always
        // cleared.
        GetMediaHIDCode(AId - kFirstMedia, media);
        N.HidCode.nKeyValue1 = media.nKeyValue1;
        N.HidCode.nKeyValue2 = media.nKeyValue2;
        N.HidCode.nModifier = 0;
        SetRow(N, kFirstMediaRow + AId - kFirstMedia, kFunctionTypeConsumer, AId);
    } else if (AId == kMenuIDMuteMicrophone) {
        SetButtonMask(N, t);
        SetRow(N, kFunctionIndexMuteMicrophone, kFunctionTypeButtonMask, AId);
    } else if (AId == 12) {
        SetRow(N, kFunctionIndexDPISwitch, kFunctionTypeCPI, AId);
    } else if (AId == 13) {
        // Not subject to the macro limit.
        N.MacroKeyInfo = Library().MacroInfos[0];
        // The play entry takes the library's first macro under index kMacroPlayIndex and skips the
        // limit check.
        N.MacroKeyInfo.nMacroIndex = kMacroPlayIndex;
        SetRow(N, kFunctionIndexMacroPlay, kFunctionTypeMacro, AId);
    } else if (AId == 14) {
        SetButtonMask(N, t);
        SetRow(N, kFunctionIndexMacroRecord, kFunctionTypeButtonMask, AId);
    } else if (AId == 15 || AId == 16) {
        // ID 15 chooses row 33 and ID 16 chooses row 34.
        SetRow(N, AId == 15 ? 33 : 34, kFunctionTypeCPI, AId);
    } else if (AId == 17) {
        SetRow(N, kFunctionIndexProfileSwitch, kFunctionTypeMouse, AId);
    } else if (AId == 18) {
        N.HidCode = {};
        SetRow(N, kFunctionIndexDisable, kFunctionTypeConsumer, AId);
    } else if (AId == kMenuIDMacroManager) {
        // Both paths write, save and caption the entry themselves, so they return before
        // WriteEntry.
        RunMacroManager(t);
        return;
    } else if (AId >= kMenuIDFirstLibraryMacro && AId <= kLastLibraryMacro) {
        AssignLibraryMacro(t, AId);
        return;
    } else {
        return; // no entry of the menu chooses that
    }
    WriteEntry(t, N, AId);
}

// FunctionCode is set here because these paths do not pass through WriteEntry. The MenuID encodes
// the position: p = 2 gives kMenuIDFirstLibraryMacro + 2.
void TButtonAssignment::MakeLibraryMacro(TBUTTONFUNCINFO& N, int p) {
    SetRow(N, kFunctionIndexMacro, kFunctionTypeMacro, kMenuIDFirstLibraryMacro + p);
    N.FunctionCode = kFunctionCodeMacro;
    N.MacroKeyInfo = Library().MacroInfos[p];
    N.MacroKeyInfo.nMacroIndex = static_cast<std::uint16_t>(p);
}

bool TButtonAssignment::MacroLimitExceeded() {
    // Counts what the entries hold now, so the candidate must already be written. With five
    // distinct macros on buttons, a sixth gives 6 > 5 and is refused, while a macro already on
    // another button leaves the count unchanged.
    if (CountAssignedMacros() <= kMaxAssignedMacros)
        return false;
    FHost.ShowDialog(Translate(texts::kWarningBang), Translate(texts::kMacroLimit));
    return true;
}

void TButtonAssignment::AssignLibraryMacro(int t, int AId) {
    const int p = AId - kMenuIDFirstLibraryMacro;
    // Only macros the library holds have an entry in the sub-menu.
    if (p >= std::min<int>(Library().nMacroInfoCount, kMacroLibraryCapacity))
        return;
    const TBUTTONFUNCINFO B = Entry(t);
    // Set even when the limit refuses the macro below.
    FCurrentMacro = p;
    TBUTTONFUNCINFO N = B;
    MakeLibraryMacro(N, p);
    // A trial write for the count; on refusal the old entry comes back and nothing is saved.
    Entry(t) = N;
    if (MacroLimitExceeded()) {
        Entry(t) = B;
        return;
    }
    FDM.SaveBackToCurrentProfileInfo();
    SetButtonCaption(t, AId);
    SetButtonHint(t);
}

void TButtonAssignment::Disable(TBUTTONFUNCINFO& AEntry) {
    // MenuID 0 makes ButtonMenuID fall back to the MenuID of the Disable row.
    SetRow(AEntry, kFunctionIndexDisable, kFunctionTypeConsumer, 0);
    AEntry.FunctionCode = kFunctionCodeConsumerKey;
    AEntry.HidCode = {};
}

void TButtonAssignment::RunMacroManager(int t) {
    const int profile = FDM.ProfileIndex();
    if (profile < 0 || profile >= kStoredProfileCount)
        return;
    {
        const TuiMacroClass model(Library());
        // The button's macro is found by name and preselected in the manager.
        FCurrentMacro = model.IndexOfMacroName(ReadText(Entry(t).MacroKeyInfo.szMacroName));
    }
    // The manager edits a copy, so a cancelled window leaves the library untouched.
    TMACROKEYINFOLIST working = Library();
    const std::filesystem::path folder = PathFromRecordText(
        ReadText(FDM.FProfileSettingGroup.ProfileSettingList[profile].MacroFolder));
    // Renewed before the window opens, so it changes even when the manager is cancelled.
    FMacroPath = Utf8FromPath(folder);

    const TMacroManagerOutcome outcome = FHost.ShowMacroManager(working, FCurrentMacro, folder);
    FCurrentMacro = outcome.Index;
    // OK replaces the library. Refresh without OK keeps the old library but still updates the
    // buttons. With neither, the method returns and nothing is saved.
    if (outcome.ModalResult == kDialogOK)
        Library() = working;
    else if (!outcome.Refresh)
        return;

    // The library's first macro to the buttons that play it.
    for (int e = 0; e < kCountedButtonEntries; ++e) {
        TBUTTONFUNCINFO& entry = Entry(e);
        if (entry.FunctionIndex == kFunctionIndexMacroPlay) {
            entry.MacroKeyInfo = Library().MacroInfos[0];
            entry.FunctionType = kFunctionTypeMacro;
            entry.MacroKeyInfo.nMacroIndex = 0;
        } else if (entry.FunctionIndex == kFunctionIndexMacro && entry.MacroKeyInfo.nMacroIndex == 0) {
            entry.MacroKeyInfo = Library().MacroInfos[0];
        }
    }
    FDM.SaveBackToCurrentProfileInfo();

    const TBUTTONFUNCINFO B = Entry(t);
    const int count = std::min<int>(Library().nMacroInfoCount, kMacroLibraryCapacity);
    // A position of -1, which the manager hands back for an empty library, disables the clicked
    // button.
    if (FCurrentMacro < 0) {
        Disable(Entry(t));
        FDM.SaveBackToCurrentProfileInfo();
    } else if (FCurrentMacro < count) {
        TBUTTONFUNCINFO N = B;
        MakeLibraryMacro(N, FCurrentMacro);
        Entry(t) = N;
        // The same trial write and limit check as in AssignLibraryMacro.
        if (MacroLimitExceeded()) {
            Entry(t) = B;
            return;
        }
        FDM.SaveBackToCurrentProfileInfo();
    }
    // A position the library does not hold changes no button, but the
    // library may have changed: the buttons still follow it below.
    BuildMacroSubmenu();
    if (FCurrentMacro >= 0 && FCurrentMacro < count)
        SetButtonCaption(t, kMenuIDFirstLibraryMacro + FCurrentMacro);
    // Runs after the library and button t are final, so every macro button is matched against the
    // new positions.
    RelinkMacros();
    FDM.SaveBackToCurrentProfileInfo();
    // Rebuilds the sub-menu again and sets all nine captions and hints.
    RefreshButtonCaptions();
}

void TButtonAssignment::RelinkMacros() {
    // Entries follow their macro by name, not by position. A macro that moved is followed, and a
    // renamed or deleted one disables its button.
    const TuiMacroClass model(Library());
    // Every entry the mouse gets and the macro count looks at, whatever
    // count the profile stores (7 at the factory): an entry left out keeps
    // a library position that no longer holds its macro.
    for (int e = 0; e < kCountedButtonEntries; ++e) {
        TBUTTONFUNCINFO& entry = Entry(e);
        if (entry.FunctionIndex != kFunctionIndexMacro)
            continue;
        const int k = model.IndexOfMacroName(ReadText(entry.MacroKeyInfo.szMacroName));
        if (k < 0 || k >= kMacroLibraryCapacity) {
            Disable(entry);
            continue;
        }
        entry.MacroKeyInfo = Library().MacroInfos[k];
        entry.MacroKeyInfo.nMacroIndex = static_cast<std::uint16_t>(k);
        // The MenuID follows the new position: a macro moved from position 3 to 1 now shows menu
        // entry kMenuIDFirstLibraryMacro + 1.
        entry.MenuID = kMenuIDFirstLibraryMacro + k;
    }
}

} // namespace qv
