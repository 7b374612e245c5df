// The action editor of the macro manager: "Macro Action Editor:" with the
// buttons that start and stop a recording, the action list (status, key or
// button, elapsed time) whose delays are edited in place, the totals and the
// "Reached Max" indicator.
#pragma once

#include "ui/MacroActionRows.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {
class TMacroManagerRules;
}

namespace qv::gui {

class ActionEditor final : public QWidget {
    Q_OBJECT
public:
    // The columns of the action list.
    enum Column { StatusColumn = 0, ButtonColumn = 1, TimeColumn = 2 };

    ActionEditor(TMacroManagerRules& ARules, QWidget* AParent);

    void ShowState();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    static QTreeWidgetItem* MakeRowItem(const TMacroActionRow& ARow);
    void ShowRows();
    void ShowDelayBox();
    void CloseDelayBox();

    TMacroManagerRules& FRules;
    QPushButton* BtnMacroStart = nullptr;
    QPushButton* BtnMacroStop = nullptr;
    QTreeWidget* ListBoxMacroKey = nullptr;
    QLabel* LabelAllDelayTime = nullptr;
    QLabel* lableTotalActions = nullptr;
    QWidget* LayoutActionsFull = nullptr;
    // The row's "DELAYEDIT" box while a delay is edited (watched as a plain
    // widget: its events arrive while it is being destroyed too).
    QPointer<QWidget> FDelayBox;
    int FDelayBoxRow = -1;
    std::vector<TMacroActionRow> FShownRows;
};

} // namespace qv::gui
