// A keyboard for the screenshots: a hook library whose key events the
// renderer types itself, and a hook factory over it, so that the macro
// manager is shown with a macro it really recorded.
#pragma once

#include "gui/bridge/KeyboardHook.h"
#include "platform/hook/HookLibrary.h"

#include <cstdint>

namespace qv::screenshots {

class ScriptedKeyboard final : public HookLibrary, public gui::HookFactory {
public:
    // A key going down or up at ATime (ms), as the hook library reports it.
    void Key(std::uint32_t AVirtualKey, bool ADown, std::uint32_t ATime, bool AExtended = false) {
        if (!FCallback)
            return;
        TKBDLLHOOKSTRUCT event;
        event.vkCode = AVirtualKey;
        event.flags = (AExtended ? kHookFlagExtended : 0) | (ADown ? 0 : kHookFlagReleased);
        event.time = ATime;
        std::uint8_t blocked = 0;
        FCallback(FContext, 0, ADown ? kHookMessageKeyDown : kHookMessageKeyUp, &event, &blocked);
    }

    // gui::HookFactory
    std::unique_ptr<TuiHook> Make(QWidget&) override { return std::make_unique<TuiHook>(*this); }

    // HookLibrary
    bool LoadHookLibrary() override { return true; }
    void UnloadHookLibrary() override {}
    void EnableKeyboardHook(HookCallback ACallback, void* AContext, std::uint32_t) override {
        FCallback = ACallback;
        FContext = AContext;
    }
    void DisableKeyboardHook() override { FCallback = nullptr; }
    void EnableMouseHook(HookCallback, void*, std::uint32_t) override {}
    void DisableMouseHook() override {}
    bool KeyDown(int) const override { return false; }

private:
    HookCallback FCallback = nullptr;
    void* FContext = nullptr;
};

} // namespace qv::screenshots
