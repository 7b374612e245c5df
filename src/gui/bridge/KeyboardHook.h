// The keyboard recorders the windows use: one TuiHook per recording window,
// made by a factory the window session owns.
#pragma once

#include <filesystem>
#include <memory>

#include "macros/uiHook.h"

class QWidget;

namespace qv::gui {

class HookFactory {
public:
    virtual ~HookFactory() = default;
    // A recorder for `window`; it lives no longer than the window.
    virtual std::unique_ptr<TuiHook> Make(QWidget& window) = 0;
};

// The program's recorders. On X11 they watch the whole desktop through
// libuiHook.so from ALibraryFolder (a missing library is reported in a
// message box, and nothing is recorded then); callbacks arrive on the GUI
// thread. Without X11 (Wayland) they capture the keys of the recording window
// itself while it has the focus.
std::unique_ptr<HookFactory> MakeSystemHookFactory(const std::filesystem::path& ALibraryFolder);

} // namespace qv::gui
