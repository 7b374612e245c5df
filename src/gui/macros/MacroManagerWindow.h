// The macro manager: a frameless modal window over the main window with the
// macro list and the options on the left, the action editor with its
// recording buttons and toolbar on the right, and OK and Cancel below. It
// shows the state of its rules and forwards the user's events to them; it
// records through a keyboard hook made by the factory it is given.
#pragma once

#include "profiles/pubunit_larkspur.h"
#include "ui/AssignmentWindows.h"
#include "ui/MacroManagerRules.h"

#include <QDialog>

#include <filesystem>
#include <memory>

class QPushButton;

namespace qv {
class TuiHook;
}

namespace qv::gui {

class ActionEditor;
class ActionToolbar;
class HookFactory;
class MacroListPanel;
class MacroOptionsPanel;

// What ShowMacroManager hands back: the modal result (1 OK), the position of
// the macro current when the window closed, and whether the caller should
// refresh (never asked for).
using MacroManagerOutcome = TMacroManagerOutcome;

class MacroManagerWindow final : public QDialog, public TMacroManagerHost {
    Q_OBJECT
public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 640;

    MacroManagerWindow(HookFactory& AHooks, const TMACROKEYINFOLIST& AList, int AIndex,
                       const std::filesystem::path& AFolder, QWidget* AParent);
    ~MacroManagerWindow() override;

    TMacroManagerRules& Rules() { return *FRules; }

    // TMacroManagerHost
    int ShowDialog(const std::string& ATitle, const std::string& AText) override;
    TCreateMacroOutcome ShowCreateMacro(const std::filesystem::path& AFolder) override;
    void CloseWindow(int AModalResult) override;
    void MinimiseMainWindow() override;
    void FocusMacroList() override;
    void Refresh() override;

public slots:
    // Escape and the window manager's close act as the close button.
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    QWidget* MakeTitleBar();
    QWidget* MakeBottomBar();

    std::unique_ptr<TuiHook> FHook;
    std::unique_ptr<TMacroRecorder> FRecorder;
    std::unique_ptr<TMacroManagerRules> FRules;
    QWidget* FFrame = nullptr;
    MacroListPanel* FMacroList = nullptr;
    MacroOptionsPanel* FOptions = nullptr;
    ActionEditor* FActions = nullptr;
    ActionToolbar* FToolbar = nullptr;
    QPushButton* BTNMIN = nullptr;
    QPushButton* BTNCLOSE = nullptr;
    QPushButton* BTNOK = nullptr;
    QPushButton* BTNCANCEL = nullptr;
};

// Opens the manager modally over AParent on a copy of AList with the macro at
// AIndex selected. On OK the edited library replaces AList and every macro is
// written to its file in AFolder (a failed write is reported in the message
// dialog); the caller's library is untouched otherwise.
MacroManagerOutcome ShowMacroManager(QWidget* AParent, HookFactory& AHooks,
                                     TMACROKEYINFOLIST& AList, int AIndex,
                                     const std::filesystem::path& AFolder);

} // namespace qv::gui
