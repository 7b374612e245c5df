#include "gui/bridge/WindowKeyCapture.h"

#include <QKeyEvent>
#include <QWindow>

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
    // On the window's own platform window: each key event reaches it once,
    // before it is handed to the focused control (a filter on the controls
    // would see a key again as it goes up to their parents).
    if (!FWindow)
        return;
    QWidget* top = FWindow->window();
    top->winId();
    FWatched = top->windowHandle();
    if (FWatched)
        FWatched->installEventFilter(this);
}

void WindowKeyCapture::DisableKeyboardHook() {
    if (FWatched)
        FWatched->removeEventFilter(this);
    FWatched = nullptr;
    FCallback = nullptr;
    FContext = nullptr;
}

bool WindowKeyCapture::KeyDown(int AVirtualKey) const {
    return AVirtualKey >= 0 && AVirtualKey < 256 && FDown[AVirtualKey];
}

bool WindowKeyCapture::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched != FWatched ||
        (AEvent->type() != QEvent::KeyPress && AEvent->type() != QEvent::KeyRelease))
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
