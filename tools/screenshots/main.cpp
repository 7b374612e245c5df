// quorvane-screenshots: renders the windows to PNG files on the offscreen
// platform with the virtual mouse and an in-memory registry: every page in
// every language, the function menu, the key capture windows, the message
// dialog, the macro manager and the "Create macro" window, the main window's
// controls in each of their states, the window during an Apply, and the tray
// monitor's menu in every language and its icons.
#include "AssignmentShots.h"
#include "MacroScreens.h"
#include "StateShots.h"
#include "gui/bridge/Text.h"
#include "gui/dialog/MessageDialog.h"
#include "gui/monitor/MonitorSession.h"
#include "gui/session/WindowSession.h"
#include "gui/skin/Skin.h"
#include "platform/linux/DBusCompanionBus.h"
#include "platform/registry/MemoryRegistry.h"
#include "ui/MainWindowTexts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>

#include <iostream>

namespace {

// One name per page index, used in the file names. The array's size is kPageCount.
constexpr std::array<const char*, qv::kPageCount> kPageNames{"main", "dpi", "light", "info"};

using qv::shots::Settle;

// Settles before grabbing so that the widget has been painted. It has the SaveWidget shape, so it
// is passed to SaveMacroScreens as it is.
bool Save(QWidget& AWidget, const QString& AFile) {
    Settle();
    return qv::shots::Save(AWidget.grab(), AFile);
}

// The monitor's menu in each language, and its icon for each state.
bool SaveMonitor(const QString& AFolder, int ALanguages) {
    // The monitor gets an emulated device, a registry kept in memory and no watching of devices,
    // so nothing on the machine is read or changed.
    qv::gui::MonitorSessionOptions options;
    options.Device = "emulator";
    options.Folders =
        qv::LocateProgramFolders().value_or(qv::ProgramFoldersIn(std::filesystem::current_path()));
    options.RegistryStore = std::make_unique<qv::MemoryRegistry>();
    options.WatchDevices = false;
    // No bus: nothing outside is reached.
    options.Bus = std::make_unique<qv::DBusCompanionBus>(QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/quorvane-screenshots"), QStringLiteral("none")));
    // Create sets this value; it starts as Failed.
    qv::gui::MonitorStart start = qv::gui::MonitorStart::Failed;
    std::string error;
    auto monitor = qv::gui::MonitorSession::Create(std::move(options), start, error);
    if (!monitor) {
        std::cerr << "quorvane-screenshots: " << error << '\n';
        return false;
    }
    bool ok = true;
    // For each language, the monitor gets a language change and then a profile message whose last
    // value alternates between 0 and 1 (language % 2).
    for (int language = 0; language < ALanguages; ++language) {
        monitor->Rules().AcceptMessage(
            {qv::kMsgLanguageChanged, static_cast<std::uint64_t>(language), 0});
        monitor->Rules().AcceptMessage({qv::kMsgProfileActivated, 1, language % 2});
        QMenu& menu = monitor->Tray().Menu();
        // The menu is popped up so that it is laid out and visible for the grab, then hidden
        // again.
        menu.popup(QPoint(0, 0));
        ok &= Save(menu, QStringLiteral("%1/monitor-menu-%2.png").arg(AFolder).arg(language));
        menu.hide();
    }
    // Four 64-pixel icons in 72-pixel cells with a 4-pixel margin, at x = 4, 76, 148 and 220. They
    // run present slot 0, present slot 1, absent slot 0, absent slot 1.
    QPixmap icons(4 * 72, 72);
    icons.fill(QColor(0x30, 0x30, 0x30));
    QPainter painter(&icons);
    int x = 4;
    for (const bool present : {true, false})
        for (const int slot : {0, 1}) {
            painter.drawPixmap(x, 4, qv::gui::MonitorIcon(slot, present).pixmap(64, 64));
            x += 72;
        }
    // The painter is ended before the picture is saved.
    painter.end();
    if (!icons.save(QStringLiteral("%1/monitor-icons.png").arg(AFolder))) {
        std::cerr << "quorvane-screenshots: cannot write the monitor's icons\n";
        ok = false;
    }
    // Drops the named connection opened for the bus above.
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // `--help` exits with 0; a wrong number of arguments prints the same text and exits with 100.
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::cout << "Usage: quorvane-screenshots FOLDER\n"
                     "Renders every window of the program into FOLDER as PNG files.\n";
        return argc == 2 ? 0 : 100;
    }
    // Must be set before QApplication is built, since the platform is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    qv::gui::ApplySkin(application);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    qv::gui::WindowSessionOptions options;
    options.Device = "emulator";
    // Without located program folders, the folders under the current directory are used.
    options.Folders =
        qv::LocateProgramFolders().value_or(qv::ProgramFoldersIn(std::filesystem::current_path()));
    options.RegistryStore = std::make_unique<qv::MemoryRegistry>();
    options.TouchDesktop = false;
    options.WatchDevices = false;
    std::string error;
    auto session = qv::gui::WindowSession::Create(std::move(options), error);
    if (!session) {
        std::cerr << "quorvane-screenshots: " << error << '\n';
        return 1;
    }
    qv::gui::MainWindow& window = session->Window();
    qv::TMainWindowRules& rules = window.Rules();
    window.show();
    // Called before any picture, so each page is taken as if the mouse had arrived.
    rules.DeviceArrival();

    bool ok = true;
    // One pass per entry of the language list, by index.
    const int languages = static_cast<int>(rules.Controls().LanguageItems.size());
    for (int item = 0; item < languages; ++item) {
        rules.PopBoxLanguageChange(item);
        // The session's language code names the files, as in FOLDER/<code>-dpi.png.
        const QString language = QString::fromStdString(session->Language().Lang());
        for (int page = 0; page < qv::kPageCount; ++page) {
            rules.ShowPage(page);
            ok &= Save(window,
                       QStringLiteral("%1/%2-%3.png")
                           .arg(folder, language, kPageNames[static_cast<std::size_t>(page)]));
        }
        ok &= qv::shots::SaveFunctionMenu(window,
                                          QStringLiteral("%1/%2-menu.png").arg(folder, language));
        ok &= qv::shots::SaveCaptureWindows(window, session->Hooks(),
                                            QStringLiteral("%1/%2").arg(folder, language));
        qv::gui::MessageDialog dialog(qv::gui::Tr(qv::texts::kWarning),
                                      qv::gui::Tr(qv::texts::kSaveQuestion), &window);
        dialog.show();
        ok &= Save(dialog, QStringLiteral("%1/%2-dialog.png").arg(folder, language));
        dialog.close();
        ok &= qv::screenshots::SaveMacroScreens(
            window, QStringLiteral("%1/%2").arg(folder, language), Save);
    }
    // Back to the first language for the pictures that follow.
    rules.PopBoxLanguageChange(0);

    // The window while the mouse is written: the progress bar over the pages.
    rules.ShowPage(2);
    // Starts writing to the mouse. The loop below waits up to 10 s for the progress bar to show,
    // running events in slices of up to 20 ms.
    rules.BtnApplyClick();
    QElapsedTimer waited;
    waited.start();
    while (!window.findChild<QProgressBar*>("ProgressBarTime")->isVisible() &&
           waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ok &= Save(window, QStringLiteral("%1/apply.png").arg(folder));
    // Lets the worker finish the Apply before the monitor is started.
    session->Worker().Drain();
    Settle();
    ok &= SaveMonitor(folder, languages);
    // Last, as it activates the window and moves the focus.
    ok &= qv::shots::SaveControlStates(window, QStringLiteral("%1/states.png").arg(folder));
    return ok ? 0 : 1;
}
