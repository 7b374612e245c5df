/*
 * Draws the main window's controls in every state side by side in one picture. ControlsOf finds
 * one widget of each kind. For each control and each entry of kStates, Applies decides whether
 * that state can be shown, and Grab puts the control into it, grabs it and restores it. Grid then
 * lays the pictures out in labelled rows and columns. SaveControlStates makes the window active
 * first, because focus is drawn only in the active window. It writes nothing if any control is
 * missing.
 */
#include "StateShots.h"

#include "AssignmentShots.h"
#include "gui/assign/AssignmentArea.h"
#include "gui/main/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyleOptionSlider>

#include <array>
#include <iostream>
#include <vector>

namespace qv::shots {
namespace {

// The flags combine. Their order is the order in which kStates fills them by position.
struct ControlState {
    const char* Name;
    bool Hover = false;
    bool Down = false;
    bool Focus = false;
    bool Disabled = false;
    bool Checked = false;
};

// Filled by position: {"pressed", true, true} sets Hover and Down. The order here is the order of
// the grid's columns.
constexpr std::array<ControlState, 7> kStates{{
    {"resting"},
    {"pointer over", true},
    {"pressed", true, true},
    {"focus", false, false, true},
    {"disabled", false, false, false, true},
    {"checked", false, false, false, false, true},
    {"checked, pointer over", true, false, false, false, true},
}};

// Widget is null when the window has no such control; SaveControlStates checks this before any
// grab.
struct Control {
    const char* Label;
    QWidget* Widget;
};

// Checked applies only to checkable buttons, and Down only to buttons. A slider therefore gets an
// empty cell in the pressed column and in both checked columns.
bool Applies(const ControlState& AState, QWidget& AControl) {
    auto* button = qobject_cast<QAbstractButton*>(&AControl);
    if (AState.Checked && !(button && button->isCheckable()))
        return false;
    // Sliders and drop-down lists have no pressed look of their own.
    return button || !AState.Down;
}

// Where the pointer rests over AControl: a slider's handle, else the middle.
QPointF HoverPoint(QWidget& AControl) {
    // The option is filled as the slider fills it when painting, so the style returns the handle's
    // rectangle at its current position.
    if (auto* slider = qobject_cast<QSlider*>(&AControl)) {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        option.subControls = QStyle::SC_All;
        return slider->style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
            .center();
    }
    return QRectF(AControl.rect()).center();
}

// The pointer entering or leaving AControl as the window system reports it.
// A push button takes its pointer-over look from a mouse move inside its hit
// area, the other controls from the hover events.
void Hover(QWidget& AControl, bool AEnter) {
    // Leaving uses (-1, -1), a point outside the control.
    const QPointF at = AEnter ? HoverPoint(AControl) : QPointF(-1, -1);
    const QPointF global = AControl.mapToGlobal(at);
    // The control counts as under the pointer while the events are delivered, then keeps the
    // attribute only on entering, so a leave clears it.
    AControl.setAttribute(Qt::WA_UnderMouse, true);
    QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&AControl, &move);
    for (const QEvent::Type type : AEnter ? std::vector{QEvent::HoverEnter, QEvent::HoverMove}
                                          : std::vector{QEvent::HoverLeave}) {
        // The old position (-1, -1) makes every event come from outside the control.
        QHoverEvent event(type, at, global, QPointF(-1, -1));
        QApplication::sendEvent(&AControl, &event);
    }
    AControl.setAttribute(Qt::WA_UnderMouse, AEnter);
}

// AControl drawn in AState, then put back as it was. Signals are blocked:
// these are looks, not clicks for the window's rules.
QPixmap Grab(QWidget& AControl, const ControlState& AState) {
    // The blocker lets signals through again when it goes out of scope on return.
    const QSignalBlocker blocker(&AControl);
    auto* button = qobject_cast<QAbstractButton*>(&AControl);
    const bool wasChecked = button && button->isChecked();
    // A radio button in an exclusive group could be neither unchecked nor
    // checked alone.
    QButtonGroup* group = button ? button->group() : nullptr;
    // Exclusivity is switched off so that a checked radio button can be unchecked and the rest of
    // its group stays untouched. It is put back at the end.
    const bool wasExclusive = group && group->exclusive();
    if (group)
        group->setExclusive(false);
    const bool wasEnabled = AControl.isEnabled();
    if (button && button->isCheckable())
        button->setChecked(AState.Checked);
    if (button)
        button->setDown(AState.Down);
    AControl.setEnabled(!AState.Disabled);
    if (AState.Hover)
        Hover(AControl, true);
    if (AState.Focus)
        AControl.setFocus(Qt::TabFocusReason);
    // Lets the hover, focus and state changes repaint before the grab.
    Settle();
    const QPixmap picture = AControl.grab();
    // The steps are undone in reverse order, back to the remembered checked, enabled and exclusive
    // values.
    if (AState.Focus)
        AControl.clearFocus();
    if (AState.Hover)
        Hover(AControl, false);
    AControl.setEnabled(wasEnabled);
    if (button) {
        button->setDown(false);
        if (button->isCheckable())
            button->setChecked(wasChecked);
    }
    if (group)
        group->setExclusive(wasExclusive);
    return picture;
}

// An unchecked one, so that the resting column and the checked columns look different.
QRadioButton* UncheckedRadioButton(gui::MainWindow& AWindow) {
    for (QRadioButton* radio : AWindow.findChildren<QRadioButton*>())
        if (!radio->isChecked())
            return radio;
    return nullptr;
}

// The controls shown, one of each kind on the main window's pages.
std::vector<Control> ControlsOf(gui::MainWindow& AWindow) {
    // If the area is missing, its entry is null and is reported as a missing control.
    auto* area = AWindow.findChild<gui::AssignmentArea*>();
    return {
        {"tab", AWindow.findChild<QWidget*>("BtnMainConfig")},
        {"profile", AWindow.findChild<QWidget*>("BtnProfile1")},
        {"bottom bar", AWindow.findChild<QWidget*>("BtnApply")},
        {"minimise", AWindow.findChild<QWidget*>("BTNMIN")},
        {"close", AWindow.findChild<QWidget*>("BtnClose")},
        {"assignment", area ? area->Button(0) : nullptr},
        {"DPI level", AWindow.findChild<QWidget*>("BtnCPI1")},
        {"check box", AWindow.findChild<QWidget*>("CheckCPI1")},
        {"radio button", UncheckedRadioButton(AWindow)},
        {"language", AWindow.findChild<QComboBox*>("PopBoxLanguage")},
        {"slider", AWindow.findChild<QSlider*>()},
    };
}

// One row of pictures per control, one column per state, with their names.
QPixmap Grid(const std::vector<Control>& AControls,
             const std::vector<std::vector<QPixmap>>& APictures) {
    constexpr int kLabelWidth = 110;
    constexpr int kHeaderHeight = 28;
    constexpr int kGap = 10;
    constexpr int kMinimumColumn = 90;
    // Each column starts 90 wide and grows to its widest picture; each row grows to its tallest.
    // An empty picture is 0 by 0 and widens nothing.
    std::array<int, kStates.size()> widths{};
    widths.fill(kMinimumColumn);
    std::vector<int> heights(AControls.size(), 0);
    for (std::size_t row = 0; row < AControls.size(); ++row)
        for (std::size_t state = 0; state < kStates.size(); ++state) {
            widths[state] = std::max(widths[state], APictures[row][state].width());
            heights[row] = std::max(heights[row], APictures[row][state].height());
        }
    // With all seven columns at 90: 110 + 7 × (90 + 10) = 810 pixels wide.
    int width = kLabelWidth;
    for (const int column : widths)
        width += column + kGap;
    int height = kHeaderHeight;
    for (const int row : heights)
        height += row + kGap;

    QPixmap grid(width, height);
    // The pages' own background, so that see-through controls look as placed.
    grid.fill(QColor(0x14, 0x14, 0x17));
    QPainter painter(&grid);
    painter.setPen(QColor(0xD8, 0xD8, 0xDC));
    int x = kLabelWidth;
    for (std::size_t state = 0; state < kStates.size(); ++state) {
        painter.drawText(QRect(x, 0, widths[state], kHeaderHeight),
                         Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromLatin1(kStates[state].Name));
        x += widths[state] + kGap;
    }
    int y = kHeaderHeight;
    for (std::size_t row = 0; row < AControls.size(); ++row) {
        painter.drawText(QRect(6, y, kLabelWidth - 6, heights[row]), Qt::AlignVCenter,
                         QString::fromLatin1(AControls[row].Label));
        x = kLabelWidth;
        for (std::size_t state = 0; state < kStates.size(); ++state) {
            const QPixmap& picture = APictures[row][state];
            // Centred in its cell: a 120-wide column holding an 80-wide picture puts it 20 pixels
            // in. An empty picture draws nothing.
            painter.drawPixmap(x + (widths[state] - picture.width()) / 2,
                               y + (heights[row] - picture.height()) / 2, picture);
            x += widths[state] + kGap;
        }
        y += heights[row] + kGap;
    }
    return grid;
}

} // namespace

bool SaveControlStates(gui::MainWindow& AWindow, const QString& AFile) {
    // Focus shows only in the active window.
    AWindow.activateWindow();
    QApplication::setActiveWindow(&AWindow);
    const std::vector<Control> controls = ControlsOf(AWindow);
    std::vector<std::vector<QPixmap>> pictures;
    for (const Control& control : controls) {
        // Stops at the first missing control, before any grab, and writes no file.
        if (!control.Widget) {
            std::cerr << "quorvane-screenshots: the main window has no " << control.Label
                      << " control\n";
            return false;
        }
        std::vector<QPixmap>& row = pictures.emplace_back();
        for (const ControlState& state : kStates)
            row.push_back(Applies(state, *control.Widget) ? Grab(*control.Widget, state)
                                                          : QPixmap());
    }
    return Save(Grid(controls, pictures), AFile);
}

} // namespace qv::shots
