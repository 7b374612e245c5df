/*
 * Builds the DPI page as kCPIRowCount rows, each with a checkable level button, a Link XY box, and
 * X and Y sliders with number labels. The widgets are kept in CPIRowControls by level. Every user
 * change is wrapped in FRules.PageEvent with a lambda that calls the matching TPerformancePage
 * method with the level, and the axis for sliders. ShowState reads Performance().Controls() and
 * writes each row's checked state, style, link, positions, value texts and enabled state.
 */
#include "gui/main/DpiPage.h"

#include "gui/main/PageParts.h"
#include "gui/skin/Skin.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace qv::gui {
namespace {

// Object names show the level one-based: Numbered("TrackCPI", 0, "X") gives "TrackCPI1X".
QByteArray Numbered(const char* APrefix, int ALevel, const char* ASuffix = "") {
    return QByteArray(APrefix) + QByteArray::number(ALevel + 1) + ASuffix;
}

// Captions by level index: level 0 shows "DPI1".
constexpr std::array<std::string_view, kCPIRowCount> kLevelTexts{"DPI1", "DPI2", "DPI3", "DPI4"};

} // namespace

DpiPage::DpiPage(TMainWindowRules& ARules, QWidget* AParent) : QFrame(AParent), FRules(ARules) {
    setObjectName("Layout2");
    setProperty("role", "page");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 20, 32, 20);
    layout->setSpacing(12);
    for (int level = 0; level < kCPIRowCount; ++level)
        layout->addWidget(MakeRow(level));
    layout->addStretch();
}

QWidget* DpiPage::MakeRow(int ALevel) {
    auto* frame = new QWidget(this);
    frame->setObjectName(Numbered("CPIRow", ALevel));
    frame->setProperty("role", "dpiRow");
    // This Row is filled in as its widgets are made, so ALevel must be below kCPIRowCount.
    Row& row = CPIRowControls[static_cast<std::size_t>(ALevel)];

    row.Level = new QPushButton(frame);
    row.Level->setObjectName(Numbered("BtnCPI", ALevel));
    row.Level->setProperty("role", "dpiLevel");
    row.Level->setCheckable(true);
    row.Level->setMinimumWidth(96);
    SetEnglishText(row.Level, kLevelTexts[static_cast<std::size_t>(ALevel)]);
    row.Link = new QCheckBox(frame);
    row.Link->setObjectName(Numbered("CheckCPI", ALevel));
    SetEnglishText(row.Link, "Link XY");

    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(12, 8, 12, 8);
    // Level and Link span both grid rows. Row 0 holds the X axis and row 1 the Y axis, in columns
    // 2 to 4.
    grid->addWidget(row.Level, 0, 0, 2, 1);
    grid->addWidget(row.Link, 0, 1, 2, 1);
    // Pairs of pointers to the Row's fields, so the loop stores each slider and label in the right
    // axis slot.
    const std::array<std::pair<QSlider**, QLabel**>, 2> axes{std::pair{&row.X, &row.XNum},
                                                             std::pair{&row.Y, &row.YNum}};
    for (int axis = 0; axis < 2; ++axis) {
        const char* letter = axis == 0 ? "X" : "Y";
        grid->addWidget(MakeLabel(Numbered("TextCPI", ALevel, letter),
                                  axis == 0 ? "X-AXIS" : "Y-AXIS", "caption", frame),
                        axis, 2);
        QSlider* track = MakeTrack(Numbered("TrackCPI", ALevel, letter), static_cast<int>(kCPIMin),
                                   static_cast<int>(kCPIMax), static_cast<int>(kCPIStep), frame);
        auto* number = new QLabel(frame);
        number->setObjectName(Numbered("TxtCPI", ALevel, axis == 0 ? "XNum" : "YNum"));
        number->setProperty("role", "value");
        number->setMinimumWidth(48);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(track, axis, 3);
        grid->addWidget(number, axis, 4);
        *axes[static_cast<std::size_t>(axis)].first = track;
        *axes[static_cast<std::size_t>(axis)].second = number;
        const TCPIAxis which = axis == 0 ? TCPIAxis::X : TCPIAxis::Y;
        // ALevel and the axis are captured by value, so each slider reports its own level and
        // axis.
        connect(track, &QSlider::valueChanged, this, [this, ALevel, which](int value) {
            FRules.PageEvent(
                [&](TPerformancePage& page) { page.CPITrackMoved(ALevel, which, value); });
        });
    }
    grid->setColumnStretch(3, 1);
    connect(row.Level, &QPushButton::clicked, this, [this, ALevel] {
        FRules.PageEvent([&](TPerformancePage& page) { page.CPILevelClicked(ALevel); });
    });
    connect(row.Link, &QCheckBox::toggled, this, [this, ALevel](bool ticked) {
        FRules.PageEvent([&](TPerformancePage& page) { page.LinkToggled(ALevel, ticked); });
    });
    return frame;
}

void DpiPage::ShowState() {
    const TPerformanceControls& c = FRules.Performance().Controls();
    for (std::size_t i = 0; i < CPIRowControls.size(); ++i) {
        const TCPIRowControls& state = c.CPIRows[i];
        Row& row = CPIRowControls[i];
        ShowValue(row.Level, &QPushButton::setChecked, state.LevelPressed);
        const QString style =
            QString::fromUtf8(state.Style().data(), static_cast<int>(state.Style().size()));
        // The style property is written only when it differs, so an unchanged level is left alone
        // on each refresh.
        if (row.Level->property("levelStyle").toString() != style)
            SetSkinProperty(*row.Level, "levelStyle", style);
        ShowValue(row.Link, &QCheckBox::setChecked, state.Linked);
        ShowValue(row.X, &QSlider::setValue, state.X.Position());
        ShowValue(row.Y, &QSlider::setValue, state.Y.Position());
        row.XNum->setText(QString::number(state.XText));
        row.YNum->setText(QString::number(state.YText));
        // The level button is not in this list, so it stays enabled whatever ControlsEnabled says.
        for (QWidget* control : {static_cast<QWidget*>(row.Link), static_cast<QWidget*>(row.X),
                                 static_cast<QWidget*>(row.Y), static_cast<QWidget*>(row.XNum),
                                 static_cast<QWidget*>(row.YNum)})
            control->setEnabled(state.ControlsEnabled);
    }
}

} // namespace qv::gui
