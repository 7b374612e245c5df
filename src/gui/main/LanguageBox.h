// The title bar's language box. A language counts only when it is chosen in
// the box's open list: the wheel, the arrow keys and typing over the closed
// box change nothing (each would otherwise switch the whole window at once).
#pragma once

#include <QComboBox>

namespace qv::gui {

class LanguageBox final : public QComboBox {
    Q_OBJECT
public:
    explicit LanguageBox(QWidget* AParent = nullptr);

protected:
    void wheelEvent(QWheelEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void inputMethodEvent(QInputMethodEvent* AEvent) override;
};

} // namespace qv::gui
