/*
 * Builds the MAIN page: the button-assignment area on the left and, on the right, four pointer
 * tracks and the polling-rate radios. Moving a track or picking a rate is forwarded through
 * FRules.PageEvent to a TPerformancePage handler. ShowState reads the performance controls back
 * into the sliders, their value texts, the checked rate and the assignment area, whose drawing
 * takes the preview light colour.
 */
#include "gui/main/MainPage.h"

#include "gui/assign/AssignmentArea.h"
#include "gui/main/PageParts.h"
#include "gui/skin/MouseDrawing.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace qv::gui {
namespace {

// The index of each name is its radio's id, so 125Hz is tag 0 and 1000Hz is tag 3.
constexpr std::array<const char*, 4> kRadioNames{"Radio125", "Radio250", "Radio500", "Radio1000"};
constexpr std::array<std::string_view, 4> kRadioTexts{"125Hz", "250Hz", "500Hz", "1000Hz"};

} // namespace

MainPage::MainPage(TMainWindowRules& ARules, QWidget* AParent) : QFrame(AParent), FRules(ARules) {
    setObjectName("Layout1");
    setProperty("role", "page");

    FAssignmentArea = new AssignmentArea(FRules, this);

    auto* settings = new QWidget(this);
    settings->setObjectName("PointerSettings");
    auto* grid = new QGridLayout(settings);
    grid->setVerticalSpacing(6);
    // The tracks take their ranges from the rules' tracks.
    const TPerformanceControls& c = FRules.Performance().Controls();
    // Each track takes two grid rows, its heading and then the slider with its value, so the
    // tracks start at rows 0, 2, 4 and 6; the polling rate follows at rows 8 and 9, and row 10
    // takes the spare height.
    TrackPointSpeed = AddTrack(grid, 0, "TextPointSpeed", "Mouse Point Speed", "TrackPointSpeed",
                               TPointerTrack::PointSpeed, c.PointSpeed);
    TrackAccele = AddTrack(grid, 2, "TextAcceleration", "Acceleration", "TrackAccele",
                           TPointerTrack::Acceleration, c.Acceleration);
    TrackScrollSpeed = AddTrack(grid, 4, "TextScrollSpeed", "Mouse Scroll Speed",
                                "TrackScrollSpeed", TPointerTrack::ScrollSpeed, c.ScrollSpeed);
    TrackMouseDBClick = AddTrack(grid, 6, "TextDBSpeed", "Mouse Double Click Speed",
                                 "TrackMouseDBClick", TPointerTrack::DoubleClick, c.DoubleClick);

    grid->addWidget(MakeLabel("TextPollingRate", "POLLING RATE", "heading", settings), 8, 0, 1, 2);
    QHBoxLayout* radios = MakeRadioRow(kRadioNames, kRadioTexts, settings, RadioPolling);
    grid->addLayout(radios, 9, 0, 1, 2);
    grid->setRowStretch(10, 1);
    connect(RadioPolling, &QButtonGroup::idClicked, this, [this](int tag) {
        FRules.PageEvent([&](TPerformancePage& page) { page.ReportRatePicked(tag); });
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 24, 16);
    // The mouse with its buttons takes the larger share.
    layout->addWidget(FAssignmentArea, 3);
    layout->addSpacing(16);
    layout->addWidget(settings, 2);
}

QSlider* MainPage::AddTrack(QGridLayout* AGrid, int ARow, const char* ALabelName,
                            std::string_view AText, const char* ATrackName, TPointerTrack ATrack,
                            const TTrackBar& ARange) {
    QWidget* parent = AGrid->parentWidget();
    AGrid->addWidget(MakeLabel(ALabelName, AText, "heading", parent), ARow, 0, 1, 2);
    // The range is the TTrackBar's Min and Max cast to int, moved one unit per step.
    QSlider* track = MakeTrack(ATrackName, static_cast<int>(ARange.Min),
                               static_cast<int>(ARange.Max), 1, parent);
    auto* value = new QLabel(parent);
    value->setProperty("role", "value");
    value->setMinimumWidth(56);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The value label is stored at the track's TPointerTrack index, which ShowState uses to find
    // the double-click text.
    FValues[static_cast<std::size_t>(ATrack)] = value;
    AGrid->addWidget(track, ARow + 1, 0);
    AGrid->addWidget(value, ARow + 1, 1);
    // ATrack is captured so one kind of handler can report which track moved, along with the
    // slider's position.
    connect(track, &QSlider::valueChanged, this, [this, ATrack](int position) {
        FRules.PageEvent([&](TPerformancePage& page) { page.PointerTrackMoved(ATrack, position); });
    });
    return track;
}

void MainPage::ShowState() {
    const TPerformanceControls& c = FRules.Performance().Controls();
    const std::array<std::pair<QSlider*, int>, 4> tracks{
        std::pair{TrackPointSpeed, c.PointSpeed.Position()},
        std::pair{TrackAccele, c.Acceleration.Position()},
        std::pair{TrackScrollSpeed, c.ScrollSpeed.Position()},
        std::pair{TrackMouseDBClick, c.DoubleClick.Position()}};
    // Each slider gets its position, and its value label shows that same position as a plain
    // number.
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        ShowValue(tracks[i].first, &QSlider::setValue, tracks[i].second);
        FValues[i]->setText(QString::number(tracks[i].second));
    }
    // Beside the double-click track: the time it sets.
    FValues[static_cast<std::size_t>(TPointerTrack::DoubleClick)]->setText(
        QStringLiteral("%1 ms").arg(DoubleClickTimeOf(c.DoubleClick)));
    // A ReportRadio with no matching id leaves the radios as they were.
    if (QAbstractButton* radio = RadioPolling->button(c.ReportRadio))
        ShowValue(radio, &QAbstractButton::setChecked, true);
    FAssignmentArea->Drawing().setLightColour(QColor::fromRgb(c.PreviewColour));
    // The drawing takes the preview colour before the assignment area runs its own ShowState.
    FAssignmentArea->ShowState();
}

} // namespace qv::gui
