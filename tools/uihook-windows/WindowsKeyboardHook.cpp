// uiHook.dll: the system-wide keyboard (and mouse) hook on Windows.
//
// WH_KEYBOARD_LL runs the hook procedure on the thread that installed it,
// while that thread processes its messages, so the callback runs there too.
// A blocked key is withheld from every window. A key whose press went on
// always has its release go on as well, whatever the callback says, so that
// no key is left held down in the system.
#include "platform/hook/HookLibrary.h"

#include <windows.h>

#include <array>
#include <cstdint>

#define UIHOOK_EXPORT extern "C" __declspec(dllexport)

namespace {

using qv::HookCallback;
using qv::TKBDLLHOOKSTRUCT;

struct Hook {
    HHOOK Handle = nullptr;
    HookCallback Callback = nullptr;
    void* Context = nullptr;
};

Hook gKeyboard;
Hook gMouse;
HMODULE gModule = nullptr;
// Keys down as the events delivered so far tell, and of those the ones whose
// press went on to the system.
std::array<bool, 256> gDown{};
std::array<bool, 256> gPassed{};

bool Released(const KBDLLHOOKSTRUCT& event) { return (event.flags & LLKHF_UP) != 0; }

LRESULT CALLBACK KeyboardProcedure(int code, WPARAM message, LPARAM data) {
    if (code != HC_ACTION || gKeyboard.Callback == nullptr)
        return CallNextHookEx(nullptr, code, message, data);
    const auto& system = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    const std::size_t vk = system.vkCode & 0xFF;
    const bool release = Released(system);
    gDown[vk] = !release;
    const TKBDLLHOOKSTRUCT event{system.vkCode, system.scanCode, system.flags, system.time,
                                 static_cast<std::uint32_t>(system.dwExtraInfo)};
    std::uint8_t blocked = 0;
    gKeyboard.Callback(gKeyboard.Context, code, static_cast<std::uint32_t>(message), &event,
                       &blocked);
    bool withhold = blocked != 0;
    if (release) {
        withhold = withhold && !gPassed[vk];
        gPassed[vk] = false;
    } else if (!withhold) {
        gPassed[vk] = true;
    }
    if (withhold)
        return 1;
    return CallNextHookEx(nullptr, code, message, data);
}

// Mouse buttons as the virtual keys that name them; 0 for moves and wheels.
std::uint32_t ButtonKey(WPARAM message, const MSLLHOOKSTRUCT& event) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return VK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return VK_MBUTTON;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
        return HIWORD(event.mouseData) == XBUTTON1 ? VK_XBUTTON1 : VK_XBUTTON2;
    default:
        return 0;
    }
}

LRESULT CALLBACK MouseProcedure(int code, WPARAM message, LPARAM data) {
    if (code != HC_ACTION || gMouse.Callback == nullptr)
        return CallNextHookEx(nullptr, code, message, data);
    const auto& system = *reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
    const bool up = message == WM_LBUTTONUP || message == WM_RBUTTONUP ||
                    message == WM_MBUTTONUP || message == WM_XBUTTONUP;
    const TKBDLLHOOKSTRUCT event{ButtonKey(message, system), 0,
                                 up ? qv::kHookFlagReleased : 0u, system.time,
                                 static_cast<std::uint32_t>(system.dwExtraInfo)};
    std::uint8_t blocked = 0;
    gMouse.Callback(gMouse.Context, code, static_cast<std::uint32_t>(message), &event, &blocked);
    // Button releases always go on, as key releases do.
    if (blocked != 0 && !up)
        return 1;
    return CallNextHookEx(nullptr, code, message, data);
}

void Remove(Hook& hook) {
    if (hook.Handle != nullptr)
        UnhookWindowsHookEx(hook.Handle);
    hook = Hook{};
}

int Install(Hook& hook, int kind, HOOKPROC procedure, HookCallback callback, void* context) {
    Remove(hook);
    if (callback == nullptr)
        return ERROR_INVALID_PARAMETER;
    hook.Callback = callback;
    hook.Context = context;
    hook.Handle = SetWindowsHookExW(kind, procedure, gModule, 0);
    if (hook.Handle == nullptr) {
        const int error = static_cast<int>(GetLastError());
        hook = Hook{};
        return error == 0 ? ERROR_GEN_FAILURE : error;
    }
    return 0;
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        gModule = module;
        DisableThreadLibraryCalls(module);
    }
    return TRUE;
}

// Returns 0 when the hook is in place, else the system's error code.
UIHOOK_EXPORT int EnableKeyboardHook(HookCallback ACallback, void* AContext, std::uint32_t) {
    gDown.fill(false);
    gPassed.fill(false);
    return Install(gKeyboard, WH_KEYBOARD_LL, &KeyboardProcedure, ACallback, AContext);
}

UIHOOK_EXPORT void DisableKeyboardHook() { Remove(gKeyboard); }

UIHOOK_EXPORT int EnableMouseHook(HookCallback ACallback, void* AContext, std::uint32_t) {
    return Install(gMouse, WH_MOUSE_LL, &MouseProcedure, ACallback, AContext);
}

UIHOOK_EXPORT void DisableMouseHook() { Remove(gMouse); }

UIHOOK_EXPORT std::int16_t GetKeyboardHookKeyState(std::int32_t AVk) {
    const bool down = gKeyboard.Handle != nullptr && AVk >= 0 && AVk < 256 && gDown[AVk];
    return down ? static_cast<std::int16_t>(0x8000) : 0;
}
