/*
 * Builds the tray monitor in a fixed order and tears it down in a chosen one. Create first claims
 * the single-instance guard and checks the bus. It then makes the HID platform, registry,
 * language, HID data, stored profiles and tray, and wires the rules to them through lambdas over
 * the session pointer. Next it serves the monitor endpoint, adds the per-application entries when
 * there is a configuration folder, and finally connects device events and shows the icon. AStart
 * tells the caller why a null result came back. The destructor removes the event sources and the
 * per-application tray first, then the bus endpoint before the rules its handler calls.
 */
#include "gui/monitor/MonitorSession.h"

#include "app/DeviceBackend.h"
#include "app/ProgramPaths.h"
#include "app/ProgramStart.h"
#include "localisation/Translate.h"
#include "platform/devnotify/DeviceMonitor.h"
#include "platform/locale/Locale.h"
#include "platform/shell/Folders.h"
#include "ui/MonitorTexts.h"

#include <QCoreApplication>

namespace qv::gui {

std::unique_ptr<MonitorSession> MonitorSession::Create(MonitorSessionOptions AOptions,
                                                       MonitorStart& AStart, std::string& AError) {
    // Failed stays the answer for every early return that sets nothing else, such as
    // MakeHidPlatform failing with its message in AError.
    AStart = MonitorStart::Failed;
    std::unique_ptr<MonitorSession> s(new MonitorSession);
    s->FOptions = std::move(AOptions);
    CompanionBus& bus = *s->FOptions.Bus;
    // One monitor at a time, before anything is read: the guard tells also
    // without a session bus, the bus name a monitor with another guard
    // folder (another XDG_RUNTIME_DIR) on the same bus.
    TProgramStart guard = ClaimProgramInstance(kMonitorSingleInstanceName);
    if (guard.Decision == TStartDecision::AlreadyRunning ||
        bus.Running(TCompanionEndpoint::Monitor)) {
        AStart = MonitorStart::AnotherRuns;
        return nullptr;
    }
    // The lock lives as long as the session. An early null return destroys s, and the guard with
    // it.
    s->FGuard = std::move(guard.Guard);
    const std::filesystem::path& folder = s->FOptions.Folders.Data;
    s->FPlatform = MakeHidPlatform(s->FOptions.Device, AError);
    if (!s->FPlatform)
        return nullptr;
    s->FRegistry =
        s->FOptions.RegistryStore ? std::move(s->FOptions.RegistryStore) : CreateRegistry();
    s->FLanguage = std::make_unique<TuiLanguage>(CreateSystemLocale(), TranslationFilePath(folder));
    s->FHid = std::make_unique<TuiHIDData>(*s->FPlatform,
                                           ConfiguredHidDeviceList(ConfigIniPath(folder).string()));
    s->FStored =
        std::make_unique<TStoredProfiles>(*s->FRegistry, folder, s->FLanguage->GetOSDefaultLang());
    s->FTray = std::make_unique<MonitorTray>();

    // The rule callbacks hold this raw pointer. They can reach FStored, FHid and FLanguage because
    // the destructor resets FRules while those still exist.
    MonitorSession* session = s.get();
    s->FRules = std::make_unique<TMonitorRules>(
        *s->FTray,
        TMonitorDependencies{bus, *s->FLanguage, s->FOptions.Folders.Programs,
                             [session] {
                                 const std::unique_ptr<TDM> dm = session->FStored->Load();
                                 const int languages =
                                     static_cast<int>(session->FLanguage->Languages().size());
                                 return TMonitorStoredState{
                                     dm->ProfileGroupIndex(),
                                     UsableLanguageIndex(dm->FAllProfileSettingInfo, languages)};
                             },
                             [session](int slot) {
                                 // The monitor learns of its own switch from the result.
                                 TNoCompanionLink nobody;
                                 return session->FStored->Switch(slot, *session->FHid, nobody);
                             },
                             [session] { return MousePresent(*session->FHid); },
                             [session](int slot) {
                                 // FAppProfiles is null when there is no configuration folder and
                                 // before it is made, and a report made then is dropped.
                                 if (session->FAppProfiles)
                                     session->FAppProfiles->ProfileIs(slot);
                             }});
    s->FTray->Attach(*s->FRules);
    // Start comes after Attach, so the tray already knows its rules when the first Refresh
    // arrives.
    s->FRules->Start();

    TMonitorRules* rules = s->FRules.get();
    s->FServing = bus.Serve(TCompanionEndpoint::Monitor,
                            [rules](const TCompanionMessage& message, TCompanionAnswer answer) {
                                rules->AcceptMessage(message);
                                // Each message is answered, with nothing in the answer, as soon as
                                // the rules have taken it.
                                answer();
                            });
    // Serve failing while the endpoint runs means another monitor took it between the first check
    // and now. Serve failing with no endpoint running, as when there is no session bus, still lets
    // this monitor run, unserved.
    if (!s->FServing && bus.Running(TCompanionEndpoint::Monitor)) {
        AStart = MonitorStart::AnotherRuns; // started at the same moment, and won
        return nullptr;
    }

    // "Use Profile N for <program>": the program in front switches the
    // profile by the same road as the menu's own profile entries.
    if (const auto config = UserConfigFolder()) {
        s->FAppProfiles = std::make_unique<AppProfileTray>(
            OpenActiveWindowSource(), CurrentDesktopSession(), AppProfileRulesPath(*config),
            [rules](int slot) { rules->SelectSlot(slot); },
            OurOwnPrograms(QCoreApplication::applicationPid()));
        MonitorTray* tray = s->FTray.get();
        QObject::connect(s->FAppProfiles.get(), &AppProfileTray::Problem, tray,
                         [tray](const QString& text) {
                             tray->Notify({Translate(texts::kMonitorTitle), text.toStdString()});
                         });
        s->FAppProfiles->AttachTo(&s->FTray->Menu(), s->FTray->SectionAnchor());
        // The new entries get the slot the rules already know, since reports made before
        // FAppProfiles existed were dropped.
        if (rules->View().ActiveSlot >= 0)
            s->FAppProfiles->ProfileIs(rules->View().ActiveSlot);
    }

    // With WatchDevices false, DeviceEvents is given a null monitor.
    s->FEvents = std::make_unique<DeviceEvents>(s->FOptions.WatchDevices ? CreateHidDeviceMonitor()
                                                                         : nullptr);
    // Arrival and removal both make the rules look at the devices again.
    s->FEvents->OnArrival = [rules] { rules->DevicesChanged(); };
    s->FEvents->OnRemoval = [rules] { rules->DevicesChanged(); };
    s->FTray->Icon().show();
    // Running is set only when everything is built and the icon is shown.
    AStart = MonitorStart::Running;
    return s;
}

MonitorSession::~MonitorSession() {
    FEvents.reset();
    FAppProfiles.reset();
    // The endpoint goes before the rules its messages reach.
    FOptions.Bus.reset();
    FRules.reset();
    SetActiveTranslationList(std::nullopt);
}

} // namespace qv::gui
