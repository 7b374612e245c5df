// The options of the macro manager: "Record delays between action", "Insert
// default delay" with its fixed delay in ms, and "Number of loops(1-255)"
// with the loop box.
#pragma once

#include <QWidget>

class QCheckBox;
class QSpinBox;

namespace qv {
class TMacroManagerRules;
}

namespace qv::gui {

class MacroOptionsPanel final : public QWidget {
    Q_OBJECT
public:
    MacroOptionsPanel(TMacroManagerRules& ARules, QWidget* AParent);

    void ShowState();

private:
    TMacroManagerRules& FRules;
    QCheckBox* BtnAutoDelay = nullptr;
    QCheckBox* BtnCustomDelay = nullptr;
    QSpinBox* NumBoxDelay = nullptr;
    QCheckBox* BtnMacroLoop = nullptr;
    QSpinBox* BoxMacroLoop = nullptr;
};

} // namespace qv::gui
