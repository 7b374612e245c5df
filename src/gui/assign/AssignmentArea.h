// The left half of the MAIN page: our drawing of the mouse with the nine
// assignment buttons around it, each joined to its physical button by a
// leader line. A click opens the function menu at the pointer; resting on a
// button shows its hint.
#pragma once

#include "ui/MainWindowRules.h"

#include <QWidget>

#include <array>

class QPushButton;

namespace qv::gui {

class FunctionMenuView;
class MouseDrawing;

class AssignmentArea final : public QWidget {
    Q_OBJECT
public:
    AssignmentArea(TMainWindowRules& ARules, QWidget* AParent = nullptr);

    void ShowState();
    MouseDrawing& Drawing() { return *FDrawing; }
    FunctionMenuView& MenuView() { return *FMenu; }
    QPushButton* Button(int ATag) const { return FButtons.at(static_cast<std::size_t>(ATag)); }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void PlaceButtons();
    // Where a button's leader line starts: its edge that faces the mouse.
    QPointF LineStart(int ATag) const;

    TMainWindowRules& FRules;
    MouseDrawing* FDrawing;
    FunctionMenuView* FMenu;
    std::array<QPushButton*, kAssignButtonCount> FButtons{};
};

} // namespace qv::gui
