/*
 * Carries the companion contract over window messages. Each endpoint maps to a window class, and
 * for the configuration window also a caption. Find locates the other program's window with
 * FindWindowW, Send waits a bounded time for an answer, and Post does not wait. Serve registers
 * the class and creates a hidden window whose creation parameter points at a Receiver kept in
 * receivers_. The window procedure stores that pointer on WM_NCCREATE and passes the endpoint's
 * known messages to its callback. The bus owns both the windows and the receivers, so it must
 * outlive every message it serves.
 */
#include "platform/windows/WindowMessageBus.h"

#include <windows.h>
#include <shellapi.h>

#include <array>

namespace qv {

namespace {

struct EndpointWindow {
    const wchar_t* Class;
    const wchar_t* Caption; // null: found by class alone
};

// The monitor is found by its class alone; the configuration window by
// class and caption.
EndpointWindow WindowOf(TCompanionEndpoint endpoint) {
    if (endpoint == TCompanionEndpoint::Monitor)
        return {L"TQXMonMain", nullptr};
    return {L"TQXCfgMain", L"QX_CONFIG_EX"};
}

// The caption given to a created window. The configuration window gets the caption it is searched
// by; the monitor gets one too but is found by class alone.
const wchar_t* CaptionToShow(TCompanionEndpoint endpoint) {
    return endpoint == TCompanionEndpoint::Monitor ? L"QX_MONITOR_EX" : L"QX_CONFIG_EX";
}

class WindowMessageBus final : public CompanionBus {
public:
    // The destructor body runs before the member arrays are destroyed, so messages sent while a
    // window is destroyed still find a live Receiver.
    ~WindowMessageBus() override {
        for (HWND window : served_)
            if (window != nullptr)
                DestroyWindow(window);
    }

    // Also true for a window this bus serves itself.
    bool Running(TCompanionEndpoint AEndpoint) override { return Find(AEndpoint) != nullptr; }

    TDelivery Send(TCompanionEndpoint AEndpoint, const TCompanionMessage& AMessage,
                   std::chrono::milliseconds ATimeout) override {
        const HWND window = Find(AEndpoint);
        if (window == nullptr)
            return TDelivery::NoReceiver;
        DWORD_PTR answer = 0;
        // A receiver that hangs cannot block the sender past the time-out.
        const LRESULT sent = SendMessageTimeoutW(
            window, AMessage.Message, static_cast<WPARAM>(AMessage.WParam),
            static_cast<LPARAM>(AMessage.LParam), SMTO_ABORTIFHUNG | SMTO_NORMAL,
            static_cast<UINT>(ATimeout.count()), &answer);
        // Zero means a time-out or a hung receiver. The answer value is not used, and the time-out
        // is passed in milliseconds, so 500 ms waits at most 500.
        return sent != 0 ? TDelivery::Delivered : TDelivery::NoAnswer;
    }

    bool Post(TCompanionEndpoint AEndpoint, const TCompanionMessage& AMessage) override {
        const HWND window = Find(AEndpoint);
        return window != nullptr &&
               PostMessageW(window, AMessage.Message, static_cast<WPARAM>(AMessage.WParam),
                            static_cast<LPARAM>(AMessage.LParam));
    }

    bool Serve(TCompanionEndpoint AEndpoint, TCompanionReceiver AReceiver) override {
        // The endpoint's value indexes the two-entry arrays served_ and receivers_.
        const auto index = static_cast<std::size_t>(AEndpoint);
        // Refuses a second Serve of the same endpoint, and one that another program's window
        // already answers.
        if (served_[index] != nullptr || Running(AEndpoint))
            return false;
        const EndpointWindow names = WindowOf(AEndpoint);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &WindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = names.Class;
        RegisterClassExW(&windowClass); // fails harmlessly when registered before
        // Stored before the window exists, because WM_NCCREATE arrives inside CreateWindowExW and
        // reads this address as its creation parameter.
        receivers_[index] = {AEndpoint, std::move(AReceiver)};
        // A hidden top-level window: FindWindowW does not see message-only ones.
        served_[index] = CreateWindowExW(0, names.Class, CaptionToShow(AEndpoint), WS_POPUP, 0, 0,
                                         0, 0, nullptr, nullptr, windowClass.hInstance,
                                         &receivers_[index]);
        // On failure served_ stays null, so Serve may be called again.
        return served_[index] != nullptr;
    }

    void StartProgram(const std::filesystem::path& AProgram) override {
        // The program starts with its own folder as working folder; a bare name has no parent and
        // gets the default. The shell's result is ignored.
        const std::filesystem::path folder = AProgram.parent_path();
        ShellExecuteW(nullptr, L"open", AProgram.c_str(), nullptr,
                      folder.empty() ? nullptr : folder.c_str(), SW_SHOW);
    }

private:
    struct Receiver {
        TCompanionEndpoint Endpoint = TCompanionEndpoint::Monitor;
        TCompanionReceiver Handle;
    };

    static HWND Find(TCompanionEndpoint endpoint) {
        const EndpointWindow names = WindowOf(endpoint);
        return FindWindowW(names.Class, names.Caption);
    }

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Messages that arrive before WM_NCCREATE find no stored pointer and go to DefWindowProcW.
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        const auto* receiver = reinterpret_cast<const Receiver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // Only messages that CompanionMethodOf accepts for this endpoint reach the callback, which
        // gets a no-op completion; every other message gets default handling.
        if (receiver != nullptr && receiver->Handle &&
            CompanionMethodOf(receiver->Endpoint, message) != nullptr) {
            // A window message has no later answer: its sender is done when
            // this procedure returns, whether the work ran or was held.
            receiver->Handle({message, static_cast<std::uint64_t>(wParam),
                              static_cast<std::int64_t>(lParam)},
                             [] {});
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // A null entry means the endpoint is not served by this bus.
    std::array<HWND, 2> served_{};
    std::array<Receiver, 2> receivers_{};
};

} // namespace

std::unique_ptr<CompanionBus> CreateWindowMessageCompanionBus() {
    return std::make_unique<WindowMessageBus>();
}

} // namespace qv
