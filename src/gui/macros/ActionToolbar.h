// The action edit toolbar of the macro manager: "Record After", "Delete",
// "Move Up", "Move Down", "Copy", "Cut" and "Paste", each with its glyph.
#pragma once

#include "ui/MacroManagerRules.h"

#include <QWidget>

#include <array>

class QToolButton;

namespace qv::gui {

class ActionToolbar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kToolCount = 7;

    ActionToolbar(TMacroManagerRules& ARules, QWidget* AParent);

    void ShowState();

private:
    TMacroManagerRules& FRules;
    std::array<QToolButton*, kToolCount> FTools{};
};

} // namespace qv::gui
