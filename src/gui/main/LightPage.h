// Page 2, "LIGHT": the colour swatches, the custom colour, brightness and
// breathing speed, with the mouse lit in the chosen colour as preview.
#pragma once

#include "ui/MainWindowRules.h"

#include <QFrame>

class QButtonGroup;
class QPushButton;
class QSpinBox;

namespace qv::gui {

class MouseDrawing;

class LightPage final : public QFrame {
    Q_OBJECT
public:
    LightPage(TMainWindowRules& ARules, QWidget* AParent = nullptr);
    void ShowState();

private:
    QWidget* MakeSwatches();
    QWidget* MakeRadios(const char* AHeadingName, std::string_view AHeading,
                        const std::array<const char*, 4>& ANames,
                        const std::array<std::string_view, 4>& ATexts, QButtonGroup*& AGroup);
    void PickCustomColour();

    TMainWindowRules& FRules;
    MouseDrawing* FPreview;
    QPushButton* ComboColorSelect;
    QButtonGroup* RadioLight;
    QButtonGroup* RadioSpeed;
    QSpinBox* SpinBox1;
};

} // namespace qv::gui
