// The monitor's tray icon and menu: shows the rules' view (the icon tells
// the active on-board profile and whether the mouse is there) and forwards
// the menu's choices to the rules.
#pragma once

#include "ui/MonitorRules.h"

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <optional>
#include <utility>
#include <vector>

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
    // Entries that other parts put straight into the menu go before this
    // separator, which stays in place for the tray's life (just above "Open
    // configuration"). Qt folds it into a neighbouring separator.
    QAction* SectionAnchor() { return FAnchor; }

    // TMonitorHost
    void Refresh() override;
    void Notify(const TMonitorNotice& ANotice) override;
    void Quit() override;

private:
    void RebuildActions(const std::vector<TMonitorMenuEntry>& AMenu);

    TMonitorRules* FRules = nullptr;
    QMenu FMenu;
    QSystemTrayIcon FIcon;
    QAction* FAnchor = nullptr;
    // The tray's own actions, one for each entry of the view's menu, and the
    // identifiers they were made for (0 for a separator).
    std::vector<QAction*> FOwn;
    std::vector<int> FShape;
    // The active slot and mouse presence the icon shows; none at first.
    std::optional<std::pair<int, bool>> FPicture;
};

} // namespace qv::gui
