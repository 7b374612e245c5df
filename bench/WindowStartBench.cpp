// The main window's start against a bare QWidget window of the same size,
// run side by side: each window starts in a fresh process of this program,
// alternately, and the medians and their ratios are reported.
//
//   bench_window_start [RUNS]        offscreen: the time from the start of the
//                                    process to the first paint, and the peak
//                                    resident memory then; also the time until
//                                    that first frame is painted whole
//   bench_window_start --x11 [RUNS]  on an Xvfb server of its own: the resident
//                                    memory one second after the window maps
//
// RUNS is 7 unless told.
#include "app/ProgramPaths.h"
#include "gui/session/WindowSession.h"
#include "gui/skin/Skin.h"
#include "platform/registry/MemoryRegistry.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kProcessStart = Clock::now();
constexpr int kSettleMs = 1000;

// The resident memory now, in KiB.
long ResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

double MsSinceStart() {
    return std::chrono::duration<double, std::milli>(Clock::now() - kProcessStart).count();
}

// Reports on the first paint of a window, then ends the program: with the
// time the window's paint began, the peak memory then and the time the whole
// frame (the window's children too) was painted; or a second later with the
// resident memory.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(bool ASettle) : FSettle(ASettle) {}

    bool eventFilter(QObject* AObject, QEvent* AEvent) override {
        if (AEvent->type() == QEvent::Paint && !FDone) {
            FDone = true;
            const double ms = MsSinceStart();
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            // exit, not quit: quit would first ask the windows to close.
            if (FSettle) {
                QTimer::singleShot(kSettleMs, qApp, [] {
                    std::printf("%ld\n", ResidentKiB());
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                });
            } else {
                // The frame's painting runs to its end before a timer can fire.
                QTimer::singleShot(0, qApp, [ms, peak = usage.ru_maxrss] {
                    std::printf("%.3f %ld %.3f\n", ms, peak, MsSinceStart());
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                });
            }
        }
        return QObject::eventFilter(AObject, AEvent);
    }

private:
    bool FSettle;
    bool FDone = false;
};

int RunChild(int argc, char** argv, bool AMain, bool AX11) {
    if (!AX11)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    qv::gui::ApplySkin(application);
    FirstPaint watcher(AX11);
    std::unique_ptr<qv::gui::WindowSession> session;
    std::unique_ptr<QWidget> bare;
    QWidget* window = nullptr;
    if (AMain) {
        qv::gui::WindowSessionOptions options;
        options.Device = "emulator";
        options.Folders = qv::LocateProgramFolders().value_or(
            qv::ProgramFoldersIn(std::filesystem::current_path()));
        options.RegistryStore = std::make_unique<qv::MemoryRegistry>();
        options.TouchDesktop = false;
        options.WatchDevices = false;
        std::string error;
        session = qv::gui::WindowSession::Create(std::move(options), error);
        if (!session)
            return 1;
        window = &session->Window();
    } else {
        bare = std::make_unique<QWidget>();
        bare->setFixedSize(qv::gui::MainWindow::kWidth, qv::gui::MainWindow::kHeight);
        window = bare.get();
    }
    window->installEventFilter(&watcher);
    window->show();
    return application.exec();
}

double Median(std::vector<double> AValues) {
    std::sort(AValues.begin(), AValues.end());
    return AValues[AValues.size() / 2];
}

// An X server of its own, so that no desktop's windows or settings count.
class PrivateXServer {
public:
    bool Start() {
        FServer.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                              QStringLiteral("-screen"), QStringLiteral("0"),
                                              QStringLiteral("1280x1024x24"),
                                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!FServer.waitForStarted(10000))
            return false;
        while (!FServer.canReadLine())
            if (!FServer.waitForReadyRead(10000))
                return false;
        FDisplay = QStringLiteral(":") + QString::fromLatin1(FServer.readLine().trimmed());
        return true;
    }
    ~PrivateXServer() {
        FServer.terminate();
        FServer.waitForFinished(5000);
    }
    const QString& Display() const { return FDisplay; }

private:
    QProcess FServer;
    QString FDisplay;
};

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--child")
        return RunChild(argc, argv, std::string(argv[2]) == "main", std::string(argv[3]) == "x11");
    if (argc > 1 && std::string(argv[1]) == "--help") {
        std::printf("Usage: bench_window_start [--x11] [RUNS]\n"
                    "Starts the main window and a bare window of the same size RUNS times\n"
                    "each (7 unless told) and compares them: offscreen, their first paint,\n"
                    "peak memory and whole first frame; with --x11, on an Xvfb server of its\n"
                    "own, their resident memory one second after the window maps.\n");
        return 0;
    }
    const bool x11 = argc > 1 && std::string(argv[1]) == "--x11";
    const int runs = argc > (x11 ? 2 : 1) ? std::max(1, std::atoi(argv[x11 ? 2 : 1])) : 7;

    // The children keep away from the user's folders and desktop.
    QTemporaryDir sandbox;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", sandbox.path());
    environment.insert("XDG_CONFIG_HOME", sandbox.path() + "/config");
    environment.insert("XDG_RUNTIME_DIR", sandbox.path());
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    environment.remove("WAYLAND_DISPLAY");
    PrivateXServer server;
    if (x11) {
        // The bench's own process needs no display; only the children use it.
        if (!server.Start()) {
            std::cerr << "bench_window_start: Xvfb did not start\n";
            return 1;
        }
        environment.insert("DISPLAY", server.Display());
        environment.insert("QT_QPA_PLATFORM", "xcb");
    }
    std::vector<double> times[2], memory[2], frames[2];
    for (int run = 0; run < runs; ++run) {
        for (int kind = 0; kind < 2; ++kind) {
            QProcess child;
            child.setProcessEnvironment(environment);
            child.start(QString::fromLocal8Bit(argv[0]),
                        {"--child", kind == 0 ? "bare" : "main", x11 ? "x11" : "offscreen"});
            if (!child.waitForFinished(60000) || child.exitCode() != 0) {
                std::cerr << "bench_window_start: a window did not start\n";
                return 1;
            }
            const QByteArray output = child.readAllStandardOutput();
            double ms = 0, kib = 0, frameMs = 0;
            if (x11 ? std::sscanf(output.constData(), "%lf", &kib) != 1
                    : std::sscanf(output.constData(), "%lf %lf %lf", &ms, &kib, &frameMs) != 3)
                return 1;
            times[kind].push_back(ms);
            memory[kind].push_back(kib);
            frames[kind].push_back(frameMs);
        }
    }
    const double bareKiB = Median(memory[0]), mainKiB = Median(memory[1]);
    if (x11) {
        std::printf("window (Xvfb)  resident 1 s after mapping\n");
        std::printf("bare QWidget   %8.0f KiB\n", bareKiB);
        std::printf("main window    %8.0f KiB\n", mainKiB);
        std::printf("ratio          %8.2f x   (medians of %d runs; goal: 1.3 x or less)\n",
                    mainKiB / bareKiB, runs);
        return 0;
    }
    const double bareMs = Median(times[0]), mainMs = Median(times[1]);
    const double bareFrameMs = Median(frames[0]), mainFrameMs = Median(frames[1]);
    std::printf("window        first paint   peak RSS     frame painted whole\n");
    std::printf("bare QWidget  %8.1f ms  %8.0f KiB  %8.1f ms\n", bareMs, bareKiB, bareFrameMs);
    std::printf("main window   %8.1f ms  %8.0f KiB  %8.1f ms\n", mainMs, mainKiB, mainFrameMs);
    std::printf("ratio         %8.2f x   %8.2f x   %8.2f x\n", mainMs / bareMs, mainKiB / bareKiB,
                mainFrameMs / bareFrameMs);
    std::printf("(medians of %d runs; goals: first paint 1.5 x, peak RSS 1.3 x)\n", runs);
    return 0;
}
