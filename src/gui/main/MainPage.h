// Page 0, "MAIN": the mouse (where the buttons are assigned) on the left,
// and the desktop's pointer settings and the report rate on the right.
#pragma once

#include "ui/MainWindowRules.h"

#include <QFrame>

#include <array>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QSlider;

namespace qv::gui {

class AssignmentArea;

class MainPage final : public QFrame {
    Q_OBJECT
public:
    MainPage(TMainWindowRules& ARules, QWidget* AParent = nullptr);
    void ShowState();
    AssignmentArea& Assignment() { return *FAssignmentArea; }

private:
    QSlider* AddTrack(QGridLayout* AGrid, int ARow, const char* ALabelName, std::string_view AText,
                      const char* ATrackName, TPointerTrack ATrack, const TTrackBar& ARange);

    TMainWindowRules& FRules;
    AssignmentArea* FAssignmentArea;
    QSlider* TrackPointSpeed;
    QSlider* TrackAccele;
    QSlider* TrackScrollSpeed;
    QSlider* TrackMouseDBClick;
    QButtonGroup* RadioPolling;
    // The value texts, in the order of TPointerTrack.
    std::array<QLabel*, 4> FValues{};
};

} // namespace qv::gui
