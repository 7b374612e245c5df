// The main window's start against a bare QWidget window of the same size,
// run side by side on the offscreen platform: the time from the start of the
// process to the window's first paint, and the peak resident memory then.
// Each window starts in a fresh process of this program, alternately, and
// the medians and their ratios are reported.
//
//   bench_window_start [RUNS]      (default 7 runs of each)
#include "gui/session/WindowSession.h"
#include "gui/skin/Skin.h"
#include "platform/registry/MemoryRegistry.h"
#include "platform/shell/Folders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kProcessStart = Clock::now();

// Reports the first paint of a window and ends the program.
class FirstPaint final : public QObject {
public:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override {
        if (AEvent->type() == QEvent::Paint && !FDone) {
            FDone = true;
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - kProcessStart).count();
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("%.3f %ld\n", ms, usage.ru_maxrss);
            std::fflush(stdout);
            // exit, not quit: quit would first ask the windows to close.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(AObject, AEvent);
    }

private:
    bool FDone = false;
};

int RunChild(int argc, char** argv, bool AMain) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    qv::gui::ApplySkin(application);
    FirstPaint watcher;
    std::unique_ptr<qv::gui::WindowSession> session;
    std::unique_ptr<QWidget> bare;
    QWidget* window = nullptr;
    if (AMain) {
        qv::gui::WindowSessionOptions options;
        options.Device = "emulator";
        options.ProgramFolder = qv::ExecutableFolder().value_or(".");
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

struct Sample {
    double Ms = 0;
    double RssKiB = 0;
};

double Median(std::vector<double> AValues) {
    std::sort(AValues.begin(), AValues.end());
    return AValues[AValues.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--child")
        return RunChild(argc, argv, std::string(argv[2]) == "main");
    if (argc > 1 && std::string(argv[1]) == "--help") {
        std::printf("Usage: bench_window_start [RUNS]\n"
                    "Starts the main window and a bare window of the same size RUNS times\n"
                    "each (7 unless told) and compares their first paint and peak memory.\n");
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    // The children keep away from the user's folders.
    QTemporaryDir sandbox;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", sandbox.path());
    environment.insert("XDG_CONFIG_HOME", sandbox.path() + "/config");
    environment.insert("XDG_RUNTIME_DIR", sandbox.path());
    std::vector<double> times[2], memory[2];
    for (int run = 0; run < runs; ++run) {
        for (int kind = 0; kind < 2; ++kind) {
            QProcess child;
            child.setProcessEnvironment(environment);
            child.start(QString::fromLocal8Bit(argv[0]), {"--child", kind == 0 ? "bare" : "main"});
            if (!child.waitForFinished(60000) || child.exitCode() != 0) {
                std::cerr << "bench_window_start: a window did not start\n";
                return 1;
            }
            Sample sample;
            if (std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf", &sample.Ms,
                            &sample.RssKiB) != 2)
                return 1;
            times[kind].push_back(sample.Ms);
            memory[kind].push_back(sample.RssKiB);
        }
    }
    const double bareMs = Median(times[0]), mainMs = Median(times[1]);
    const double bareKiB = Median(memory[0]), mainKiB = Median(memory[1]);
    std::printf("window        first paint   peak RSS\n");
    std::printf("bare QWidget  %8.1f ms  %8.0f KiB\n", bareMs, bareKiB);
    std::printf("main window   %8.1f ms  %8.0f KiB\n", mainMs, mainKiB);
    std::printf("ratio         %8.2f x   %8.2f x   (medians of %d runs; goal: 1.5 x or less)\n",
                mainMs / bareMs, mainKiB / bareKiB, runs);
    return 0;
}
