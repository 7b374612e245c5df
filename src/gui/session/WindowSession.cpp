/*
 * Builds the configuration window's object graph from WindowSessionOptions and tears it down in a
 * chosen order. Create fills a privately constructed session step by step, and each piece takes
 * references to pieces made before it: the HID platform first, then the registry, the language
 * manager, the data module, the device data, the worker and its effects, the companion link, the
 * hooks, the window, device events, and the filter-driver command with its dispatch pump. The
 * window reports language changes back through FollowLanguage, which swaps Qt's own translator.
 * The destructor stops the worker, events and pump before the window their callbacks reach goes
 * away.
 */
#include "gui/session/WindowSession.h"

#include "app/BusCompanionLink.h"
#include "app/DeviceBackend.h"
#include "app/FilterDriverConfig.h"
#include "app/OtherConfig.h"
#include "app/ProgramPaths.h"
#include "device/SystemMouseWorker.h"
#include "platform/devnotify/DeviceMonitor.h"
#include "platform/locale/Locale.h"
#include "platform/shell/Folders.h"
#include "profiles/DayCount.h"

#include <QApplication>
#include <QLibraryInfo>

#include <thread>

namespace qv::gui {
namespace {

// Qt's own translations for the interface languages that Debian ships.
QString QtLocaleOf(const std::string& AShortID) {
    // Any ID not listed here gives an empty string, and FollowLanguage then installs no Qt
    // translator.
    if (AShortID == "0804")
        return QStringLiteral("zh_CN");
    if (AShortID == "0404")
        return QStringLiteral("zh_TW");
    if (AShortID == "0419")
        return QStringLiteral("ru");
    return {};
}

} // namespace

std::unique_ptr<WindowSession> WindowSession::Create(WindowSessionOptions AOptions,
                                                     std::string& AError) {
    // A plain new, because the constructor is private and std::make_unique could not call it.
    std::unique_ptr<WindowSession> s(new WindowSession);
    s->FOptions = std::move(AOptions);
    const TProgramFolders& folders = s->FOptions.Folders;
    const std::filesystem::path& folder = folders.Data;
    // Nothing else is built when this fails; AError already holds MakeHidPlatform's message and
    // the partly filled session is discarded.
    s->FPlatform = MakeHidPlatform(s->FOptions.Device, AError);
    if (!s->FPlatform)
        return nullptr;
    // Moving the store out leaves FOptions.RegistryStore null; the session's FRegistry becomes its
    // only owner.
    s->FRegistry =
        s->FOptions.RegistryStore ? std::move(s->FOptions.RegistryStore) : CreateRegistry();
    s->FLanguage = std::make_unique<TuiLanguage>(CreateSystemLocale(), TranslationFilePath(folder));
    const std::filesystem::path configIni = ConfigIniPath(folder);
    // Both callbacks are evaluated on each call: the day count comes from the clock at that
    // moment, and the other settings are reread from config.ini through the path captured by
    // value.
    s->FDM = std::make_unique<TDM>(
        TDMDependencies{*s->FRegistry, DocumentsFolder(), s->FLanguage->GetOSDefaultLang(),
                        [] { return LocalDayCount(std::chrono::system_clock::now()); },
                        [configIni] { return ReadOtherConfig(configIni); }});
    s->FHid =
        std::make_unique<TuiHIDData>(*s->FPlatform, ConfiguredHidDeviceList(configIni.string()));
    // With TouchDesktop false, FDesktop stays null; WindowEffects and the window's settings
    // callback both receive that null.
    if (s->FOptions.TouchDesktop)
        s->FDesktop = std::shared_ptr<SystemMouseSettings>(CreateDesktopMouseSettings());
    s->FWorker = std::make_unique<DeviceWorker>(*s->FHid);
    s->FEffects = std::make_unique<WindowEffects>(*s->FWorker, s->FDesktop);
    s->FBus = std::move(s->FOptions.Bus);
    // Without a bus the window still gets a companion link, one that does nothing.
    if (s->FBus)
        s->FCompanion = std::make_unique<TBusCompanionLink>(*s->FBus);
    else
        s->FCompanion = std::make_unique<TNoCompanionLink>();

    s->FHooks =
        s->FOptions.Hooks ? std::move(s->FOptions.Hooks) : MakeSystemHookFactory(folders.Library);

    // Captured raw by the language callback; it stays valid because the session owns the window
    // and outlives it.
    WindowSession* session = s.get();
    // The copy keeps the settings object alive for the callback on its own terms, independent of
    // the session's member.
    std::shared_ptr<SystemMouseSettings> desktop = s->FDesktop;
    s->FWindow = std::make_unique<MainWindow>(MainWindowParts{
        {*s->FDM, *s->FLanguage, *s->FRegistry, *s->FCompanion, *s->FEffects, *s->FWorker, *s->FHid,
         folders,
         [desktop](const TSystemMouseSettings& settings) {
             if (desktop)
                 HandSystemMouseSettingsToWorker(desktop, settings);
         },
         [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }},
        [session](const std::string& id) { session->FollowLanguage(id); }, *s->FHooks});

    // A null monitor makes DeviceEvents work without device notifications.
    s->FEvents = std::make_unique<DeviceEvents>(s->FOptions.WatchDevices ? CreateHidDeviceMonitor()
                                                                         : nullptr);
    // No handlers and no calls: it only reads its settings and watches devices.
    s->FFilterDriverSystem = CreateSystemFilterDriverSystem();
    // The command receives a second monitor of its own, not the one handed to DeviceEvents.
    s->uiSTDCommand1 = std::make_unique<TuiSTDCommand>(TSTDCommandParts{
        *s->FFilterDriverSystem, ReadFilterDriverSettings(configIni), folder,
        s->FOptions.WatchDevices ? CreateHidDeviceMonitor() : nullptr, TuiSTDCommand::TClock::now()});
    TuiSTDCommand* command = s->uiSTDCommand1.get();
    // The pump waits on the command's descriptor and timeout and calls Dispatch; its captured
    // pointer stays valid because the destructor resets the pump before the command.
    s->FSTDCommandPump = std::make_unique<DispatchPump>(DispatchPump::Source{
        command->Fd(),
        [command](DispatchPump::TClock::time_point now) { return command->NextTimeout(now); },
        [command](DispatchPump::TClock::time_point now) { command->Dispatch(now); }});
    MainWindow* window = s->FWindow.get();
    // Every device arrival reported by the monitor is forwarded to the window's rules.
    s->FEvents->OnArrival = [window] { window->Rules().DeviceArrival(); };
    // The monitor's messages; a second window cannot start (single
    // instance), so the endpoint is ours unless no bus is there. The caller
    // is answered once the message has been carried out and stored, which
    // waits while a modal window is open.
    if (s->FBus)
        s->FBus->Serve(TCompanionEndpoint::Configuration,
                       [window](const TCompanionMessage& message, TCompanionAnswer answer) {
                           window->Rules().AcceptCompanionMessage(message, std::move(answer));
                       });
    return s;
}

// The order of the explicit resets matters. The members not reset here are destroyed afterwards in
// reverse declaration order, so they outlive the window.
WindowSession::~WindowSession() {
    // Device work still queued finishes before anything it uses goes away.
    FWorker.reset();
    // Events go before the window so that no arrival callback can reach a window that is gone.
    FEvents.reset();
    // The pump goes before the command whose descriptor and callbacks it uses.
    FSTDCommandPump.reset();
    uiSTDCommand1.reset();
    // The endpoint goes before the window its messages reach.
    FBus.reset();
    FWindow.reset();
    // The active translation list is cleared only once the window has been destroyed.
    SetActiveTranslationList(std::nullopt);
}

void WindowSession::FollowLanguage(const std::string& AShortID) {
    // Removing first means a language without a Qt translation leaves none installed, instead of
    // keeping the previous language's strings.
    QCoreApplication::removeTranslator(&FQtTranslator);
    const QString locale = QtLocaleOf(AShortID);
    // The file loaded is "qtbase_" plus the locale, from Qt's translations folder. If loading
    // fails, no translator is installed and Qt's strings stay untranslated.
    if (!locale.isEmpty() && FQtTranslator.load(QStringLiteral("qtbase_") + locale,
                                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&FQtTranslator);
}

} // namespace qv::gui
