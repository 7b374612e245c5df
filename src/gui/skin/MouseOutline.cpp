/*
 * Defines the mouse body outline and the wheel slot as paths in the 300-unit-wide design box. It
 * cuts the two main buttons and the palm out of the body with path operations: a curved seam
 * separates the front from the palm, and the front is split at the centre line with the wheel slot
 * removed. PathOf rebuilds a path from flat element arrays, so stored cuts can be read back
 * without repeating the path operations.
 */
#include "MouseOutline.h"

namespace qv::gui {
namespace {

// The body starts and ends at x 150 at its front and rear, and the button split is made about this
// line.
constexpr double kCentre = 150.0;
// This is the width of the gaps between the two buttons and between the buttons and the palm.
constexpr double kSeamGap = 2.2;

// Everything in front of the curved seam that ends the two main buttons.
QPainterPath FrontOfSeam(double offset) {
    QPainterPath path(QPointF(0, 0));
    path.lineTo(300, 0);
    path.lineTo(300, 186 + offset);
    // The seam bows forward in the middle: with an offset of 0 its ends lie at y 186 and its
    // midpoint at 0.25·186 + 0.5·146 + 0.25·186 = 166.
    path.quadTo(kCentre, 146 + offset, 0, 186 + offset);
    path.closeSubpath();
    return path;
}

} // namespace

QPainterPath MouseBody() {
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

QPainterPath MouseWheelSlot() {
    QPainterPath path;
    path.addRoundedRect(QRectF(kCentre - 16, 44, 32, 86), 16, 16);
    return path;
}

MouseShapeCuts CutMouseShape() {
    const QPainterPath body = MouseBody();
    const QPainterPath front = body.intersected(FrontOfSeam(0));
    const QPainterPath slot = MouseWheelSlot();
    QPainterPath leftHalf;
    // The left half ends at 148.9 and the right half starts at 151.1, which leaves a 2.2-unit gap
    // between the buttons.
    leftHalf.addRect(QRectF(0, 0, kCentre - kSeamGap / 2, 400));
    QPainterPath rightHalf;
    rightHalf.addRect(QRectF(kCentre + kSeamGap / 2, 0, 300, 400));
    return {front.intersected(leftHalf).subtracted(slot),
            front.intersected(rightHalf).subtracted(slot),
            body.subtracted(FrontOfSeam(kSeamGap))};
}

QPainterPath PathOf(std::span<const PathElement> elements, Qt::FillRule rule) {
    QPainterPath path;
    path.setFillRule(rule);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const PathElement& e = elements[i];
        switch (e.type) {
        case QPainterPath::MoveToElement:
            path.moveTo(e.x, e.y);
            break;
        case QPainterPath::LineToElement:
            path.lineTo(e.x, e.y);
            break;
        case QPainterPath::CurveToElement:
            // A curve's end and second control point follow as data elements.
            if (i + 2 < elements.size()) {
                path.cubicTo(e.x, e.y, elements[i + 1].x, elements[i + 1].y, elements[i + 2].x,
                             elements[i + 2].y);
                // Skips the two data elements already used by cubicTo.
                i += 2;
            }
            break;
        // Stray data elements, and a curve lacking its two data elements, are ignored.
        default:
            break;
        }
    }
    return path;
}

} // namespace qv::gui
