#include "MouseShape.h"

#include <QTransform>

namespace qv::gui {
namespace {

constexpr double kCentre = 150.0;
constexpr double kSeamGap = 2.2;

QPainterPath Body() {
    QPainterPath path(QPointF(150, 16));
    path.cubicTo(198, 16, 228, 42, 234, 92);   // front right
    path.cubicTo(239, 130, 234, 158, 237, 190); // right flank
    path.cubicTo(241, 230, 252, 262, 247, 300); // palm bulge
    path.cubicTo(241, 344, 200, 364, 150, 364); // rear right
    path.cubicTo(100, 364, 60, 346, 55, 304);   // rear left
    path.cubicTo(51, 270, 70, 248, 67, 214);    // thumb rest
    path.cubicTo(64, 184, 58, 160, 63, 124);    // left flank
    path.cubicTo(70, 62, 102, 16, 150, 16);     // front left
    path.closeSubpath();
    return path;
}

// Everything in front of the curved seam that ends the two main buttons.
QPainterPath FrontOfSeam(double offset) {
    QPainterPath path(QPointF(0, 0));
    path.lineTo(300, 0);
    path.lineTo(300, 186 + offset);
    path.quadTo(kCentre, 146 + offset, 0, 186 + offset);
    path.closeSubpath();
    return path;
}

QPainterPath RoundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A pill of the given size centred at a point and turned by an angle.
QPainterPath Pill(QPointF centre, QSizeF size, double degrees) {
    const double r = std::min(size.width(), size.height()) / 2.0;
    const QPainterPath pill = RoundedRect(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), r);
    return QTransform().translate(centre.x(), centre.y()).rotate(degrees).map(pill);
}

QPainterPath Chevron(double y, double halfWidth, double depth) {
    QPainterPath path(QPointF(kCentre - halfWidth, y));
    path.lineTo(kCentre, y + depth);
    path.lineTo(kCentre + halfWidth, y);
    return path;
}

MouseShape Build() {
    MouseShape shape;
    shape.body = Body();
    const QPainterPath front = shape.body.intersected(FrontOfSeam(0));
    const QPainterPath slot = RoundedRect(QRectF(kCentre - 16, 44, 32, 86), 16);
    QPainterPath leftHalf;
    leftHalf.addRect(QRectF(0, 0, kCentre - kSeamGap / 2, 400));
    QPainterPath rightHalf;
    rightHalf.addRect(QRectF(kCentre + kSeamGap / 2, 0, 300, 400));

    shape.buttons[0] = front.intersected(leftHalf).subtracted(slot);
    shape.buttons[1] = front.intersected(rightHalf).subtracted(slot);
    shape.palm = shape.body.subtracted(FrontOfSeam(kSeamGap));
    shape.wheelSlot = slot;
    shape.buttons[2] = RoundedRect(QRectF(kCentre - 10, 52, 20, 70), 10);
    shape.buttons[3] = Pill(QPointF(79, 198), QSizeF(11, 28), 4);
    shape.buttons[4] = Pill(QPointF(78, 230), QSizeF(11, 28), 0);
    shape.buttons[5] = Pill(QPointF(75, 262), QSizeF(11, 28), -7);
    shape.buttons[6] = Pill(QPointF(89, 76), QSizeF(10, 26), 24);
    shape.buttons[7] = Pill(QPointF(80, 108), QSizeF(10, 26), 12);
    shape.buttons[8] = RoundedRect(QRectF(kCentre - 8, 138, 16, 22), 5);

    shape.anchors = {QPointF(112, 90),  QPointF(190, 90),  QPointF(kCentre, 86),
                     QPointF(79, 198),  QPointF(78, 230),  QPointF(75, 262),
                     QPointF(89, 76),   QPointF(80, 108),  QPointF(kCentre, 149)};

    shape.emblem.addPath(Chevron(250, 34, 24));
    shape.emblem.addPath(Chevron(282, 22, 15));
    return shape;
}

} // namespace

const MouseShape& TheMouseShape() {
    static const MouseShape shape = Build();
    return shape;
}

} // namespace qv::gui
