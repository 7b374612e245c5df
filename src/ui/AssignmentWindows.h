// The modal windows a button assignment asks in: the single-key and the
// key-combination capture and the macro manager. The main window opens them;
// the rules only see what they hand back.
#pragma once

#include "profiles/pubunit_larkspur.h"

#include <filesystem>

namespace qv {

// What the macro manager hands back: its modal result (1 = OK), whether the
// caller must refresh although it was not confirmed, and the library
// position current when it closed (-1 for an empty library).
struct TMacroManagerOutcome {
    int ModalResult = 0;
    int Index = -1;
    bool Refresh = false;
};

class TAssignmentWindows {
public:
    virtual ~TAssignmentWindows() = default;
    // Each shows AKey and hands back the captured one whatever the result;
    // 1 means confirmed.
    virtual int ShowSingleKeyWindow(TSINGLEKEYINFO& AKey) = 0;
    virtual int ShowComboKeyWindow(TCOMBOKEYINFO& ACombo) = 0;
    // Works on AList, a copy of the profile's library, selecting position
    // AIndex first; on OK it has saved the macro files into AFolder.
    virtual TMacroManagerOutcome ShowMacroManager(TMACROKEYINFOLIST& AList, int AIndex,
                                                  const std::filesystem::path& AFolder) = 0;
};

} // namespace qv
