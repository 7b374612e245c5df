#include "platform/hook/HookLibrary.h"

#include <utility>

namespace qv {

TModuleHookLibrary::TModuleHookLibrary(HookModuleLoader& ALoader, HookLibraryMessages& AMessages,
                                       std::string AFileName)
    : FLoader(ALoader), FMessages(AMessages), FFileName(std::move(AFileName)) {}

TModuleHookLibrary::~TModuleHookLibrary() {
    if (FLoaded)
        Release();
}

bool TModuleHookLibrary::LoadHookLibrary() {
    if (FLoaded) {
        ++FUsers;
        return true;
    }
    if (!FLoader.Open(FFileName)) {
        FMessages.LibraryMissing(FFileName);
        return false;
    }
    FLoaded = true;
    FEnableKeyboardHook = reinterpret_cast<EnableHookProc>(FLoader.Find(kEnableKeyboardHookName));
    FDisableKeyboardHook =
        reinterpret_cast<DisableHookProc>(FLoader.Find(kDisableKeyboardHookName));
    FEnableMouseHook = reinterpret_cast<EnableHookProc>(FLoader.Find(kEnableMouseHookName));
    FDisableMouseHook = reinterpret_cast<DisableHookProc>(FLoader.Find(kDisableMouseHookName));
    FKeyState = reinterpret_cast<KeyStateProc>(FLoader.Find(kKeyStateName));
    if (!FEnableKeyboardHook || !FDisableKeyboardHook || !FEnableMouseHook || !FDisableMouseHook) {
        // A library of the right name but the wrong kind: no message.
        Release();
        return false;
    }
    FUsers = 1;
    return true;
}

void TModuleHookLibrary::UnloadHookLibrary() {
    // Several recorders may share the loaded library; releasing it under one
    // that still holds a hook would leave the library calling freed code.
    if (!FLoaded || --FUsers > 0)
        return;
    Release();
}

void TModuleHookLibrary::Release() {
    FLoaded = false;
    FUsers = 0;
    FEnableKeyboardHook = nullptr;
    FDisableKeyboardHook = nullptr;
    FEnableMouseHook = nullptr;
    FDisableMouseHook = nullptr;
    FKeyState = nullptr;
    FLoader.Close();
}

void TModuleHookLibrary::EnableKeyboardHook(HookCallback ACallback, void* AContext,
                                            std::uint32_t AReserved) {
    if (FEnableKeyboardHook)
        FEnableKeyboardHook(ACallback, AContext, AReserved);
}

void TModuleHookLibrary::DisableKeyboardHook() {
    if (FDisableKeyboardHook)
        FDisableKeyboardHook();
}

void TModuleHookLibrary::EnableMouseHook(HookCallback ACallback, void* AContext,
                                         std::uint32_t AReserved) {
    if (FEnableMouseHook)
        FEnableMouseHook(ACallback, AContext, AReserved);
}

void TModuleHookLibrary::DisableMouseHook() {
    if (FDisableMouseHook)
        FDisableMouseHook();
}

bool TModuleHookLibrary::KeyDown(int AVirtualKey) const {
    return FKeyState && (static_cast<std::uint16_t>(FKeyState(AVirtualKey)) & 0x8000u) != 0;
}

} // namespace qv
