// The macro list of the macro manager: "Macro Name:", one row per macro with
// its error mark at the right, the buttons that scroll the list by a row, and
// New and Delete.
#pragma once

#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace qv {
class TMacroManagerRules;
}

namespace qv::gui {

class MacroListPanel final : public QWidget {
    Q_OBJECT
public:
    MacroListPanel(TMacroManagerRules& ARules, QWidget* AParent);

    void ShowState();
    void FocusList();

private:
    void ScrollRows(int ARows);

    TMacroManagerRules& FRules;
    QTreeWidget* ListBoxMacroList = nullptr;
    QPushButton* IMGMACROLISTSCROLLUP = nullptr;
    QPushButton* IMGMACROLISTSCROLLDOWN = nullptr;
    QPushButton* BSBTNNEWMACRO = nullptr;
    QPushButton* BSBTNDELETEMACRO = nullptr;
};

} // namespace qv::gui
