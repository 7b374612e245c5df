/*
 * A combo box that changes only through its open list. Wheel turns, ordinary keys and input-method
 * text are ignored and so pass to the parent. Only the keys that open the list reach QComboBox.
 */
#include "gui/main/LanguageBox.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace qv::gui {
namespace {

// The keys that open the list; the choice is then made in it.
bool OpensTheList(const QKeyEvent& AEvent) {
    switch (AEvent.key()) {
    case Qt::Key_Space:
    case Qt::Key_F4:
    case Qt::Key_Select:
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Alt+Up and Alt+Down open the list; plain arrows would step the choice directly, so they
        // are refused.
        return (AEvent.modifiers() & Qt::AltModifier) != 0;
    default:
        return false;
    }
}

} // namespace

LanguageBox::LanguageBox(QWidget* AParent) : QComboBox(AParent) {
    setEditable(false);
}

void LanguageBox::wheelEvent(QWheelEvent* AEvent) {
    // Ignoring the wheel lets the scroll go to the enclosing widget instead of changing the
    // language.
    AEvent->ignore();
}

void LanguageBox::keyPressEvent(QKeyEvent* AEvent) {
    if (OpensTheList(*AEvent))
        QComboBox::keyPressEvent(AEvent);
    else
        AEvent->ignore();
}

void LanguageBox::inputMethodEvent(QInputMethodEvent* AEvent) {
    AEvent->ignore();
}

} // namespace qv::gui
