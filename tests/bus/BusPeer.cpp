/*
 * Runs a second companion-bus participant on a worker thread of its own. OnPeer and SendLater post
 * work to a QObject living on that thread, where the peer's DBusCompanionBus is created, used and
 * destroyed, while the calling thread keeps its Qt events flowing through WaitUntil. Messages the
 * peer serves are recorded under a mutex, and a hanging serve blocks the peer's thread until
 * Release. The destructor releases first so that its own queued teardown can run.
 */
#include "BusPeer.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <thread>

namespace qv::test {

bool WaitUntil(const std::function<bool()>& APredicate, std::chrono::milliseconds ALimit) {
    const auto end = std::chrono::steady_clock::now() + ALimit;
    while (!APredicate()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // processEvents runs the caller's Qt events for up to 5 ms, so a window on the main thread
        // can answer while the peer waits; the short sleep keeps the loop from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

BusPeer::BusPeer(std::string AName) : FName(QString::fromStdString(AName)) {
    // FContext has no parent, so it can be moved to FThread; the deleteLater connected to finished
    // removes it once the thread's loop stops.
    FContext = new QObject;
    FContext->moveToThread(&FThread);
    QObject::connect(&FThread, &QThread::finished, FContext, &QObject::deleteLater);
    FThread.start();
    OnPeer<bool>([this] {
        // The connection is opened on the peer's thread under FName, so the peer's bus connection
        // is separate from the caller's.
        FBus = std::make_unique<DBusCompanionBus>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, FName));
        return true;
    });
}

BusPeer::~BusPeer() {
    // Release comes first: a serve callback waiting in Record would otherwise block the peer's
    // thread, and the teardown queued behind it could not run until that wait timed out.
    Release();
    OnPeer<bool>([this] {
        FBus.reset();
        QDBusConnection::disconnectFromBus(FName);
        return true;
    });
    FThread.quit();
    FThread.wait();
}

template <typename R> R BusPeer::OnPeer(std::function<R()> AWork) {
    // The task is shared because the queued lambda must be copyable and must outlive this call.
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(AWork));
    std::future<R> result = task->get_future();
    QMetaObject::invokeMethod(
        FContext, [task] { (*task)(); }, Qt::QueuedConnection);
    // WaitUntil gives up after 30 seconds, but result.get() below still blocks until the task has
    // run.
    WaitUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
              std::chrono::seconds(30));
    return result.get();
}

void BusPeer::Record(const TCompanionMessage& AMessage, bool AHang) {
    std::unique_lock lock(FLock);
    FReceived.push_back(AMessage);
    // Waits at most 20 seconds for Release; the predicate lets a Release that came earlier pass
    // through at once.
    if (AHang)
        FReleased.wait_for(lock, std::chrono::seconds(20), [this] { return FRelease; });
}

bool BusPeer::ServeMonitor(bool AHang) {
    return Serve(TCompanionEndpoint::Monitor, AHang);
}

bool BusPeer::Serve(TCompanionEndpoint AEndpoint, bool AHang) {
    return OnPeer<bool>([this, AEndpoint, AHang] {
        return FBus->Serve(
            AEndpoint, [this, AHang](const TCompanionMessage& message, TCompanionAnswer answer) {
                Record(message, AHang);
                // The answer is given only after Record returns, so a hanging peer holds back its
                // caller's reply until Release or the 20-second limit.
                answer();
            });
    });
}

std::vector<TCompanionMessage> BusPeer::Received() {
    std::lock_guard lock(FLock);
    return FReceived;
}

void BusPeer::Release() {
    std::lock_guard lock(FLock);
    FRelease = true;
    FReleased.notify_all();
}

TDelivery BusPeer::Send(TCompanionEndpoint AEndpoint, const TCompanionMessage& AMessage,
                        std::chrono::milliseconds ATimeout) {
    return OnPeer<TDelivery>([this, AEndpoint, AMessage, ATimeout] {
        return FBus->Send(AEndpoint, AMessage, ATimeout);
    });
}

std::shared_future<TDelivery> BusPeer::SendLater(TCompanionEndpoint AEndpoint,
                                                 const TCompanionMessage& AMessage,
                                                 std::chrono::milliseconds ATimeout) {
    // Unlike Send, nothing waits here: the shared future lets the caller poll while its own events
    // run, and the captured this must outlive the task.
    auto task =
        std::make_shared<std::packaged_task<TDelivery()>>([this, AEndpoint, AMessage, ATimeout] {
            return FBus->Send(AEndpoint, AMessage, ATimeout);
        });
    std::shared_future<TDelivery> result = task->get_future().share();
    QMetaObject::invokeMethod(
        FContext, [task] { (*task)(); }, Qt::QueuedConnection);
    return result;
}

bool BusPeer::Running(TCompanionEndpoint AEndpoint) {
    return OnPeer<bool>([this, AEndpoint] { return FBus->Running(AEndpoint); });
}

} // namespace qv::test
