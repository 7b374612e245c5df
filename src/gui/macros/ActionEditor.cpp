/*
 * Builds the macro manager's action editor and mirrors TMacroManagerRules in it. Clicks, row
 * selection, double clicks and delay edits go to the rules as calls, and ShowState reads
 * FRules.Controls() back into the widgets. ShowRows keeps FShownRows as a copy of the rows last
 * shown, so it can rebuild only the part that changed. One in-place "DELAYEDIT" box edits a row's
 * time. ShowDelayBox places it from Controls().EditingRow, and eventFilter turns Enter, Escape and
 * focus loss into rule calls.
 */
#include "gui/macros/ActionEditor.h"

#include "gui/bridge/Text.h"
#include "gui/macros/MacroWidgets.h"
#include "gui/main/PageParts.h"
#include "ui/MacroManagerRules.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv::gui {
namespace {

// What the "DELAYEDIT" box takes; the rules bring the value into 10..65535.
constexpr int kDelayBoxMin = 0;
constexpr int kDelayBoxMax = 999999;

// Key and mouse down events share one glyph, and so do up events. The final return covers a value
// outside the listed kinds.
const char* GlyphOf(TMacroRowKind AKind) {
    switch (AKind) {
    case TMacroRowKind::Delay:
        return "delay";
    case TMacroRowKind::KeyDown:
    case TMacroRowKind::MouseDown:
        return "key-down";
    case TMacroRowKind::KeyUp:
    case TMacroRowKind::MouseUp:
        return "key-up";
    }
    return "delay";
}

// The buttons are checkable so that ShowState can show them held down from the rules' StartPressed
// and StopPressed.
QPushButton* MakeRecordButton(const char* AName, const char* AGlyph, QWidget* AParent) {
    QPushButton* button = MakeGlyphButton(AName, AGlyph, AParent);
    button->setProperty("role", "record");
    button->setCheckable(true);
    button->setIconSize(QSize(18, 18));
    return button;
}

} // namespace

ActionEditor::ActionEditor(TMacroManagerRules& ARules, QWidget* AParent)
    : QWidget(AParent), FRules(ARules) {
    BtnMacroStart = MakeRecordButton("BtnMacroStart", "record", this);
    BtnMacroStop = MakeRecordButton("BtnMacroStop", "stop", this);
    // A click only informs the rules. The checked state the button shows afterwards is the one
    // ShowState sets from the rules.
    connect(BtnMacroStart, &QPushButton::clicked, this, [this] { FRules.BtnMacroStartClick(); });
    connect(BtnMacroStop, &QPushButton::clicked, this, [this] { FRules.BtnMacroStopClick(); });

    ListBoxMacroKey = new QTreeWidget(this);
    ListBoxMacroKey->setObjectName("ListBoxMacroKey");
    ListBoxMacroKey->setColumnCount(3);
    ListBoxMacroKey->setHeaderLabels({Tr("Status"), Tr("Button"), Tr("Elapsed time (ms)")});
    ListBoxMacroKey->setRootIsDecorated(false);
    ListBoxMacroKey->setUniformRowHeights(true);
    ListBoxMacroKey->setAlternatingRowColors(true);
    ListBoxMacroKey->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBoxMacroKey->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBoxMacroKey->header()->setSectionsMovable(false);
    // The status and time columns keep fixed widths of 110 and 150, and the button column takes
    // the rest.
    ListBoxMacroKey->header()->setSectionResizeMode(StatusColumn, QHeaderView::Fixed);
    ListBoxMacroKey->header()->setSectionResizeMode(ButtonColumn, QHeaderView::Stretch);
    ListBoxMacroKey->header()->setSectionResizeMode(TimeColumn, QHeaderView::Fixed);
    ListBoxMacroKey->header()->resizeSection(StatusColumn, 110);
    ListBoxMacroKey->header()->resizeSection(TimeColumn, 150);
    connect(ListBoxMacroKey, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* AItem) {
                // currentItemChanged gives null when no row is current, so only real rows reach
                // the rules.
                if (AItem)
                    FRules.ActionRowSelected(ListBoxMacroKey->indexOfTopLevelItem(AItem));
            });
    connect(ListBoxMacroKey, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        FRules.ActionRowDoubleClicked(ListBoxMacroKey->indexOfTopLevelItem(AItem));
    });

    LabelAllDelayTime = MakeLabel("LabelAllDelayTime", "0", "value", this);
    lableTotalActions = MakeLabel("lableTotalActions", "0", "value", this);
    LayoutActionsFull = new QWidget(this);
    LayoutActionsFull->setObjectName("LayoutActionsFull");
    auto* fullIcon = new QLabel(LayoutActionsFull);
    fullIcon->setPixmap(QIcon(GlyphPath("full")).pixmap(14, 14));
    auto* full = new QHBoxLayout(LayoutActionsFull);
    full->setContentsMargins(0, 0, 0, 0);
    full->setSpacing(4);
    full->addWidget(fullIcon);
    full->addWidget(MakeLabel("Label24", "Reached Max", "warningText", LayoutActionsFull));
    // The hidden indicator keeps its space in the totals row, so showing "Reached Max" does not
    // shift the labels to its left.
    QSizePolicy keep = LayoutActionsFull->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    LayoutActionsFull->setSizePolicy(keep);
    LayoutActionsFull->hide();

    auto* heading = new QHBoxLayout;
    heading->addWidget(MakeHeading("Label8", "Macro Action Editor:", this), 1);
    heading->addWidget(BtnMacroStart);
    heading->addWidget(BtnMacroStop);
    auto* totals = new QHBoxLayout;
    totals->setSpacing(5);
    totals->addWidget(MakeLabel("Label10", "Total Elapsed Time", "", this));
    totals->addWidget(LabelAllDelayTime);
    totals->addWidget(MakeLabel("Label9", "ms", "", this));
    totals->addSpacing(20);
    totals->addWidget(MakeLabel("l234234234", "Total Actions", "", this));
    totals->addWidget(lableTotalActions);
    totals->addWidget(MakeLabel("l234234234dsf", "Entries", "", this));
    totals->addStretch();
    totals->addWidget(LayoutActionsFull);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(heading);
    layout->addWidget(ListBoxMacroKey, 1);
    layout->addLayout(totals);
}

// The row's kind is stored under UserRole in the status column. A delay row puts its text in the
// time column, and every other kind puts it in the button column.
QTreeWidgetItem* ActionEditor::MakeRowItem(const TMacroActionRow& ARow) {
    auto* item = new QTreeWidgetItem;
    item->setIcon(StatusColumn, QIcon(GlyphPath(GlyphOf(ARow.Kind))));
    item->setData(StatusColumn, Qt::UserRole, static_cast<int>(ARow.Kind));
    item->setText(ARow.Kind == TMacroRowKind::Delay ? TimeColumn : ButtonColumn, Q(ARow.Text));
    item->setTextAlignment(TimeColumn, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Only the rows that changed are made again: a recording adds one or two rows
// per key, and the list keeps its scroll position.
void ActionEditor::ShowRows() {
    const std::vector<TMacroActionRow>& rows = FRules.Controls().ActionRows;
    const std::size_t shown = FShownRows.size();
    // head counts the rows that are equal from the start. For example, shown A B C D and new rows
    // A X C D give head 1.
    std::size_t head = 0;
    while (head < shown && head < rows.size() && FShownRows[head] == rows[head])
        ++head;
    // tail counts the rows that are equal from the end. It is bounded by what is left after head,
    // so the two ranges never overlap. In the example it compares D, then C, and stops at B
    // against X, which gives tail 2.
    std::size_t tail = 0;
    while (tail < shown - head && tail < rows.size() - head &&
           FShownRows[shown - 1 - tail] == rows[rows.size() - 1 - tail])
        ++tail;
    // When the lists are equal, the list, its selection and the delay box stay as they are.
    if (head == shown && head == rows.size())
        return;
    // Closing first drops the box while FDelayBoxRow still names an item that exists.
    CloseDelayBox(); // ShowDelayBox opens it again where it belongs
    // Items are deleted from the back, so the indices still to come do not shift. In the example
    // only index 1 (B) goes.
    for (std::size_t i = shown - tail; i > head; --i)
        delete ListBoxMacroKey->takeTopLevelItem(static_cast<int>(i - 1));
    QList<QTreeWidgetItem*> items;
    for (std::size_t i = head; i < rows.size() - tail; ++i)
        items.append(MakeRowItem(rows[i]));
    // The new middle rows go in at head in one call. In the example that is X at index 1. With
    // shown A B and rows A B C, nothing is deleted and C goes in at 2.
    ListBoxMacroKey->insertTopLevelItems(static_cast<int>(head), items);
    FShownRows = rows;
}

void ActionEditor::ShowState() {
    const TMacroManagerControls& c = FRules.Controls();
    {
        // Blocking the list's signals keeps the removals in ShowRows and the setCurrentItem below
        // from coming back to the rules as ActionRowSelected.
        const QSignalBlocker blocker(ListBoxMacroKey);
        ShowRows();
        // During a recording the selection follows the live row, otherwise it follows the rules'
        // selected row. A value of -1, or an index past the end, selects nothing because
        // topLevelItem returns null.
        const int current = c.Recording ? c.LiveRow : c.ActionRow;
        QTreeWidgetItem* item = current >= 0 ? ListBoxMacroKey->topLevelItem(current) : nullptr;
        ListBoxMacroKey->setCurrentItem(item);
        if (item)
            ListBoxMacroKey->scrollToItem(item);
    }
    // This runs after the blocker ends and after the rows are rebuilt, so the box goes onto the
    // current items and its focus change is not held back.
    ShowDelayBox();
    ListBoxMacroKey->setEnabled(c.ControlsEnabled);
    LabelAllDelayTime->setText(QString::number(c.TotalDelay));
    lableTotalActions->setText(QString::number(c.TotalActions));
    LayoutActionsFull->setVisible(c.ReachedMax);
    ShowValue(BtnMacroStart, &QPushButton::setChecked, c.StartPressed);
    ShowValue(BtnMacroStop, &QPushButton::setChecked, c.StopPressed);
    BtnMacroStart->setEnabled(c.ControlsEnabled);
    BtnMacroStop->setEnabled(c.StopEnabled);
}

void ActionEditor::CloseDelayBox() {
    // When the item at FDelayBoxRow no longer exists, nothing is removed. The row still goes to
    // -1, so ShowDelayBox treats the box as gone.
    if (FDelayBox && FDelayBoxRow >= 0)
        if (QTreeWidgetItem* item = ListBoxMacroKey->topLevelItem(FDelayBoxRow))
            ListBoxMacroKey->removeItemWidget(item, TimeColumn);
    FDelayBoxRow = -1;
}

// The box over the edited row's time, focused; gone again when the rules
// end the edit.
void ActionEditor::ShowDelayBox() {
    const TMacroManagerControls& c = FRules.Controls();
    // Nothing is done when no row is edited and no box is placed, or when the edited row already
    // has a live box. If the box has vanished for the same row, FDelayBox is null and a new one is
    // made.
    if (c.EditingRow == FDelayBoxRow && (c.EditingRow < 0 || FDelayBox))
        return;
    CloseDelayBox();
    // An EditingRow past the end gives no item, so no box is made and FDelayBoxRow stays -1.
    QTreeWidgetItem* item = c.EditingRow >= 0 ? ListBoxMacroKey->topLevelItem(c.EditingRow) : nullptr;
    if (!item)
        return;
    auto* box = MakeNumberBox("DELAYEDIT", kDelayBoxMin, kDelayBoxMax, ListBoxMacroKey);
    box->setValue(c.EditingValue);
    box->setAlignment(Qt::AlignRight);
    // The filter routes the box's key presses and focus loss to eventFilter.
    box->installEventFilter(this);
    ListBoxMacroKey->setItemWidget(item, TimeColumn, box);
    FDelayBox = box;
    // The recorded row lets the next ShowDelayBox call return early while the same edit goes on.
    FDelayBoxRow = c.EditingRow;
    box->setFocus();
    // The text is selected so that typing replaces the old value.
    box->selectAll();
}

// Enter, or leaving the box, stores the value; Escape stores nothing (and
// does not reach the window).
bool ActionEditor::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // The cast fails for events that arrive while the box is being destroyed, so those events skip
    // the rules.
    auto* box = qobject_cast<QSpinBox*>(FDelayBox);
    if (AWatched != FDelayBox || !box)
        return QWidget::eventFilter(AWatched, AEvent);
    if (AEvent->type() == QEvent::FocusOut) {
        // interpretText takes in text that has been typed but not yet accepted, so value() matches
        // what is shown. The focus-out event itself is still passed on.
        box->interpretText();
        FRules.DelayEditLeft(box->value());
    } else if (AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            box->interpretText();
            FRules.DelayEdited(box->value());
            // The Enter press is eaten, so it does not also reach the box or the window.
            return true;
        }
        if (key == Qt::Key_Escape) {
            FRules.DelayEditCancelled();
            return true;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

} // namespace qv::gui
