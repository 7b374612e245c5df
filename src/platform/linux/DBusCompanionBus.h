// The companion link on the Linux session bus, through QtDBus, for the
// programs that serve an endpoint (CompanionBusAddress.h tells where each
// lives). "The window exists" means the name has an owner; serving an
// endpoint means owning its name, which the bus gives to one connection at
// a time.
#pragma once

#include "platform/companion/CompanionBus.h"
#include "platform/linux/CompanionBusAddress.h"

#include <QDBusConnection>

#include <memory>
#include <vector>

namespace qv {

class DBusCompanionBus : public CompanionBus {
public:
    // AConnection: the session bus; tests give connections of their own. A
    // connection that is not connected behaves as a bus with nobody on it.
    explicit DBusCompanionBus(QDBusConnection AConnection);
    ~DBusCompanionBus() override;
    DBusCompanionBus(const DBusCompanionBus&) = delete;
    DBusCompanionBus& operator=(const DBusCompanionBus&) = delete;

    bool Running(TCompanionEndpoint AEndpoint) override;
    TDelivery Send(TCompanionEndpoint AEndpoint, const TCompanionMessage& AMessage,
                   std::chrono::milliseconds ATimeout) override;
    bool Post(TCompanionEndpoint AEndpoint, const TCompanionMessage& AMessage) override;
    bool Serve(TCompanionEndpoint AEndpoint, TCompanionReceiver AReceiver) override;
    void StartProgram(const std::filesystem::path& AProgram) override;

private:
    class Endpoint;
    QDBusConnection FConnection;
    std::vector<std::unique_ptr<Endpoint>> FServed;
};

// The link over the user's session bus. Needs a Qt application object;
// where no session bus can be reached, nobody is found and nothing serves.
std::unique_ptr<CompanionBus> CreateSessionCompanionBus();

} // namespace qv
