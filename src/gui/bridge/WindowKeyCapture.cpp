#include "gui/bridge/WindowKeyCapture.h"

#include <QApplication>
#include <QKeyEvent>

#include "platform/hook/EvdevKeyTable.h"

namespace qv::gui {

WindowKeyCapture::WindowKeyCapture(QWidget& AWindow) : FWindow(&AWindow) {}

WindowKeyCapture::~WindowKeyCapture() { DisableKeyboardHook(); }

void WindowKeyCapture::EnableKeyboardHook(HookCallback ACallback, void* AContext,
                                          std::uint32_t) {
    DisableKeyboardHook();
    FCallback = ACallback;
    FContext = AContext;
    FDown.fill(false);
    // On the application, so that the key reaches us before the focused
    // control of the window takes it.
    qApp->installEventFilter(this);
}

void WindowKeyCapture::DisableKeyboardHook() {
    if (!FCallback)
        return;
    qApp->removeEventFilter(this);
    FCallback = nullptr;
    FContext = nullptr;
}

bool WindowKeyCapture::KeyDown(int AVirtualKey) const {
    return AVirtualKey >= 0 && AVirtualKey < 256 && FDown[AVirtualKey];
}

bool WindowKeyCapture::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() != QEvent::KeyPress && AEvent->type() != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(AWatched);
    if (!FWindow || !widget || (widget != FWindow && !FWindow->isAncestorOf(widget)))
        return false;
    return Deliver(static_cast<const QKeyEvent&>(*AEvent));
}

bool WindowKeyCapture::Deliver(const QKeyEvent& AEvent) {
    const bool release = AEvent.type() == QEvent::KeyRelease;
    // An auto-repeated key is a run of presses, as the desktop hook sees it.
    if (release && AEvent.isAutoRepeat())
        return true;
    // Qt's native scan code is the X (xkb) key code on X11 and Wayland alike.
    const TEvdevKey* key = KeyOfXKeycode(AEvent.nativeScanCode());
    if (!key || !FCallback)
        return false;
    FDown[key->Vk] = !release;
    TKBDLLHOOKSTRUCT e;
    e.vkCode = key->Vk;
    e.scanCode = key->Scan;
    e.flags = (key->Extended ? kHookFlagExtended : 0u) | (release ? kHookFlagReleased : 0u);
    e.time = static_cast<std::uint32_t>(AEvent.timestamp());
    std::uint8_t blocked = 0;
    FCallback(FContext, 0, release ? kHookMessageKeyUp : kHookMessageKeyDown, &e, &blocked);
    return blocked != 0;
}

} // namespace qv::gui
