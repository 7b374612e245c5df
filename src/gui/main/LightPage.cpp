/*
 * Builds the LIGHT page and keeps it in step with the performance controls held by the rules. The
 * constructor lays out the swatches, a custom-colour button, the brightness and breathing radio
 * groups, a hidden lift-off spin box and the mouse preview. Each control's signal is forwarded
 * through FRules.PageEvent to a TPerformancePage handler. ShowState works the other way, copying
 * the current controls back onto the radios, the picker button's colour, the preview and the spin
 * box.
 */
#include "gui/main/LightPage.h"

#include "gui/bridge/Text.h"
#include "gui/main/PageParts.h"
#include "gui/skin/MouseDrawing.h"
#include "ui/LightSwatches.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qv::gui {
namespace {

// Keeps only the low 24 bits and writes them as six zero-padded hex digits: 0xFF0000FF gives
// "background-color: #0000ff;".
QString ColourSheet(std::uint32_t ARgb) {
    return QStringLiteral("background-color: #%1;").arg(ARgb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

} // namespace

LightPage::LightPage(TMainWindowRules& ARules, QWidget* AParent) : QFrame(AParent), FRules(ARules) {
    setObjectName("Layout4");
    setProperty("role", "page");

    auto* controls = new QVBoxLayout;
    controls->setSpacing(8);
    controls->addWidget(MakeLabel("TextLightColor", "LIGHT COLOR", "heading", this));
    controls->addWidget(MakeSwatches());
    controls->addSpacing(6);
    controls->addWidget(MakeLabel("TextCustomColor", "CUSTOM LIGHT COLOR", "heading", this));
    ComboColorSelect = new QPushButton(this);
    ComboColorSelect->setObjectName("ComboColorSelect");
    ComboColorSelect->setProperty("role", "colourPicker");
    ComboColorSelect->setFixedSize(160, 28);
    connect(ComboColorSelect, &QPushButton::clicked, this, [this] { PickCustomColour(); });
    controls->addWidget(ComboColorSelect);
    controls->addSpacing(6);
    controls->addWidget(
        MakeRadios("TextBrightness", "BRIGHTNESS LEVEL",
                   {"RadioLevelClose", "RadioLevelLow", "RadioLevelMid", "RadioLevelHigh"},
                   {"CLOSE", "LOW", "MIDDLE", "HIGH"}, RadioLight));
    controls->addWidget(MakeRadios("TextBreathing", "BREATHING SPEED",
                                   {"RadioSPClose", "RadioSPLow", "RadioSPMid", "RadioSPHigh"},
                                   {" CLOSE", " LOW", " MIDDLE", " HIGH"}, RadioSpeed));
    controls->addStretch();
    // The tag is the radio's id in its group, 0 to 3 in the order passed to MakeRadios, so CLOSE
    // is 0 and HIGH is 3.
    connect(RadioLight, &QButtonGroup::idClicked, this, [this](int tag) {
        FRules.PageEvent([&](TPerformancePage& page) { page.BrightnessPicked(tag); });
    });
    connect(RadioSpeed, &QButtonGroup::idClicked, this, [this](int tag) {
        FRules.PageEvent([&](TPerformancePage& page) { page.BreathingPicked(tag); });
    });

    // The lift-off box is part of the page but not shown.
    SpinBox1 = new QSpinBox(this);
    SpinBox1->setObjectName("SpinBox1");
    SpinBox1->setRange(0, kLiftOffMax);
    SpinBox1->setReadOnly(true);
    SpinBox1->hide();
    // Read-only and hidden, the box is not changed by the user; any value that reaches it is
    // forwarded as LiftOffChanged.
    connect(SpinBox1, &QSpinBox::valueChanged, this, [this](int value) {
        FRules.PageEvent([&](TPerformancePage& page) { page.LiftOffChanged(value); });
    });

    FPreview = new MouseDrawing(this);
    FPreview->setObjectName("logopath");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(32, 16, 32, 16);
    // The controls take three shares of the width and the preview two, with 24 pixels between
    // them.
    layout->addLayout(controls, 3);
    layout->addSpacing(24);
    layout->addWidget(FPreview, 2);
}

QWidget* LightPage::MakeSwatches() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    const auto swatches = LightSwatches();
    int column = 0;
    int lastRow = 0;
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        const TLightSwatch& swatch = swatches[i];
        // The column restarts at 0 whenever a swatch's row differs from the one before it, so a
        // row's swatches fill left to right in list order: rows 0, 0, 1 give cells (0,0), (0,1)
        // and (1,0).
        column = swatch.Row == lastRow ? column : 0;
        lastRow = swatch.Row;
        auto* button = new QPushButton(box);
        button->setObjectName(
            QString::fromUtf8(swatch.Name.data(), static_cast<int>(swatch.Name.size())));
        button->setProperty("role", "swatch");
        button->setFixedSize(34, 22);
        button->setStyleSheet(ColourSheet(swatch.Colour));
        button->setCursor(Qt::PointingHandCursor);
        grid->addWidget(button, swatch.Row, column++);
        // The handler gets the swatch's index in the LightSwatches list, not its row or column; i
        // is captured by value because the loop variable keeps changing.
        connect(button, &QPushButton::clicked, this, [this, i] {
            FRules.PageEvent(
                [&](TPerformancePage& page) { page.SwatchClicked(static_cast<int>(i)); });
        });
    }
    // Column 7 takes all spare width, so the swatch columns before it keep their fixed widths,
    // packed at the left.
    grid->setColumnStretch(7, 1);
    return box;
}

QWidget* LightPage::MakeRadios(const char* AHeadingName, std::string_view AHeading,
                               const std::array<const char*, 4>& ANames,
                               const std::array<std::string_view, 4>& ATexts,
                               QButtonGroup*& AGroup) {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeLabel(AHeadingName, AHeading, "heading", box));
    // MakeRadioRow creates the group and hands it back through AGroup, so RadioLight and
    // RadioSpeed are set by the time the constructor connects them; the stretch keeps the radios
    // at the left.
    QHBoxLayout* row = MakeRadioRow(ANames, ATexts, box, AGroup);
    row->addStretch();
    layout->addLayout(row);
    return box;
}

void LightPage::PickCustomColour() {
    // The dialog opens on the stored picker colour.
    const QColor start = QColor::fromRgb(FRules.Performance().Controls().PickerColour);
    QColor chosen;
    {
        // The modal scope lasts only while the dialog is open and ends before any page event is
        // sent.
        const TModalScope open(FRules.ModalWindows());
        chosen = QColorDialog::getColor(start, this, Tr("CUSTOM LIGHT COLOR"));
    }
    // A cancelled dialog gives an invalid colour and nothing is sent; otherwise the alpha byte of
    // rgb() is masked off, leaving 0xRRGGBB.
    if (chosen.isValid())
        FRules.PageEvent(
            [&](TPerformancePage& page) { page.CustomColourPicked(chosen.rgb() & 0xFFFFFF); });
}

void LightPage::ShowState() {
    const TPerformanceControls& c = FRules.Performance().Controls();
    for (auto [group, tag] :
         {std::pair{RadioLight, c.BrightnessRadio}, std::pair{RadioSpeed, c.BreathingRadio}}) {
        // A stored tag that has a radio checks it, and the group's exclusivity unchecks the rest.
        if (QAbstractButton* radio = group->button(tag)) {
            ShowValue(radio, &QAbstractButton::setChecked, true);
        } else if (QAbstractButton* checked = group->checkedButton()) {
            // No radio of the stored value: none is shown selected.
            group->setExclusive(false);
            ShowValue(checked, &QAbstractButton::setChecked, false);
            group->setExclusive(true);
        }
    }
    ComboColorSelect->setStyleSheet(ColourSheet(c.PickerColour));
    const QColor colour = QColor::fromRgb(c.PreviewColour);
    FPreview->setLightColour(colour);
    // PreviewFilled decides whether the preview is also filled with its light colour or has its
    // fill cleared.
    if (c.PreviewFilled)
        FPreview->setFillColour(colour);
    else
        FPreview->clearFill();
    ShowValue(SpinBox1, &QSpinBox::setValue, c.LiftOff);
}

} // namespace qv::gui
