#include "gui/appprofiles/AppProfileTray.h"

#include <QAction>
#include <QMenu>
#include <QSocketNotifier>
#include <QTimer>
#include <QtGlobal>

namespace qv {

namespace {

// Menu texts take '&' for a shortcut mark; a program's name is shown as it is.
QString MenuText(const std::string& AText) {
    return QString::fromStdString(AText).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

AppProfileTray::AppProfileTray(std::unique_ptr<ActiveWindowSource> ASource,
                               TDesktopSession ASession, std::filesystem::path ARulesFile,
                               std::function<void(int ASlot)> ASwitch, TOwnPrograms AOwn,
                               QObject* AParent)
    : QObject(AParent), FSource(std::move(ASource)), FSession(ASession),
      FProfiles(std::move(ARulesFile), std::move(ASwitch), std::move(AOwn)) {
    if (!FSource)
        return;
    FNotifier = new QSocketNotifier(FSource->EventDescriptor(), QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &AppProfileTray::ReadEvents);
    // The window in front at start; the menu is brought up to date when attached.
    TakeEvents();
}

AppProfileTray::~AppProfileTray() = default;

void AppProfileTray::AttachTo(QMenu* AMenu, QAction* ABefore) {
    FMenu = AMenu;
    FBefore = ABefore;
    connect(AMenu, &QMenu::aboutToShow, this, &AppProfileTray::Refresh);
    Refresh();
}

void AppProfileTray::ProfileIs(int ASlot) {
    FProfiles.ProfileIs(ASlot);
}

void AppProfileTray::ReadEvents() {
    TakeEvents();
    Refresh();
}

void AppProfileTray::TakeEvents() {
    if (auto window = FSource->Dispatch())
        FProfiles.WindowInFront(*window);
    if (!FSource->Connected()) {
        // The display is gone; its descriptor would stay readable for ever.
        FNotifier->setEnabled(false);
        qWarning(
            "quorvane-monitor: the X display went away; programs in front are no longer followed");
    }
}

TAppProfileMenuState AppProfileTray::State() {
    TAppProfileMenuState state;
    state.Session = FSession;
    state.Following = FSource && FSource->Connected();
    if (!state.Following)
        return state;
    state.ProgramInFront = FProfiles.ProgramInFront();
    state.RuleSlot = FProfiles.SlotForProgramInFront();
    state.RulesFault = FProfiles.RulesFault();
    state.RulesPath = FProfiles.RulesPath().string();
    return state;
}

void AppProfileTray::Refresh() {
    if (!FMenu)
        return;
    const TAppProfileMenuState state = State();
    ReportFault(state.RulesFault);
    const std::vector<TAppProfileMenuEntry> entries = AppProfileMenuEntries(state);
    std::vector<TAppProfileMenuAction> shape;
    for (const TAppProfileMenuEntry& entry : entries)
        shape.push_back(entry.Action);
    // The same entries are changed in place, so that an open menu keeps its
    // actions while the program in front changes beneath it.
    if (shape != FShape) {
        RebuildActions(shape);
        FShape = std::move(shape);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QAction* action = FActions[i];
        action->setText(MenuText(entries[i].Text));
        action->setEnabled(entries[i].Enabled);
        action->setCheckable(entries[i].Checkable);
        action->setChecked(entries[i].Checked);
    }
}

void AppProfileTray::RebuildActions(const std::vector<TAppProfileMenuAction>& AShape) {
    for (QAction* action : FActions) {
        FMenu->removeAction(action);
        action->deleteLater();
    }
    FActions.clear();
    for (const TAppProfileMenuAction chosen : AShape) {
        auto* action = new QAction(FMenu);
        if (chosen != TAppProfileMenuAction::None) {
            // Once the menu has let go of the action: the switch it may ask
            // for changes the menu.
            connect(action, &QAction::triggered, this, [this, chosen] {
                QTimer::singleShot(0, this, [this, chosen] { Choose(chosen); });
            });
        }
        FMenu->insertAction(FBefore, action);
        FActions.push_back(action);
    }
}

void AppProfileTray::Choose(TAppProfileMenuAction AAction) {
    const std::optional<int> slot = SlotOfAction(AAction);
    if (!slot)
        return;
    if (const auto error = FProfiles.UseSlotForProgramInFront(*slot))
        emit Problem(QString::fromStdString(RuleNotSavedText(*error)));
    Refresh();
}

void AppProfileTray::ReportFault(const std::optional<TRulesError>& AFault) {
    if (AFault == FReportedFault)
        return;
    FReportedFault = AFault;
    if (!AFault)
        return;
    const QString text =
        QString::fromStdString(RulesFileNotUsedText(FProfiles.RulesPath().string(), *AFault));
    qWarning("quorvane-monitor: %s", qUtf8Printable(text));
    emit Problem(text);
}

} // namespace qv
