// A keyboard hook library for tests: a TuiHook constructed on it loads it
// through the real loading rules, and Press/Release deliver key events through
// the callback the recorder enabled. The library can be made missing or made to
// lack an entry point. One fake is current at a time (its entry points are
// plain functions, as the real library's are).
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/hook/HookLibrary.h"

namespace qv::test {

class FakeHookLibrary final : public HookLibrary {
public:
    FakeHookLibrary() : FLibrary(FLoader, FMessages) { Current() = this; }
    ~FakeHookLibrary() override {
        if (Current() == this)
            Current() = nullptr;
    }
    FakeHookLibrary(const FakeHookLibrary&) = delete;
    FakeHookLibrary& operator=(const FakeHookLibrary&) = delete;

    // --- what the test arranges ---
    void SetMissing(bool AMissing) { FMissing = AMissing; }
    // Any entry point name, the optional key state too.
    void RemoveEntryPoint(const std::string& AName) { FRemoved.insert(AName); }
    // A key held before any event is delivered (e.g. a modifier).
    void SetKeyDown(std::uint32_t AVk, bool ADown) {
        if (AVk < FKeys.size())
            FKeys[AVk] = ADown;
    }

    // Delivers a key event; true when the recorder blocked it. The library's
    // key state follows the event before the callback, as the real one does.
    bool Press(std::uint32_t AVk, bool AExtended = false, std::uint32_t ATime = 0,
               std::uint32_t AScanCode = 0) {
        return Deliver(AVk, AExtended, ATime, AScanCode, false);
    }
    bool Release(std::uint32_t AVk, bool AExtended = false, std::uint32_t ATime = 0,
                 std::uint32_t AScanCode = 0) {
        return Deliver(AVk, AExtended, ATime, AScanCode, true);
    }

    // --- what the test reads ---
    bool HookEnabled() const { return FCallback != nullptr; }
    bool MouseHookEnabled() const { return FMouseCallback != nullptr; }
    bool Loaded() const { return FLibrary.Loaded(); }
    int MissingMessages() const { return FMessages.Count; }
    const std::string& MissingFileName() const { return FMessages.FileName; }
    int Opens() const { return FLoader.Opens; }
    int Closes() const { return FLoader.Closes; }
    // "Enable" and "Disable" of the keyboard hook, in call order.
    const std::vector<std::string>& Calls() const { return FCalls; }

    // --- HookLibrary ---
    bool LoadHookLibrary() override { return FLibrary.LoadHookLibrary(); }
    void UnloadHookLibrary() override { FLibrary.UnloadHookLibrary(); }
    void EnableKeyboardHook(HookCallback ACallback, void* AContext,
                            std::uint32_t AReserved) override {
        FLibrary.EnableKeyboardHook(ACallback, AContext, AReserved);
    }
    void DisableKeyboardHook() override { FLibrary.DisableKeyboardHook(); }
    void EnableMouseHook(HookCallback ACallback, void* AContext,
                         std::uint32_t AReserved) override {
        FLibrary.EnableMouseHook(ACallback, AContext, AReserved);
    }
    void DisableMouseHook() override { FLibrary.DisableMouseHook(); }
    bool KeyDown(int AVirtualKey) const override { return FLibrary.KeyDown(AVirtualKey); }

private:
    static FakeHookLibrary*& Current() {
        static FakeHookLibrary* current = nullptr;
        return current;
    }

    bool Deliver(std::uint32_t AVk, bool AExtended, std::uint32_t ATime, std::uint32_t AScan,
                 bool ARelease) {
        SetKeyDown(AVk, !ARelease);
        if (!FCallback)
            return false;
        TKBDLLHOOKSTRUCT e;
        e.vkCode = AVk;
        e.scanCode = AScan;
        e.flags = (AExtended ? kHookFlagExtended : 0u) | (ARelease ? kHookFlagReleased : 0u);
        e.time = ATime;
        std::uint8_t blocked = 0;
        FCallback(FContext, 0, ARelease ? kHookMessageKeyUp : kHookMessageKeyDown, &e, &blocked);
        return blocked != 0;
    }

    static int EnableKeyboard(HookCallback ACallback, void* AContext, std::uint32_t) {
        Current()->FCalls.push_back("Enable");
        Current()->FCallback = ACallback;
        Current()->FContext = AContext;
        return 0;
    }
    static void DisableKeyboard() {
        Current()->FCalls.push_back("Disable");
        Current()->FCallback = nullptr;
        Current()->FContext = nullptr;
    }
    static int EnableMouse(HookCallback ACallback, void*, std::uint32_t) {
        Current()->FMouseCallback = ACallback;
        return 0;
    }
    static void DisableMouse() { Current()->FMouseCallback = nullptr; }
    static std::int16_t KeyState(std::int32_t AVk) {
        const auto& keys = Current()->FKeys;
        const bool down = AVk >= 0 && static_cast<std::size_t>(AVk) < keys.size() && keys[AVk];
        return down ? static_cast<std::int16_t>(0x8000) : 0;
    }

    struct Loader final : HookModuleLoader {
        int Opens = 0;
        int Closes = 0;
        bool Open(const std::string&) override {
            if (Current()->FMissing)
                return false;
            ++Opens;
            return true;
        }
        void* Find(const char* AName) override {
            if (Current()->FRemoved.count(AName))
                return nullptr;
            const std::string name = AName;
            if (name == kEnableKeyboardHookName)
                return reinterpret_cast<void*>(&EnableKeyboard);
            if (name == kDisableKeyboardHookName)
                return reinterpret_cast<void*>(&DisableKeyboard);
            if (name == kEnableMouseHookName)
                return reinterpret_cast<void*>(&EnableMouse);
            if (name == kDisableMouseHookName)
                return reinterpret_cast<void*>(&DisableMouse);
            if (name == kKeyStateName)
                return reinterpret_cast<void*>(&KeyState);
            return nullptr;
        }
        void Close() override { ++Closes; }
    };
    struct Messages final : HookLibraryMessages {
        int Count = 0;
        std::string FileName;
        void LibraryMissing(const std::string& AFileName) override {
            ++Count;
            FileName = AFileName;
        }
    };

    Loader FLoader;
    Messages FMessages;
    TModuleHookLibrary FLibrary;
    bool FMissing = false;
    std::set<std::string> FRemoved;
    std::array<bool, 256> FKeys{};
    HookCallback FCallback = nullptr;
    void* FContext = nullptr;
    HookCallback FMouseCallback = nullptr;
    std::vector<std::string> FCalls;
};

} // namespace qv::test
