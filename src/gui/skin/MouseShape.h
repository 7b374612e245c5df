// The geometry of the drawn mouse, seen from above with its front at the
// top, in a design box of 300 × 380 units. MouseDrawing scales it to fit.
#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

#include <array>

namespace qv::gui {

inline constexpr QSizeF kMouseDesignSize{300.0, 380.0};
inline constexpr int kMouseButtonCount = 9;

// Physical buttons by tag: 0 left, 1 right, 2 wheel, 3 to 5 the thumb
// buttons from front to back, 6 and 7 the two buttons beside the left
// button (front, back), 8 the DPI button behind the wheel.
struct MouseShape {
    QPainterPath body;    // the lit outline
    QPainterPath palm;    // the body behind the button seam
    std::array<QPainterPath, kMouseButtonCount> buttons;
    std::array<QPointF, kMouseButtonCount> anchors;
    QPainterPath emblem;  // lit chevrons on the palm (stroked)
    QPainterPath wheelSlot;
};

const MouseShape& TheMouseShape();

} // namespace qv::gui
