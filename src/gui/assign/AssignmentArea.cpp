#include "gui/assign/AssignmentArea.h"

#include "gui/bridge/Text.h"
#include "gui/menu/FunctionMenuView.h"
#include "gui/skin/MouseDrawing.h"
#include "gui/skin/Skin.h"

#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace qv::gui {
namespace {

constexpr std::array<const char*, kAssignButtonCount> kNames{
    "BtnSet1", "BtnSet2", "BtnSet3", "BtnSet4", "BtnSet5",
    "BtnSet6", "BtnSet7", "BtnSet8", "Btnset9"};
// Columns by physical button, from the front of the mouse to the back: the
// left side with the two buttons beside the left button and the thumb
// buttons; the right side with the wheel, the right button and DPI.
constexpr std::array<int, 6> kLeftColumn{6, 0, 7, 3, 4, 5};
constexpr std::array<int, 3> kRightColumn{2, 1, 8};
constexpr int kButtonWidth = 124;
constexpr int kButtonHeight = 28;
constexpr int kButtonSpacing = 8;
constexpr int kColumnGap = 4;
constexpr int kCaptionRoom = 10; // the skin's padding and border

bool OnLeft(int ATag) {
    return std::find(kLeftColumn.begin(), kLeftColumn.end(), ATag) != kLeftColumn.end();
}

} // namespace

AssignmentArea::AssignmentArea(TMainWindowRules& ARules, QWidget* AParent)
    : QWidget(AParent), FRules(ARules) {
    setObjectName("AssignmentArea");
    FDrawing = new MouseDrawing(this);
    FDrawing->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int tag = 0; tag < kAssignButtonCount; ++tag) {
        auto* button = new QPushButton(this);
        button->setObjectName(kNames[static_cast<std::size_t>(tag)]);
        button->setProperty("role", "assign");
        button->setProperty("Tag", tag);
        button->setFixedSize(kButtonWidth, kButtonHeight);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, tag] {
            FMenu->SetOpeningPoint(QCursor::pos());
            FRules.Assignment().BtnSet1Click(tag);
        });
        FButtons[static_cast<std::size_t>(tag)] = button;
    }
    FMenu = new FunctionMenuView(FRules.Assignment().Menu(), this);
    setMinimumSize(2 * kButtonWidth + 160, 6 * (kButtonHeight + kButtonSpacing));
}

bool AssignmentArea::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // The hint is made when the pointer enters, from the button's function then.
    if (AEvent->type() == QEvent::Enter || AEvent->type() == QEvent::Leave)
        update(); // the leader line of the button under the pointer is lit
    if (AEvent->type() == QEvent::Enter) {
        if (auto* button = qobject_cast<QPushButton*>(AWatched)) {
            const int tag = button->property("Tag").toInt();
            FRules.Assignment().BtnSet1MouseEnter(tag);
            button->setToolTip(Q(FRules.Assignment().Controls().Hints[static_cast<std::size_t>(tag)]));
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void AssignmentArea::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    // The drawing reaches under the columns: its design box has room around the body.
    const int side = kButtonWidth + kColumnGap - 52;
    FDrawing->setGeometry(side, 0, std::max(0, width() - 2 * side), height());
    PlaceButtons();
}

void AssignmentArea::PlaceButtons() {
    // Each button sits level with its physical button where there is room,
    // pushed down past the one above it, and up again from the bottom edge.
    const auto place = [this](auto column, int x) {
        const int pitch = kButtonHeight + kButtonSpacing;
        std::vector<int> tops;
        int next = 0;
        for (const int tag : column) {
            const int wanted = static_cast<int>(FDrawing->geometry().top() +
                                                FDrawing->buttonAnchor(tag).y()) -
                               kButtonHeight / 2;
            tops.push_back(std::max(wanted, next));
            next = tops.back() + pitch;
        }
        int limit = height() - kButtonHeight;
        for (std::size_t i = tops.size(); i-- > 0;) {
            tops[i] = std::max(0, std::min(tops[i], limit));
            limit = tops[i] - pitch;
        }
        for (std::size_t i = 0; i < tops.size(); ++i)
            FButtons[static_cast<std::size_t>(column[i])]->move(x, tops[i]);
    };
    place(kLeftColumn, 0);
    place(kRightColumn, width() - kButtonWidth);
    update();
}

QPointF AssignmentArea::LineStart(int ATag) const {
    const QRect box = Button(ATag)->geometry();
    return OnLeft(ATag) ? QPointF(box.right() + 1, box.center().y() + 0.5)
                        : QPointF(box.left(), box.center().y() + 0.5);
}

void AssignmentArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF origin = FDrawing->geometry().topLeft();
    for (int tag = 0; tag < kAssignButtonCount; ++tag) {
        const QPointF start = LineStart(tag);
        const QPointF anchor = origin + FDrawing->buttonAnchor(tag);
        // Out level from the button, then straight to the physical button.
        const double run = OnLeft(tag) ? 14 : -14;
        const QPointF bend(start.x() + run, start.y());
        const bool hovered = Button(tag)->underMouse();
        painter.setPen(QPen(hovered ? QColor(0xF7, 0x17, 0x03) : QColor(0x8E, 0x8E, 0x96, 170), 1.2));
        painter.drawPolyline(QVector<QPointF>{start, bend, anchor});
        painter.setBrush(hovered ? QColor(0xF7, 0x17, 0x03) : QColor(0xD0, 0xD0, 0xD6));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(anchor, 2.6, 2.6);
    }
}

void AssignmentArea::ShowState() {
    const TAssignmentControls& c = FRules.Assignment().Controls();
    const std::optional<int>& points = FRules.Controls().AssignmentFontSize;
    for (int tag = 0; tag < kAssignButtonCount; ++tag) {
        QPushButton* button = Button(tag);
        if (points && button->property("fontPoints").toString() != QString::number(*points))
            SetSkinProperty(*button, "fontPoints", QString::number(*points));
        // A caption wider than the button ends in "...", as the longer
        // translations would otherwise lose both ends.
        const QString caption = button->fontMetrics().elidedText(
            Q(c.Captions[static_cast<std::size_t>(tag)]), Qt::ElideRight, kButtonWidth - kCaptionRoom);
        if (button->text() != caption)
            button->setText(caption);
    }
    FMenu->ShowState();
}

} // namespace qv::gui
