// The outline of the drawn mouse and the parts that path operations cut out
// of it, in the design box of MouseShape.h. The cuts are slow (some 6 M
// instructions), so the build makes them once with quorvane-shapegen and the
// window reads them back as plain path data.
#pragma once

#include <QPainterPath>

#include <span>

namespace qv::gui {

QPainterPath MouseBody();
QPainterPath MouseWheelSlot();

struct MouseShapeCuts {
    QPainterPath leftButton;
    QPainterPath rightButton;
    QPainterPath palm; // the body behind the button seam
};

MouseShapeCuts CutMouseShape();

// One element of a path as QPainterPath::elementAt gives it.
struct PathElement {
    int type; // QPainterPath::ElementType
    double x;
    double y;
};

// The path made of these elements, point for point.
QPainterPath PathOf(std::span<const PathElement> elements, Qt::FillRule rule);

} // namespace qv::gui
