#include "gui/bridge/KeyboardHook.h"

#include <QGuiApplication>

#include "gui/bridge/WindowKeyCapture.h"
#include "gui/bridge/X11HookLibrary.h"

namespace qv::gui {
namespace {

class SystemHookFactory final : public HookFactory {
public:
    explicit SystemHookFactory(std::filesystem::path AProgramFolder)
        : FProgramFolder(std::move(AProgramFolder)) {}

    std::unique_ptr<TuiHook> Make(QWidget& AWindow) override {
        // Only a program on the X11 desktop can watch every key; elsewhere
        // (Wayland, or no display) the window captures its own keys.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return std::make_unique<TuiHook>(std::make_unique<WindowKeyCapture>(AWindow));
        if (!FLibrary)
            FLibrary = std::make_unique<X11HookLibrary>(FProgramFolder);
        return std::make_unique<TuiHook>(*FLibrary);
    }

private:
    std::filesystem::path FProgramFolder;
    // Loaded once for the process while recorders use it; outlives them all.
    std::unique_ptr<X11HookLibrary> FLibrary;
};

} // namespace

std::unique_ptr<HookFactory> MakeSystemHookFactory(const std::filesystem::path& AProgramFolder) {
    return std::make_unique<SystemHookFactory>(AProgramFolder);
}

} // namespace qv::gui
