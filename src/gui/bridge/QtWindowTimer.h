// A window timer on a QTimer: ticks arrive through the window's event loop.
#pragma once

#include "ui/WindowTimer.h"

#include <QTimer>

namespace qv::gui {

class QtWindowTimer final : public TWindowTimer {
public:
    QtWindowTimer() {
        FTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (OnTimer)
                OnTimer();
        });
    }
    void Start(std::chrono::milliseconds AInterval) override {
        FTimer.start(static_cast<int>(AInterval.count()));
    }
    void Stop() override { FTimer.stop(); }

private:
    QTimer FTimer;
};

} // namespace qv::gui
