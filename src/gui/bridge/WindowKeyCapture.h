// Where no X11 desktop can be watched (Wayland), the recorder captures the
// keys of its own window instead: the window's key events, while a hook is
// enabled, go through the same callback and key table as the library's.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <array>

#include "platform/hook/HookLibrary.h"

class QKeyEvent;
class QWindow;

namespace qv::gui {

class WindowKeyCapture final : public QObject, public HookLibrary {
public:
    explicit WindowKeyCapture(QWidget& AWindow);
    ~WindowKeyCapture() override;

    bool LoadHookLibrary() override { return true; }
    void UnloadHookLibrary() override {}
    void EnableKeyboardHook(HookCallback ACallback, void* AContext,
                            std::uint32_t AReserved) override;
    void DisableKeyboardHook() override;
    // No mouse events are captured.
    void EnableMouseHook(HookCallback, void*, std::uint32_t) override {}
    void DisableMouseHook() override {}
    bool KeyDown(int AVirtualKey) const override;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    bool Deliver(const QKeyEvent& AEvent);

    QPointer<QWidget> FWindow;
    QPointer<QWindow> FWatched;
    HookCallback FCallback = nullptr;
    void* FContext = nullptr;
    std::array<bool, 256> FDown{};
};

} // namespace qv::gui
