// Runs a loop-less event source (TuiHIDEvent, TuiSTDCommand) in the window's
// event loop: a socket notifier on its descriptor, and a timer for what falls
// due by time.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace qv::gui {

class DispatchPump final : public QObject {
    Q_OBJECT
public:
    using TClock = std::chrono::steady_clock;
    struct Source {
        // -1 when only time brings events.
        int Fd = -1;
        std::function<std::optional<std::chrono::milliseconds>(TClock::time_point)> NextTimeout;
        std::function<void(TClock::time_point)> Dispatch;
    };

    explicit DispatchPump(Source ASource, QObject* AParent = nullptr);

private:
    void Dispatch();
    void Schedule();

    Source FSource;
    std::unique_ptr<QSocketNotifier> FNotifier;
    QTimer FTimer;
};

} // namespace qv::gui
