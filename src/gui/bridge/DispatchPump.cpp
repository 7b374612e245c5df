/*
 * Drives a Source from the event loop: data on its descriptor and the single-shot timer both call
 * Dispatch. Schedule then sets the timer again from the source's next deadline.
 */
#include "gui/bridge/DispatchPump.h"

namespace qv::gui {

DispatchPump::DispatchPump(Source ASource, QObject* AParent)
    : QObject(AParent), FSource(std::move(ASource)) {
    // A negative Fd gets no notifier, so only the timer dispatches the source.
    if (FSource.Fd >= 0) {
        FNotifier = std::make_unique<QSocketNotifier>(FSource.Fd, QSocketNotifier::Read);
        connect(FNotifier.get(), &QSocketNotifier::activated, this, [this] { Dispatch(); });
    }
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, [this] { Dispatch(); });
    Schedule();
}

void DispatchPump::Dispatch() {
    FSource.Dispatch(TClock::now());
    Schedule();
}

void DispatchPump::Schedule() {
    const auto wait = FSource.NextTimeout(TClock::now());
    // With no deadline the timer stops; a 1500 ms wait fires once, 1.5 s later, unless data on the
    // descriptor dispatches first.
    if (wait)
        FTimer.start(static_cast<int>(wait->count()));
    else
        FTimer.stop();
}

} // namespace qv::gui
