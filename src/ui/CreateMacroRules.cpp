/*
 * Holds the Create macro window's outcome; the first OK or Cancel fixes it and closes the window
 * through the host.
 */
#include "ui/CreateMacroRules.h"

#include "localisation/TextCodec.h"
#include "localisation/Translate.h"
#include "macros/MacroRecord.h"
#include "ui/MacroManagerTexts.h"

namespace qv {

TCreateMacroRules::TCreateMacroRules(TCreateMacroHost& AHost, std::filesystem::path AFolder)
    : FHost(AHost), FFolder(std::move(AFolder)) {}

void TCreateMacroRules::BtnOKClick(const std::string& ATypedName) {
    // Once a choice is made, a repeated OK or Cancel does nothing.
    if (FDone)
        return;
    const std::u16string typed = Utf8ToUtf16(ATypedName);
    const std::u16string_view name = MacroNamePart(typed);
    // No name, no macro: the manager ignores an empty name, so no file named
    // only ".macro" is left behind.
    if (!name.empty()) {
        // A failed write shows a warning, but the outcome stays OK with the name.
        const MacroFileResult written = WriteNewMacroFile(FFolder, name);
        if (!written.Ok())
            FHost.ShowDialog(Translate(texts::kMacroWarning),
                             Translate(texts::kMacroFilesNotWritten));
    }
    FDone = true;
    FOutcome = {1, Utf16ToUtf8(name)};
    FHost.CloseWindow(1);
}

void TCreateMacroRules::BtnCancelClick() {
    if (FDone)
        return;
    FDone = true;
    FOutcome = {2, {}};
    FHost.CloseWindow(2);
}

void TCreateMacroRules::Closed() {
    // A close after OK keeps the OK outcome.
    if (!FDone)
        FOutcome = {2, {}};
    FDone = true;
}

} // namespace qv
