// The rules of the "Create macro" window, which asks for the name of a new
// macro: OK (or Enter released in the name box) cuts the name to its first
// 50 characters, writes the new macro's empty file into the macro folder at
// once and hands the name back; Cancel hands back nothing.
#pragma once

#include "macros/MacroFiles.h"

#include <filesystem>
#include <string>

namespace qv {

// The window's result (1 OK, 2 Cancel) and the name, cut to what a macro
// record keeps; empty after Cancel.
struct TCreateMacroOutcome {
    int ModalResult = 2;
    std::string Name;
};

class TCreateMacroHost {
public:
    virtual ~TCreateMacroHost() = default;
    // The program's modal dialog; the texts are shown as given.
    virtual int ShowDialog(const std::string& ATitle, const std::string& AText) = 0;
    virtual void CloseWindow(int AModalResult) = 0;
};

class TCreateMacroRules {
public:
    TCreateMacroRules(TCreateMacroHost& AHost, std::filesystem::path AFolder);

    const TCreateMacroOutcome& Outcome() const { return FOutcome; }

    // OK, and Enter released in the name box.
    void BtnOKClick(const std::string& ATypedName);
    void BtnCancelClick();
    // Any other way of closing the window counts as Cancel.
    void Closed();

private:
    TCreateMacroHost& FHost;
    std::filesystem::path FFolder;
    TCreateMacroOutcome FOutcome;
    bool FDone = false;
};

} // namespace qv
