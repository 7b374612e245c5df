// The monitor's tray icon and menu: shows the rules' view (the icon tells
// the active on-board profile and whether the mouse is there) and forwards
// the menu's choices to the rules.
#pragma once

#include "ui/MonitorRules.h"

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

namespace qv::gui {

// The tray picture: the program's mouse with the active profile's number;
// grey while the mouse is not there.
QIcon MonitorIcon(int AActiveSlot, bool AMousePresent);

class MonitorTray final : public QObject, public TMonitorHost {
    Q_OBJECT
public:
    MonitorTray();

    // Must be called once, before the first Refresh; ARules must outlive the tray.
    void Attach(TMonitorRules& ARules);
    // Whether the desktop has a tray to show the icon in.
    static bool TrayAvailable();

    QSystemTrayIcon& Icon() { return FIcon; }
    QMenu& Menu() { return FMenu; }

    // TMonitorHost
    void Refresh() override;
    void Notify(const TMonitorNotice& ANotice) override;
    void Quit() override;

private:
    TMonitorRules* FRules = nullptr;
    QMenu FMenu;
    QSystemTrayIcon FIcon;
};

} // namespace qv::gui
