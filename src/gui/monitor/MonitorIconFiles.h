// The tray monitor's pictures, which the build draws (quorvane-monitoricons)
// and the monitor shows from its resources. Each is a square of
// kMonitorIconSize pixels, stored as bare premultiplied RGBA bytes: Qt's
// image readers would load every image format plugin to read one PNG.
#pragma once

#include <QImage>
#include <QString>

namespace qv::gui {

inline constexpr int kMonitorIconSize = 64;
inline constexpr QImage::Format kMonitorIconFormat = QImage::Format_RGBA8888_Premultiplied;
inline constexpr qsizetype kMonitorIconBytes = qsizetype{kMonitorIconSize} * kMonitorIconSize * 4;

// The picture for the active on-board profile (0 or 1; anything else shows
// none) while the mouse is there, or grey while it is not.
inline QString MonitorIconName(int AActiveSlot, bool AMousePresent) {
    const QString number = AActiveSlot == 0 || AActiveSlot == 1 ? QString::number(AActiveSlot + 1)
                                                                : QStringLiteral("none");
    return QStringLiteral("monitor-%1%2.rgba")
        .arg(number, AMousePresent ? QString() : QStringLiteral("-absent"));
}

} // namespace qv::gui
