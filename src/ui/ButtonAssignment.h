// The rules of the nine assignment buttons on the MAIN page: a click opens
// the function menu, the chosen entry becomes the button's function in the
// current profile. The last "Click" button cannot be reassigned and at most
// five different macros sit on buttons at a time. Keys, combinations and the
// macro manager are asked for in their own modal windows first.
#pragma once

#include "profiles/DMUnit.h"
#include "ui/MainWindowServices.h"
#include "ui/WindowShared.h"
#include "ui/uiMenuEx.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace qv {

inline constexpr int kAssignButtonCount = 9; // BtnSet1 .. Btnset9, tags 0..8
// Entries the click and macro counts look at.
inline constexpr int kCountedButtonEntries = 10;
inline constexpr int kMaxAssignedMacros = 5;
inline constexpr int kMacroPlayIndex = 4;

struct TAssignmentControls {
    std::array<std::string, kAssignButtonCount> Captions; // as shown, translated
    std::array<std::string, kAssignButtonCount> Hints;
};

class TButtonAssignment {
public:
    // AMacroPath is the window's macro folder of the current profile, which
    // the macro manager flow renews.
    TButtonAssignment(TDM& ADM, TMainWindowShared& AShared, TMainWindowHost& AHost,
                      std::string& AMacroPath);
    TButtonAssignment(const TButtonAssignment&) = delete;
    TButtonAssignment& operator=(const TButtonAssignment&) = delete;

    const TAssignmentControls& Controls() const { return FControls; }
    TuiMenuEx& Menu() { return uiMenuEx1; }
    const TuiMenuEx& Menu() const { return uiMenuEx1; }
    int PlaceButtonTag() const { return FPlaceButtonTag; }
    int CurrentMacro() const { return FCurrentMacro; }

    // Handlers.
    void BtnSet1Click(int ATag); // opens the menu for that button
    void BtnSet1MouseEnter(int ATag) { SetButtonHint(ATag); }
    // The menu's report: the assignment, then SettingsChanged in every case.
    void uiMenuEx1ItemsClick(std::uint32_t AMenuItemID);

    // The "SetButton" command: the nine captions from the profile.
    void SetButton();
    void BuildMacroSubmenu();
    void SetButtonCaption(int AEntry, int AId);
    void SetButtonHint(int AEntry);
    void AssignFunction(int AId);
    // BuildMacroSubmenu, then the captions of the nine buttons.
    void RefreshButtonCaptions();
    // Every caption back to the initial "Default" (before a reflection).
    void ResetCaptions();

    int CountClickButtons() const;
    int CountAssignedMacros() const;

private:
    TBUTTONFUNCINFO& Entry(int AEntry);
    TMACROKEYINFOLIST& Library();
    // N completed with its row's FunctionCode replaces entry t, the profile
    // is stored and the button shows menu entry AId.
    void WriteEntry(int t, TBUTTONFUNCINFO ANew, int AId);
    void AssignLibraryMacro(int t, int AId);
    void RunMacroManager(int t);
    void RelinkMacros();
    void Disable(TBUTTONFUNCINFO& AEntry);
    // Copies the macro at library position p into N as a library macro.
    void MakeLibraryMacro(TBUTTONFUNCINFO& N, int p);
    bool MacroLimitExceeded();

    TDM& FDM;
    TMainWindowShared& FShared;
    TMainWindowHost& FHost;
    std::string& FMacroPath;
    TuiMenuEx uiMenuEx1;
    TAssignmentControls FControls;
    int FPlaceButtonTag = 0;
    int FCurrentMacro = -1;
};

} // namespace qv
