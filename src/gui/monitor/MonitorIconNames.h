// The names of the tray monitor's pictures, which the build draws
// (quorvane-monitoricons) and the monitor shows from its resources.
#pragma once

#include <QString>

namespace qv::gui {

// The picture for the active on-board profile (0 or 1; anything else shows
// none) while the mouse is there, or grey while it is not.
inline QString MonitorIconName(int AActiveSlot, bool AMousePresent) {
    const QString number =
        AActiveSlot == 0 || AActiveSlot == 1 ? QString::number(AActiveSlot + 1) : QStringLiteral("none");
    return QStringLiteral("monitor-%1%2.png").arg(number, AMousePresent ? QString() : QStringLiteral("-absent"));
}

} // namespace qv::gui
