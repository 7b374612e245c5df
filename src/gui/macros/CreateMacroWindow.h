// The "Create macro" window: a small frameless window centred on the main
// window that asks for a new macro's name. It comes to the front with its
// name box focused; OK, or Enter released in the box, takes the name.
#pragma once

#include "ui/CreateMacroRules.h"

#include <QDialog>

#include <filesystem>

class QLineEdit;

namespace qv::gui {

class CreateMacroWindow final : public QDialog, public TCreateMacroHost {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 210;

    CreateMacroWindow(const std::filesystem::path& AFolder, QWidget* AParent);

    const TCreateMacroOutcome& Outcome() const { return FRules.Outcome(); }

    // TCreateMacroHost
    int ShowDialog(const std::string& ATitle, const std::string& AText) override;
    void CloseWindow(int AModalResult) override;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    TCreateMacroRules FRules;
    QLineEdit* TextboxMacroName = nullptr;
};

// Runs the window modally over AParent; its result (1 OK, 2 Cancel) and the
// name, cut to 50 characters (empty after Cancel).
TCreateMacroOutcome ShowCreateMacro(QWidget* AParent, const std::filesystem::path& AFolder);

} // namespace qv::gui
