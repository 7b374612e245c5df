#include "MouseDrawing.h"

#include "MouseShape.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace qv::gui {
namespace {

QColor Opaque(const QColor& colour) {
    QColor c = colour.toRgb();
    c.setAlpha(255);
    return c;
}

QColor WithAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// Shell shading: light from the upper left, dark at the rear.
QBrush Shell(const QRectF& box, const QColor& top, const QColor& bottom) {
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(1.0, bottom);
    return gradient;
}

// A glow is the outline stroked many times, wide to narrow, each layer faint;
// where n layers overlap they sum to 1 - (1 - a)^n of the strength, a soft
// fall-off without an image blur. One layer per device pixel of reach keeps
// the steps invisible at any scale.
void Glow(QPainter& painter, const QPainterPath& path, const QColor& colour, double reach, double strength) {
    const double pixels = reach * painter.transform().m11() * painter.device()->devicePixelRatioF();
    const int layers = std::clamp(static_cast<int>(pixels), 6, 64);
    const double layerAlpha = 1.0 - std::pow(1.0 - strength, 1.0 / layers);
    QColor layer = colour;
    layer.setAlphaF(static_cast<float>(layerAlpha));
    for (int i = layers; i >= 1; --i) {
        painter.strokePath(path, QPen(layer, reach * 2.0 * i / layers, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
}

void PaintWheel(QPainter& painter, const MouseShape& shape, const QColor& light) {
    const QRectF wheel = shape.buttons[2].boundingRect();
    QLinearGradient metal(wheel.topLeft(), wheel.topRight());
    metal.setColorAt(0.0, QColor(0x1A, 0x1A, 0x1E));
    metal.setColorAt(0.45, QColor(0x5A, 0x5A, 0x62));
    metal.setColorAt(1.0, QColor(0x14, 0x14, 0x17));
    painter.fillPath(shape.buttons[2], metal);
    painter.save();
    painter.setClipPath(shape.buttons[2]);
    painter.setPen(QPen(QColor(0, 0, 0, 150), 1.4));
    for (double y = wheel.top() + 5; y < wheel.bottom() - 3; y += 5.5) {
        painter.drawLine(QPointF(wheel.left(), y), QPointF(wheel.right(), y));
    }
    painter.restore();
    // The lit ring in the middle of the wheel.
    const QRectF ring(wheel.center().x() - 1.6, wheel.top() + 4, 3.2, wheel.height() - 8);
    painter.fillRect(ring, WithAlpha(light, 210));
}

} // namespace

MouseDrawing::MouseDrawing(QWidget* parent) : QWidget(parent), light_(0xF7, 0x17, 0x03) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void MouseDrawing::setLightColour(const QColor& colour) {
    light_ = Opaque(colour);
    update();
}

void MouseDrawing::setFillColour(const QColor& colour) {
    fill_ = Opaque(colour);
    update();
}

void MouseDrawing::clearFill() {
    fill_.reset();
    update();
}

QSize MouseDrawing::sizeHint() const { return {300, 380}; }
QSize MouseDrawing::minimumSizeHint() const { return {90, 114}; }

QTransform MouseDrawing::designToWidget() const {
    const double scale = std::min(width() / kMouseDesignSize.width(), height() / kMouseDesignSize.height());
    const double dx = (width() - kMouseDesignSize.width() * scale) / 2.0;
    const double dy = (height() - kMouseDesignSize.height() * scale) / 2.0;
    return QTransform(scale, 0, 0, scale, dx, dy);
}

QPointF MouseDrawing::buttonAnchor(int tag) const {
    const MouseShape& shape = TheMouseShape();
    const QPointF design = tag >= 0 && tag < kMouseButtonCount
                               ? shape.anchors[static_cast<size_t>(tag)]
                               : QPointF(kMouseDesignSize.width() / 2, kMouseDesignSize.height() / 2);
    return designToWidget().map(design);
}

void MouseDrawing::paintEvent(QPaintEvent*) {
    const MouseShape& shape = TheMouseShape();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(designToWidget());
    const QRectF box = shape.body.boundingRect();

    Glow(painter, shape.body, light_, 14.0, 0.7);

    // Shell: the palm, then the buttons on it, each with its own shading.
    painter.fillPath(shape.body, QColor(0x07, 0x07, 0x09));
    painter.fillPath(shape.palm, Shell(box, QColor(0x33, 0x33, 0x3A), QColor(0x0E, 0x0E, 0x11)));
    const QBrush button = Shell(box, QColor(0x3C, 0x3C, 0x44), QColor(0x15, 0x15, 0x19));
    painter.fillPath(shape.buttons[0], button);
    painter.fillPath(shape.buttons[1], button);
    painter.fillPath(shape.wheelSlot, QColor(0x06, 0x06, 0x08));

    if (fill_) {
        QRadialGradient tint(box.center() + QPointF(0, -20), box.height() * 0.62);
        tint.setColorAt(0.0, WithAlpha(*fill_, 70));
        tint.setColorAt(0.8, WithAlpha(*fill_, 130));
        tint.setColorAt(1.0, WithAlpha(*fill_, 185));
        painter.fillPath(shape.body, tint);
    }

    // Inner glow: the lit edge bleeding into the shell.
    painter.save();
    painter.setClipPath(shape.body);
    Glow(painter, shape.body, light_, 9.0, 0.55);
    painter.restore();

    // A soft highlight along the front of the main buttons.
    QLinearGradient sheen(QPointF(0, box.top()), QPointF(0, box.top() + 110));
    sheen.setColorAt(0.0, QColor(255, 255, 255, 34));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillPath(shape.buttons[0].united(shape.buttons[1]), sheen);

    PaintWheel(painter, shape, light_);
    const QBrush small = Shell(box, QColor(0x4A, 0x4A, 0x53), QColor(0x1C, 0x1C, 0x21));
    const QPen rim(QColor(0, 0, 0, 200), 1.2);
    for (int tag = 3; tag < kMouseButtonCount; ++tag) {
        painter.fillPath(shape.buttons[tag], small);
        painter.strokePath(shape.buttons[tag], rim);
    }
    // The DPI button carries a small lit bar.
    const QRectF dpi = shape.buttons[8].boundingRect();
    painter.fillRect(QRectF(dpi.center().x() - 4, dpi.center().y() - 1, 8, 2), WithAlpha(light_, 220));

    // The emblem on the palm, lit like the outline.
    painter.strokePath(shape.emblem, QPen(WithAlpha(light_, 70), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.strokePath(shape.emblem, QPen(light_, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // The lit outline itself, with a white-hot core.
    painter.strokePath(shape.body, QPen(light_, 3.0));
    painter.strokePath(shape.body, QPen(WithAlpha(Qt::white, 90), 0.9));
}

} // namespace qv::gui
