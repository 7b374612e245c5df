// The per-application entries of the monitor's tray menu, and the follower
// of the window in front on Qt's event loop: the source's descriptor is
// watched by a QSocketNotifier, so nothing is polled and no thread is needed.
// The rules and texts come from TAppProfiles and AppProfileMenuEntries; this
// class only shows them and hands the chosen entry back.
#pragma once

#include "app/AppProfiles.h"
#include "platform/window/ActiveWindow.h"
#include "ui/AppProfileMenu.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QSocketNotifier;

namespace qv {

class AppProfileTray : public QObject {
    Q_OBJECT
public:
    // `ASource` may be null (Wayland, no display): the menu then says why.
    // `ASwitch` asks for on-board slot 0 or 1, by the same road as the
    // menu's own profile entries.
    AppProfileTray(std::unique_ptr<ActiveWindowSource> ASource, TDesktopSession ASession,
                   std::filesystem::path ARulesFile, std::function<void(int ASlot)> ASwitch,
                   TOwnPrograms AOwn, QObject* AParent = nullptr);
    ~AppProfileTray() override;

    // Puts the entries into `AMenu` before `ABefore` (at the end when null)
    // and brings them up to date whenever the menu opens or the program in
    // front changes. Connect to Problem first: a broken rules file is
    // reported from here on.
    void AttachTo(QMenu* AMenu, QAction* ABefore = nullptr);

    // The mouse's active slot, as the monitor heard it.
    void ProfileIs(int ASlot);

    // The entries as the menu shows them now. A chosen entry acts once
    // control is back in the event loop.
    const std::vector<QAction*>& Actions() const { return FActions; }
    TAppProfiles& Profiles() { return FProfiles; }

signals:
    // Something the user should hear of: a rule not saved, or the rules
    // file found broken (once per fault).
    void Problem(const QString& AText);

private:
    void ReadEvents();
    void TakeEvents();
    void Refresh();
    void RebuildActions(const std::vector<TAppProfileMenuAction>& AShape);
    void Choose(TAppProfileMenuAction AAction);
    TAppProfileMenuState State();
    void ReportFault(const std::optional<TRulesError>& AFault);

    std::unique_ptr<ActiveWindowSource> FSource;
    TDesktopSession FSession;
    TAppProfiles FProfiles;
    QSocketNotifier* FNotifier = nullptr;
    QMenu* FMenu = nullptr;
    QAction* FBefore = nullptr;
    std::vector<QAction*> FActions;
    std::vector<TAppProfileMenuAction> FShape; // what FActions were made for
    std::optional<TRulesError> FReportedFault;
};

} // namespace qv
