// The hook library on X11: libuiHook.so loaded by the core's rules, with its
// X connection watched on the GUI thread so that callbacks arrive there.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include <filesystem>

#include "platform/hook/HookLibrary.h"
#include "platform/linux/DlopenHookLibrary.h"

namespace qv::gui {

// "uiHook.dll can not be found!" in the user's language, naming the file as
// it is called here, in a plain message box with the caption "Error".
class MessageBoxHookMessages final : public HookLibraryMessages {
public:
    void LibraryMissing(const std::string& AFileName) override;
};

class X11HookLibrary final : public QObject, public HookLibrary {
public:
    explicit X11HookLibrary(const std::filesystem::path& AProgramFolder);
    ~X11HookLibrary() override;

    bool LoadHookLibrary() override;
    void UnloadHookLibrary() override;
    void EnableKeyboardHook(HookCallback ACallback, void* AContext,
                            std::uint32_t AReserved) override;
    void DisableKeyboardHook() override;
    void EnableMouseHook(HookCallback ACallback, void* AContext,
                         std::uint32_t AReserved) override;
    void DisableMouseHook() override;
    bool KeyDown(int AVirtualKey) const override;

private:
    using EventFdProc = int (*)();
    using DispatchProc = void (*)();
    void Watch();
    void StopWatching();
    void Dispatch();

    DlopenHookModuleLoader FLoader;
    MessageBoxHookMessages FMessages;
    TModuleHookLibrary FLibrary;
    EventFdProc FEventFd = nullptr;
    DispatchProc FDispatch = nullptr;
    QPointer<QSocketNotifier> FNotifier;
};

} // namespace qv::gui
