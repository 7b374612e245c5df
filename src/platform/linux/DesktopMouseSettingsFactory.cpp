// Picks the desktops whose mouse settings the program writes.
#include "platform/linux/GnomeMouseSettings.h"
#include "platform/linux/KdeMouseSettings.h"
#include "platform/linux/X11MouseSettings.h"
#include "platform/mouse/DesktopMouseSettings.h"
#include "platform/mouse/MouseSettingMapping.h"
#include "platform/shell/Folders.h"

#include <cstdlib>

namespace qv {
namespace {

// An unset variable reads as empty, so it cannot be told from one set to nothing.
std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

} // namespace

std::unique_ptr<SystemMouseSettings> CreateDesktopMouseSettings() {
    // Only whether DISPLAY is set matters here, not its value.
    const TDesktopChoice choice =
        ChooseDesktops(Environment("XDG_CURRENT_DESKTOP"), Environment("XDG_SESSION_TYPE"),
                       !Environment("DISPLAY").empty());
    std::vector<std::unique_ptr<SystemMouseSettings>> desktops;
    if (choice.Gnome)
        desktops.push_back(std::make_unique<GnomeMouseSettings>());
    if (choice.Kde) {
        // KDE settings go to kdeglobals in the user's config folder; when that folder cannot be
        // found, KDE is left out even though it was chosen.
        if (const std::optional<std::filesystem::path> config = UserConfigFolder())
            desktops.push_back(std::make_unique<KdeMouseSettings>(*config / "kdeglobals"));
    }
    if (choice.X11)
        desktops.push_back(std::make_unique<X11MouseSettings>());
    // With no desktop left, a NullMouseSettings object is returned in place of a null pointer.
    if (desktops.empty())
        return std::make_unique<NullMouseSettings>();
    return std::make_unique<DesktopMouseSettings>(std::move(desktops));
}

} // namespace qv
