/*
 * Assembles the single MouseShape the drawing uses. The body and wheel slot come from
 * MouseOutline, while the two main buttons and the palm are read from element arrays included here
 * and rebuilt by PathOf. The smaller buttons are built from rounded rectangles and turned pills,
 * each anchor matching its button's tag, and the emblem is two open chevrons. TheMouseShape builds
 * it once and returns the same object on every call.
 */
#include "MouseShape.h"

#include "MouseOutline.h"

#include <QTransform>

namespace qv::gui {
namespace {

// The cuts as the build made them (quorvane-shapegen).
#include "MouseShapeCuts.inc"

constexpr double kCentre = 150.0;

QPainterPath RoundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A pill of the given size centred at a point and turned by an angle.
QPainterPath Pill(QPointF centre, QSizeF size, double degrees) {
    // A radius of half the shorter side rounds the ends fully: 11×28 gives 5.5.
    const double r = std::min(size.width(), size.height()) / 2.0;
    const QPainterPath pill = RoundedRect(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), r);
    // The pill is built around the origin, so rotation turns it about its own centre before it is
    // moved into place.
    return QTransform().translate(centre.x(), centre.y()).rotate(degrees).map(pill);
}

// An open V: for example, Chevron(250, 34, 24) runs from (116, 250) down to (150, 274) and up to
// (184, 250).
QPainterPath Chevron(double y, double halfWidth, double depth) {
    QPainterPath path(QPointF(kCentre - halfWidth, y));
    path.lineTo(kCentre, y + depth);
    path.lineTo(kCentre + halfWidth, y);
    return path;
}

MouseShape Build() {
    MouseShape shape;
    shape.body = MouseBody();
    shape.buttons[0] = PathOf(kLeftButton, kLeftButtonRule);
    shape.buttons[1] = PathOf(kRightButton, kRightButtonRule);
    shape.palm = PathOf(kPalm, kPalmRule);
    shape.wheelSlot = MouseWheelSlot();
    // This is the wheel itself, drawn inside the wider wheel slot.
    shape.buttons[2] = RoundedRect(QRectF(kCentre - 10, 52, 20, 70), 10);
    shape.buttons[3] = Pill(QPointF(79, 198), QSizeF(11, 28), 4);
    shape.buttons[4] = Pill(QPointF(78, 230), QSizeF(11, 28), 0);
    shape.buttons[5] = Pill(QPointF(75, 262), QSizeF(11, 28), -7);
    shape.buttons[6] = Pill(QPointF(89, 76), QSizeF(10, 26), 24);
    shape.buttons[7] = Pill(QPointF(80, 108), QSizeF(10, 26), 12);
    shape.buttons[8] = RoundedRect(QRectF(kCentre - 8, 138, 16, 22), 5);

    // Anchors follow the button tags in order; the thumb and side anchors equal their pills'
    // centres.
    shape.anchors = {QPointF(112, 90),  QPointF(190, 90),  QPointF(kCentre, 86),
                     QPointF(79, 198),  QPointF(78, 230),  QPointF(75, 262),
                     QPointF(89, 76),   QPointF(80, 108),  QPointF(kCentre, 149)};

    shape.emblem.addPath(Chevron(250, 34, 24));
    shape.emblem.addPath(Chevron(282, 22, 15));
    return shape;
}

} // namespace

const MouseShape& TheMouseShape() {
    // C++ runs Build once, on the first call, even if several threads make that call at the same
    // time.
    static const MouseShape shape = Build();
    return shape;
}

} // namespace qv::gui
