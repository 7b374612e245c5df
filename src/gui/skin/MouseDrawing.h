// Our own drawing of the mouse from above, for the light page and the button
// page: the body outline lit in the light colour with an outer and an inner
// glow, the nine physical buttons, and an optional fill of the outline.
#pragma once

#include <QColor>
#include <QPointF>
#include <QTransform>
#include <QWidget>

#include <optional>

namespace qv::gui {

class MouseDrawing : public QWidget {
    Q_OBJECT

public:
    explicit MouseDrawing(QWidget* parent = nullptr);

    void setLightColour(const QColor& colour); // alpha is ignored
    QColor lightColour() const { return light_; }
    void setFillColour(const QColor& colour);  // alpha is ignored
    void clearFill();
    std::optional<QColor> fillColour() const { return fill_; }

    // Where physical button tag 0..8 sits on the drawing, in widget
    // coordinates (tags as in MouseShape.h); the centre for other tags.
    QPointF buttonAnchor(int tag) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTransform designToWidget() const;

    QColor light_;
    std::optional<QColor> fill_;
};

} // namespace qv::gui
