// The other program on the bus, in a thread of its own with its own bus
// connection, so that the window under test (on the main thread) and the
// peer can wait for each other as two processes would.
#pragma once

#include "platform/linux/DBusCompanionBus.h"

#include <QObject>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qv::test {

// Lets the main thread's events run until APredicate holds or ALimit passes.
bool WaitUntil(const std::function<bool()>& APredicate,
               std::chrono::milliseconds ALimit = std::chrono::seconds(10));

class BusPeer {
public:
    explicit BusPeer(std::string AName);
    ~BusPeer();

    // Serves the monitor's endpoint, recording what arrives. A hanging
    // monitor takes each message but answers only when released.
    bool ServeMonitor(bool AHang = false);
    bool Serve(TCompanionEndpoint AEndpoint, bool AHang = false);
    std::vector<TCompanionMessage> Received();
    void Release();

    // On the peer's thread, while the main thread's events run.
    TDelivery Send(TCompanionEndpoint AEndpoint, const TCompanionMessage& AMessage,
                   std::chrono::milliseconds ATimeout);
    bool Running(TCompanionEndpoint AEndpoint);
    // Starts a Send on the peer's thread and returns at once.
    std::shared_future<TDelivery> SendLater(TCompanionEndpoint AEndpoint,
                                            const TCompanionMessage& AMessage,
                                            std::chrono::milliseconds ATimeout);

private:
    template <typename R> R OnPeer(std::function<R()> AWork);
    void Record(const TCompanionMessage& AMessage, bool AHang);

    QString FName;
    QThread FThread;
    QObject* FContext = nullptr;
    std::unique_ptr<DBusCompanionBus> FBus;
    std::mutex FLock;
    std::condition_variable FReleased;
    bool FRelease = false;
    std::vector<TCompanionMessage> FReceived;
};

} // namespace qv::test
