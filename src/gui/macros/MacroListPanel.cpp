/*
 * Builds the macro list panel of the macro manager. It is a two-column tree, with names in the
 * first column and an error icon in a narrow second column, scroll buttons beside it, and New and
 * Delete below. Row changes and button clicks go straight to the shared TMacroManagerRules, which
 * is held by reference and must outlive the panel. ShowState works the other way: it reads the
 * rules' Controls snapshot and brings every widget in line with it.
 */
#include "gui/macros/MacroListPanel.h"

#include "gui/bridge/Text.h"
#include "gui/macros/MacroWidgets.h"
#include "ui/MacroManagerRules.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv::gui {

namespace {
// Pixel width of the fixed second column, which holds only the error icon.
constexpr int kMarkColumnWidth = 24;
}

MacroListPanel::MacroListPanel(TMacroManagerRules& ARules, QWidget* AParent)
    : QWidget(AParent), FRules(ARules) {
    ListBoxMacroList = new QTreeWidget(this);
    ListBoxMacroList->setObjectName("ListBoxMacroList");
    ListBoxMacroList->setColumnCount(2);
    ListBoxMacroList->setHeaderHidden(true);
    ListBoxMacroList->setRootIsDecorated(false);
    ListBoxMacroList->setUniformRowHeights(true);
    ListBoxMacroList->setAlternatingRowColors(true);
    ListBoxMacroList->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    ListBoxMacroList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Column 0 takes all the free width and column 1 stays at kMarkColumnWidth. With
    // stretchLastSection left on, the icon column would grow instead.
    ListBoxMacroList->header()->setStretchLastSection(false);
    ListBoxMacroList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ListBoxMacroList->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    ListBoxMacroList->header()->resizeSection(1, kMarkColumnWidth);
    // Mouse and keyboard both move the current row.
    connect(ListBoxMacroList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* AItem) {
                // A null item means there is no current row, and that is not forwarded. A real row
                // is passed as its top-level index, which matches the position in the rules'
                // MacroRows.
                if (AItem)
                    FRules.MacroRowSelected(ListBoxMacroList->indexOfTopLevelItem(AItem));
            });

    IMGMACROLISTSCROLLUP = MakeGlyphButton("IMGMACROLISTSCROLLUP", "scroll-up", this);
    IMGMACROLISTSCROLLDOWN = MakeGlyphButton("IMGMACROLISTSCROLLDOWN", "scroll-down", this);
    // In ScrollPerItem mode the scroll bar's unit is one row, so -1 and +1 move the view by
    // exactly one macro.
    connect(IMGMACROLISTSCROLLUP, &QPushButton::clicked, this, [this] { ScrollRows(-1); });
    connect(IMGMACROLISTSCROLLDOWN, &QPushButton::clicked, this, [this] { ScrollRows(1); });

    BSBTNNEWMACRO = MakeTextButton("BSBTNNEWMACRO", "New", "new", this);
    BSBTNDELETEMACRO = MakeTextButton("BSBTNDELETEMACRO", "Delete", "delete", this);
    connect(BSBTNNEWMACRO, &QPushButton::clicked, this, [this] { FRules.BtnNewMacroClick(); });
    connect(BSBTNDELETEMACRO, &QPushButton::clicked, this,
            [this] { FRules.BtnDeleteMacroClick(); });

    auto* scroll = new QVBoxLayout;
    scroll->setSpacing(2);
    scroll->addWidget(IMGMACROLISTSCROLLUP);
    scroll->addStretch();
    scroll->addWidget(IMGMACROLISTSCROLLDOWN);
    auto* listRow = new QHBoxLayout;
    listRow->setSpacing(4);
    listRow->addWidget(ListBoxMacroList, 1);
    listRow->addLayout(scroll);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BSBTNNEWMACRO);
    buttons->addWidget(BSBTNDELETEMACRO);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeHeading("Label2", "Macro Name:", this));
    layout->addLayout(listRow, 1);
    layout->addLayout(buttons);
}

// QScrollBar::setValue clamps to its range, so pressing up at the top or down at the bottom leaves
// the view where it is.
void MacroListPanel::ScrollRows(int ARows) {
    QScrollBar* bar = ListBoxMacroList->verticalScrollBar();
    bar->setValue(bar->value() + ARows);
}

void MacroListPanel::FocusList() {
    ListBoxMacroList->setFocus();
}

void MacroListPanel::ShowState() {
    const TMacroManagerControls& c = FRules.Controls();
    // Blocks the tree's signals for the whole method, so setCurrentItem below does not call
    // MacroRowSelected back into the rules while their state is being shown.
    const QSignalBlocker blocker(ListBoxMacroList);
    // The rows are made again only when the names changed, so that the list
    // keeps its scroll position while a macro is edited.
    bool same = ListBoxMacroList->topLevelItemCount() == static_cast<int>(c.MacroRows.size());
    // Compares names row by row and stops at the first mismatch. For example, rows "A","B" against
    // rules "A","C" have equal counts, the loop ends at i = 1 with same false, and every row is
    // rebuilt.
    for (int i = 0; same && i < static_cast<int>(c.MacroRows.size()); ++i)
        same = ListBoxMacroList->topLevelItem(i)->text(0) ==
               Q(c.MacroRows[static_cast<std::size_t>(i)]);
    if (!same) {
        ListBoxMacroList->clear();
        for (const std::string& name : c.MacroRows)
            new QTreeWidgetItem(ListBoxMacroList, QStringList{Q(name)});
    }
    // Marks are set or cleared on every call, even when the rows were kept, because they change
    // without the names changing. Entries beyond the end of ErrorMarks count as no error.
    const QIcon mark(":/artwork/macro/error.svg");
    for (int i = 0; i < ListBoxMacroList->topLevelItemCount(); ++i) {
        const bool error = i < static_cast<int>(c.ErrorMarks.size()) &&
                           c.ErrorMarks[static_cast<std::size_t>(i)];
        QTreeWidgetItem* item = ListBoxMacroList->topLevelItem(i);
        item->setIcon(1, error ? mark : QIcon());
        item->setData(1, Qt::UserRole, error); // "ErrorIcon" shown
    }
    // A negative MacroRow clears the current item. An index past the last row also clears it,
    // since topLevelItem returns null there.
    ListBoxMacroList->setCurrentItem(c.MacroRow >= 0 ? ListBoxMacroList->topLevelItem(c.MacroRow)
                                                     : nullptr);
    // ControlsEnabled gates every control here; the list and Delete each need their own flag as
    // well.
    ListBoxMacroList->setEnabled(c.MacroListEnabled && c.ControlsEnabled);
    IMGMACROLISTSCROLLUP->setEnabled(c.ControlsEnabled);
    IMGMACROLISTSCROLLDOWN->setEnabled(c.ControlsEnabled);
    BSBTNNEWMACRO->setEnabled(c.ControlsEnabled);
    BSBTNDELETEMACRO->setEnabled(c.DeleteEnabled && c.ControlsEnabled);
}

} // namespace qv::gui
