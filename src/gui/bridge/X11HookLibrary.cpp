/*
 * Puts the core's module hook library on the Qt event loop. After loading, it looks up two more
 * entry points: one gives the X connection's descriptor and one dispatches that connection's
 * waiting events. Enabling the keyboard hook starts a QSocketNotifier on the descriptor, so
 * callbacks run on the GUI thread. Disabling the hook, unloading the library or destroying the
 * object stops the notifier. The other hook calls pass straight through to TModuleHookLibrary.
 */
#include "gui/bridge/X11HookLibrary.h"

#include <QMessageBox>
#include <QTimer>

#include "gui/bridge/Text.h"

namespace qv::gui {

void MessageBoxHookMessages::LibraryMissing(const std::string& AFileName) {
    // The text names the Windows file; every language shows ours instead.
    QString text = Tr("uiHook.dll can not be found!");
    // Only the file name is swapped inside the translated text, so the rest of each language's
    // sentence is kept.
    text.replace(QStringLiteral("uiHook.dll"), Q(AFileName));
    QMessageBox box(QMessageBox::Critical, Tr("Error"), text, QMessageBox::Ok);
    box.exec();
}

X11HookLibrary::X11HookLibrary(const std::filesystem::path& AProgramFolder)
    : FLoader(AProgramFolder), FLibrary(FLoader, FMessages) {}

X11HookLibrary::~X11HookLibrary() { StopWatching(); }

bool X11HookLibrary::LoadHookLibrary() {
    if (!FLibrary.LoadHookLibrary())
        return false;
    // If either entry point is missing, its pointer stays null and Watch later makes no notifier.
    FEventFd = reinterpret_cast<EventFdProc>(FLoader.Find("KeyboardHookEventFd"));
    FDispatch = reinterpret_cast<DispatchProc>(FLoader.Find("DispatchKeyboardHookEvents"));
    return true;
}

void X11HookLibrary::UnloadHookLibrary() {
    FLibrary.UnloadHookLibrary();
    // Watching stops only if the library is really unloaded. While Loaded() still holds after the
    // call, the entry points stay in use.
    if (!FLibrary.Loaded()) {
        StopWatching();
        FEventFd = nullptr;
        FDispatch = nullptr;
    }
}

void X11HookLibrary::EnableKeyboardHook(HookCallback ACallback, void* AContext,
                                        std::uint32_t AReserved) {
    FLibrary.EnableKeyboardHook(ACallback, AContext, AReserved);
    Watch();
}

void X11HookLibrary::DisableKeyboardHook() {
    StopWatching();
    FLibrary.DisableKeyboardHook();
}

void X11HookLibrary::EnableMouseHook(HookCallback ACallback, void* AContext,
                                     std::uint32_t AReserved) {
    FLibrary.EnableMouseHook(ACallback, AContext, AReserved);
}

void X11HookLibrary::DisableMouseHook() { FLibrary.DisableMouseHook(); }

bool X11HookLibrary::KeyDown(int AVirtualKey) const { return FLibrary.KeyDown(AVirtualKey); }

void X11HookLibrary::Watch() {
    StopWatching();
    // If either entry point is missing or the descriptor is negative, no notifier is made.
    const int fd = FEventFd && FDispatch ? FEventFd() : -1;
    if (fd < 0)
        return;
    FNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &X11HookLibrary::Dispatch);
    // Events the connection read while the hook was set up wait in its queue,
    // where the notifier does not see them.
    QTimer::singleShot(0, FNotifier.data(), [this] { Dispatch(); });
}

void X11HookLibrary::StopWatching() {
    if (!FNotifier)
        return;
    // Possibly called from a callback inside the notifier's own signal.
    FNotifier->setEnabled(false);
    FNotifier->deleteLater();
    // Clearing FNotifier makes Dispatch do nothing for any notifier signal or zero-delay call that
    // is still queued.
    FNotifier = nullptr;
}

void X11HookLibrary::Dispatch() {
    if (FDispatch && FNotifier)
        FDispatch();
}

} // namespace qv::gui
