// Page 1, "DPI": four CPI levels, each with its on/off button, "Link XY"
// and X and Y tracks with their values.
#pragma once

#include "ui/MainWindowRules.h"

#include <QFrame>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace qv::gui {

class DpiPage final : public QFrame {
    Q_OBJECT
public:
    DpiPage(TMainWindowRules& ARules, QWidget* AParent = nullptr);
    void ShowState();

private:
    struct Row {
        QPushButton* Level = nullptr;
        QCheckBox* Link = nullptr;
        QSlider* X = nullptr;
        QSlider* Y = nullptr;
        QLabel* XNum = nullptr;
        QLabel* YNum = nullptr;
    };
    QWidget* MakeRow(int ALevel);

    TMainWindowRules& FRules;
    std::array<Row, kCPIRowCount> CPIRowControls;
};

} // namespace qv::gui
