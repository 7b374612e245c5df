/*
 * Builds the options block of the macro manager: two delay toggles, the fixed-delay box, the loop
 * toggle and the loop-count box. Each change is forwarded to the matching TMacroManagerRules
 * handler. ShowState redraws all five values and their enabled states from the rules' Controls
 * through ShowValue.
 */
#include "gui/macros/MacroOptionsPanel.h"

#include "gui/macros/MacroWidgets.h"
#include "gui/main/PageParts.h"
#include "ui/MacroManagerRules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qv::gui {
namespace {
// Minimum width of grid column 0, which stays empty in the rows of the number boxes, so the boxes
// start one column in.
constexpr int kIndent = 16; // the number boxes line up with the options' texts
}

MacroOptionsPanel::MacroOptionsPanel(TMacroManagerRules& ARules, QWidget* AParent)
    : QWidget(AParent), FRules(ARules) {
    BtnAutoDelay = MakeToggle("BtnAutoDelay", "Record delays between action", this);
    BtnCustomDelay = MakeToggle("BtnCustomDelay", "Insert default delay", this);
    // The delay box allows kMinMacroDelay to kMaxMacroDelay, and the loop box 0 to kMaxLoopCount.
    NumBoxDelay = MakeNumberBox("NumBoxDelay", kMinMacroDelay, kMaxMacroDelay, this);
    BtnMacroLoop = MakeToggle("BtnMacroLoop", "Number of loops(1-255)", this);
    BoxMacroLoop = MakeNumberBox("BoxMacroLoop", 0, kMaxLoopCount, this);
    NumBoxDelay->setFixedWidth(90);
    BoxMacroLoop->setFixedWidth(90);

    connect(BtnAutoDelay, &QCheckBox::toggled, this,
            [this](bool APressed) { FRules.AutoDelayToggled(APressed); });
    connect(BtnCustomDelay, &QCheckBox::toggled, this,
            [this](bool APressed) { FRules.CustomDelayToggled(APressed); });
    // Keyboard tracking is off, so this fires on arrow steps or when typing is finished, not on
    // each digit.
    connect(NumBoxDelay, &QSpinBox::valueChanged, this,
            [this](int AValue) { FRules.FixedDelayChanged(AValue); });
    connect(BtnMacroLoop, &QCheckBox::toggled, this,
            [this](bool APressed) { FRules.LoopToggled(APressed); });
    connect(BoxMacroLoop, &QSpinBox::valueChanged, this,
            [this](int AValue) { FRules.LoopValueChanged(AValue); });

    // Each number box sits under its option, so that the longer translations
    // keep to the column.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(4, 2, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    grid->setColumnMinimumWidth(0, kIndent);
    // Column 3 takes the spare width, so the box and the "ms" label keep their natural sizes while
    // the toggles span all four columns.
    grid->setColumnStretch(3, 1);
    grid->addWidget(BtnAutoDelay, 0, 0, 1, 4);
    grid->addWidget(BtnCustomDelay, 1, 0, 1, 4);
    grid->addWidget(NumBoxDelay, 2, 1);
    grid->addWidget(MakeLabel("Label19", "ms", "", this), 2, 2);
    grid->addWidget(BtnMacroLoop, 3, 0, 1, 4);
    grid->addWidget(BoxMacroLoop, 4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeHeading("Label16", "Option:", this));
    layout->addLayout(grid);
}

void MacroOptionsPanel::ShowState() {
    const TMacroManagerControls& c = FRules.Controls();
    ShowValue(BtnAutoDelay, &QCheckBox::setChecked, c.AutoDelay);
    ShowValue(BtnCustomDelay, &QCheckBox::setChecked, c.CustomDelay);
    ShowValue(NumBoxDelay, &QSpinBox::setValue, c.FixedDelay);
    ShowValue(BtnMacroLoop, &QCheckBox::setChecked, c.Loop);
    ShowValue(BoxMacroLoop, &QSpinBox::setValue, c.LoopValue);
    BtnAutoDelay->setEnabled(c.ControlsEnabled);
    BtnCustomDelay->setEnabled(c.ControlsEnabled);
    // Each number box needs its own enable flag as well as ControlsEnabled.
    NumBoxDelay->setEnabled(c.FixedDelayEnabled && c.ControlsEnabled);
    BtnMacroLoop->setEnabled(c.ControlsEnabled);
    BoxMacroLoop->setEnabled(c.LoopEnabled && c.ControlsEnabled);
}

} // namespace qv::gui
