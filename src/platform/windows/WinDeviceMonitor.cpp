// Arrivals and removals of HID interfaces, from WM_DEVICECHANGE on a
// message-only window. The window lives on a thread of its own with its own
// message loop, so that the portable loops, which only wait, hear of them:
// the thread queues each change and signals the monitor's event.
#include "platform/devnotify/DeviceMonitor.h"

#include "platform/windows/UniqueHandle.h"
#include "platform/windows/Waitables.h"
#include "platform/windows/WideText.h"

#include <windows.h>
#include <dbt.h>

#include <mutex>
#include <thread>
#include <utility>

namespace qv {

namespace {

// The HID device interface class.
constexpr GUID kHidInterfaceClass = {
    0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
constexpr wchar_t kWindowClass[] = L"QuorvaneDeviceNotifications";

// Owns a message-only window on a thread of its own. The window procedure pushes changes under
// lock_ and sets event_. The portable side waits on the number that RegisterWaitable gave for
// event_, which Fd returns, and then drains the queue with ReadPendingChanges.
class WinDeviceMonitor final : public DeviceMonitor {
public:
    // Blocks until Run has set threadId_ and window_ and made its message queue, so Working and
    // the destructor see them set. The ready event is closed only after Run has signalled it.
    // Working treats a negative number_ as failure.
    WinDeviceMonitor() {
        number_ = win::RegisterWaitable(event_.Get());
        const win::UniqueHandle ready = win::NewManualResetEvent();
        thread_ = std::thread([this, signal = ready.Get()] { Run(signal); });
        WaitForSingleObject(ready.Get(), INFINITE);
    }

    // WM_QUIT ends Run's GetMessageW loop, and Run then unregisters and destroys the window on its
    // own thread. When no window was made, the loop never ran, so join returns without waiting on
    // messages.
    ~WinDeviceMonitor() override {
        if (threadId_ != 0)
            PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
        win::ForgetWaitable(number_);
    }

    // CreateHidDeviceMonitor drops a monitor that lacks either the window or the waitable number.
    bool Working() const { return window_ != nullptr && number_ >= 0; }

    int Fd() const override { return number_; }

    // The event is reset under the same lock that Queue holds while it pushes and sets the event,
    // so a change queued after this call still leaves the event signalled. Changes come back in
    // arrival order, and pending_ is left empty.
    std::vector<TDeviceChange> ReadPendingChanges() override {
        const std::lock_guard guard(lock_);
        ResetEvent(event_.Get());
        return std::exchange(pending_, {});
    }

private:
    // Runs on thread_. Passing this as the create parameter lets WindowProcedure find the monitor.
    // The thread pumps messages until WM_QUIT or an error.
    void Run(HANDLE ready) {
        threadId_ = GetCurrentThreadId();
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &WindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kWindowClass;
        RegisterClassExW(&windowClass); // fails harmlessly when registered before
        window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  windowClass.hInstance, this);
        HDEVNOTIFY registration = nullptr;
        if (window_ != nullptr) {
            DEV_BROADCAST_DEVICEINTERFACE_W filter{};
            filter.dbcc_size = sizeof filter;
            filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
            filter.dbcc_classguid = kHidInterfaceClass;
            registration = RegisterDeviceNotificationW(window_, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
        }
        // Makes the thread's message queue before the creator may post to it.
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        // From here the constructor may return, and the destructor may post WM_QUIT.
        SetEvent(ready);
        // GetMessageW returns 0 on WM_QUIT and -1 on error, and both end the loop.
        while (window_ != nullptr && GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (registration != nullptr)
            UnregisterDeviceNotification(registration);
        if (window_ != nullptr)
            DestroyWindow(window_);
    }

    // Runs on the window's thread during dispatch. DevNode stays empty for a header that is not a
    // device interface.
    void Queue(DeviceChangeKind kind, const DEV_BROADCAST_HDR* header) {
        TDeviceChange change{kind, {}};
        if (header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE)
            change.DevNode = win::Narrow(
                reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(header)->dbcc_name);
        const std::lock_guard guard(lock_);
        pending_.push_back(std::move(change));
        SetEvent(event_.Get());
    }

    // WM_NCCREATE carries the this pointer given to CreateWindowExW. Storing it in GWLP_USERDATA
    // lets later messages reach the monitor. Messages that come before it read 0 and go to
    // DefWindowProcW.
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<WinDeviceMonitor*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // Only arrivals and complete removals that carry a broadcast header are taken; every other
        // device-change event gets the default handling.
        if (message == WM_DEVICECHANGE && self != nullptr && lParam != 0 &&
            (wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE)) {
            const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
            if (header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE)
                self->Queue(wParam == DBT_DEVICEARRIVAL ? DeviceChangeKind::Arrival
                                                        : DeviceChangeKind::Removal,
                            header);
            return TRUE;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // Manual-reset: it stays signalled until ReadPendingChanges drains the queue, so a waiter
    // wakes for each batch.
    win::UniqueHandle event_ = win::NewManualResetEvent();
    int number_ = -1;
    std::thread thread_;
    DWORD threadId_ = 0;
    HWND window_ = nullptr;
    std::mutex lock_;
    std::vector<TDeviceChange> pending_;
};

} // namespace

// Null when the window or the waitable could not be made; the monitor is then destroyed, and its
// destructor joins the thread.
std::unique_ptr<DeviceMonitor> CreateHidDeviceMonitor() {
    auto monitor = std::make_unique<WinDeviceMonitor>();
    if (!monitor->Working())
        return nullptr;
    return monitor;
}

} // namespace qv
