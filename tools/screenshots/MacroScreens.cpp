/*
 * Shows the macro windows as they are used, with a scripted keyboard standing in for the system's
 * key hook, so that the manager holds rows it really recorded. The manager opens on a library of
 * three macros. The code clicks its start button, types a timed sequence, stops and selects a row,
 * then saves. Next it starts an insert after that row, types more keys and saves while it is still
 * recording. Last, the "Create macro" window is shown with a name typed in. Every macro file goes
 * into a temporary folder.
 */
#include "MacroScreens.h"

#include "ScriptedKeyboard.h"
#include "device/VirtualKeys.h"
#include "gui/macros/CreateMacroWindow.h"
#include "gui/macros/MacroManagerWindow.h"
#include "macros/MacroRecord.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace qv::screenshots {
namespace {

// A library of three macros; the second one has unbalanced presses.
TMACROKEYINFOLIST Library() {
    // Starts from a zeroed record, so the unset macros, names and counts are zero.
    auto list = ZeroRecord<TMACROKEYINFOLIST>();
    const std::u16string names[] = {u"User Recorded", u"Reload", u"Sprint"};
    for (std::uint16_t i = 0; i < 3; ++i) {
        TMACROKEYINFO& macro = list.MacroInfos[i];
        WriteText(macro.szMacroName, names[i]);
        macro.nMacroIndex = i;
        macro.nAutoAddDelay = 1;
    }
    TMACROKEYINFO& reload = list.MacroInfos[1];
    reload.MacroList[0] = MakeKeyAction('R', false, true);
    reload.MacroList[1] = MakeDelayAction(40);
    reload.MacroListCount = 2;
    // The error flag and count are set by hand here; nothing in this function computes them from
    // the actions.
    reload.HaveErrors = 1;
    reload.ErrorCount = 1;
    list.nMacroInfoCount = 3;
    return list;
}

// A button that is not found is passed over without a word.
void Click(QWidget& AWindow, const char* AName) {
    if (auto* button = AWindow.findChild<QAbstractButton*>(AName))
        button->click();
}

// Ctrl+C, a pause, Ctrl+V, then W held for a while.
void TypeCopyPasteAndRun(ScriptedKeyboard& AKeyboard, std::uint32_t AStart) {
    // Each `t +=` is the gap in ms since the previous event. From 1000, C goes down at 1085 and up
    // at 1147, and W comes up last at 4037.
    std::uint32_t t = AStart;
    AKeyboard.Key(kVirtualKeyLeftControl, true, t);
    AKeyboard.Key('C', true, t += 85);
    AKeyboard.Key('C', false, t += 62);
    AKeyboard.Key(kVirtualKeyLeftControl, false, t += 48);
    AKeyboard.Key(kVirtualKeyLeftControl, true, t += 730);
    AKeyboard.Key('V', true, t += 91);
    AKeyboard.Key('V', false, t += 57);
    AKeyboard.Key(kVirtualKeyLeftControl, false, t += 44);
    AKeyboard.Key('W', true, t += 420);
    AKeyboard.Key('W', false, t += 1500);
}

} // namespace

bool SaveMacroScreens(QWidget& AOwner, const QString& APrefix, const SaveWidget& ASave) {
    // The temporary folder is declared first, so it outlives both windows and is removed with its
    // files when the function returns.
    QTemporaryDir folder; // the macro files of the screenshots go nowhere else
    const std::filesystem::path macros = folder.path().toStdString();
    ScriptedKeyboard keyboard;
    bool ok = true;
    {
        gui::MacroManagerWindow window(keyboard, Library(), 2, macros, &AOwner);
        window.show();
        Click(window, "BtnMacroStart");
        TypeCopyPasteAndRun(keyboard, 1000);
        Click(window, "BtnMacroStop");
        // Selects the sixth row, the one after which the second recording inserts its actions.
        if (auto* actions = window.findChild<QTreeWidget*>("ListBoxMacroKey"))
            actions->setCurrentItem(actions->topLevelItem(5));
        ok &= ASave(window, APrefix + "-macro-manager.png");

        // Recording after the selected action: the live rows come in behind it.
        Click(window, "BSBTNInsertAction");
        // 9000 lies well after the first recording's last event at 4037.
        std::uint32_t t = 9000;
        keyboard.Key('E', true, t);
        keyboard.Key('E', false, t += 70);
        // Q is left held down, so the recording picture shows a press with no release yet.
        keyboard.Key('Q', true, t += 210);
        ok &= ASave(window, APrefix + "-macro-recording.png");
        // The recording is stopped only after its picture is saved.
        Click(window, "BtnMacroStop");
    }
    {
        // The manager's block has ended, so it is destroyed before this window is shown.
        gui::CreateMacroWindow create(macros, &AOwner);
        create.show();
        if (auto* name = create.findChild<QLineEdit*>("TextboxMacroName"))
            name->setText(QStringLiteral("Combo 1"));
        ok &= ASave(create, APrefix + "-create-macro.png");
    }
    return ok;
}

} // namespace qv::screenshots
