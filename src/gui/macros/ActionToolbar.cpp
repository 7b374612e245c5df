/*
 * Builds the macro manager's edit toolbar from the kTools table: one tool button per entry, and
 * each click passes that entry's TMacroTool to FRules.ToolClick. ShowState enables or disables all
 * seven buttons together from Controls().ControlsEnabled.
 */
#include "gui/macros/ActionToolbar.h"

#include "gui/macros/MacroWidgets.h"
#include "gui/main/PageParts.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <string_view>

namespace qv::gui {
namespace {

struct ToolDesign {
    const char* Name;
    std::string_view Text;
    const char* Glyph;
    TMacroTool Tool;
};

// The order of the entries is the order of the buttons in the row and in FTools.
constexpr std::array<ToolDesign, ActionToolbar::kToolCount> kTools{{
    {"BSBTNInsertAction", "Record After", "record-after", TMacroTool::RecordAfter},
    {"bsbtnDeleteAction", "Delete", "delete", TMacroTool::Delete},
    {"bsbtnMoveUpAction", "Move Up", "move-up", TMacroTool::MoveUp},
    {"bsbtnMoveDownAction", "Move Down", "move-down", TMacroTool::MoveDown},
    {"bsbtnCopyAction", "Copy", "copy", TMacroTool::Copy},
    {"bsbtnCutAction", "Cut", "cut", TMacroTool::Cut},
    {"BSBTNPasteaction", "Paste", "paste", TMacroTool::Paste},
}};

} // namespace

ActionToolbar::ActionToolbar(TMacroManagerRules& ARules, QWidget* AParent)
    : QWidget(AParent), FRules(ARules) {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        const ToolDesign& design = kTools[i];
        auto* tool = new QToolButton(this);
        tool->setObjectName(design.Name);
        tool->setProperty("role", "tool");
        tool->setIcon(QIcon(GlyphPath(design.Glyph)));
        tool->setIconSize(QSize(18, 18));
        tool->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Expanding width lets the buttons share the row's width instead of keeping their text
        // width.
        tool->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        SetEnglishText(tool, design.Text);
        connect(tool, &QToolButton::clicked, this,
                [this, which = design.Tool] { FRules.ToolClick(which); });
        FTools[i] = tool;
        row->addWidget(tool);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeHeading("Label22", "Action Edit Tool:", this));
    layout->addLayout(row);
}

void ActionToolbar::ShowState() {
    // Every button follows the same flag; nothing here enables a single tool on its own.
    for (QToolButton* tool : FTools)
        tool->setEnabled(FRules.Controls().ControlsEnabled);
}

} // namespace qv::gui
