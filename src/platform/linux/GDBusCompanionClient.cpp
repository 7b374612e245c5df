/*
 * Carries companion messages over a session-bus GDBusConnection. Running asks the bus daemon
 * whether the endpoint's service name has an owner. Send makes a blocking method call and sorts
 * failures into "no receiver" or "no answer". Post queues a call that expects no reply.
 * StartProgram spawns a program. The unique_ptr deleters release GLib references and errors on
 * every path. A null connection, which is what an unreachable bus produces, makes each query
 * report nobody and nothing delivered.
 */
#include "platform/linux/GDBusCompanionClient.h"

#include "platform/linux/CompanionBusAddress.h"

#include <gio/gio.h>

#include <algorithm>

namespace qv {
namespace {

struct ObjectUnref {
    void operator()(gpointer AObject) const { g_object_unref(AObject); }
};
struct VariantUnref {
    void operator()(GVariant* AVariant) const { g_variant_unref(AVariant); }
};
struct ErrorFree {
    void operator()(GError* AError) const { g_error_free(AError); }
};
using ConnectionPtr = std::unique_ptr<GDBusConnection, ObjectUnref>;
using MessagePtr = std::unique_ptr<GDBusMessage, ObjectUnref>;
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

// The arguments AMessage carries as AMethod: a floating tuple, or null for none.
GVariant* ArgumentsOf(const TCompanionMethod& AMethod, const TCompanionMessage& AMessage) {
    // The message fields travel as an unsigned 64-bit 't' and a signed 64-bit 'x', matching the
    // signatures used below.
    const auto wparam = static_cast<guint64>(AMessage.WParam);
    const auto lparam = static_cast<gint64>(AMessage.LParam);
    switch (AMethod.Arguments) {
    case TCompanionArguments::None:
        return nullptr;
    case TCompanionArguments::WParam:
        // The tuple is floating; g_dbus_connection_call_sync or g_dbus_message_set_body takes it
        // over.
        return g_variant_new("(t)", wparam);
    case TCompanionArguments::WParamAndLParam:
        return g_variant_new("(tx)", wparam, lparam);
    }
    // Reached only for an Arguments value outside the listed cases.
    return nullptr;
}

// GDBus reads -1 as its own default and G_MAXINT as no limit at all.
int TimeoutOf(std::chrono::milliseconds ATimeout) {
    // Negative times become 0 and huge ones become G_MAXINT - 1, so the two special values are
    // never passed. For example, 5000 stays 5000 and -3 becomes 0.
    return static_cast<int>(
        std::clamp<std::chrono::milliseconds::rep>(ATimeout.count(), 0, G_MAXINT - 1));
}

// These three errors mean no one serves the name or the object path; every other failure counts as
// no answer.
bool NobodyServes(const GError* AError) {
    return g_error_matches(AError, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER) ||
           g_error_matches(AError, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
           g_error_matches(AError, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT);
}

class GDBusCompanionClient final : public CompanionClient {
public:
    // AConnection: null behaves as a bus with nobody on it.
    explicit GDBusCompanionClient(ConnectionPtr AConnection)
        : FConnection(std::move(AConnection)) {}

    ~GDBusCompanionClient() override {
        // What was posted leaves before the program ends.
        if (FConnection)
            g_dbus_connection_flush_sync(FConnection.get(), nullptr, nullptr);
    }

    bool Running(TCompanionEndpoint AEndpoint) override {
        if (!FConnection)
            return false;
        GError* error = nullptr;
        // The -1 timeout uses GDBus's default. On any error the reply is null, and `owned` stays
        // FALSE.
        const VariantPtr reply(g_dbus_connection_call_sync(
            FConnection.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus", "NameHasOwner",
            g_variant_new("(s)", BusAddressOf(AEndpoint).Service), G_VARIANT_TYPE("(b)"),
            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error));
        // Owns the error so that it is freed, even though it is not inspected.
        const ErrorPtr failed(error);
        gboolean owned = FALSE;
        if (reply)
            g_variant_get(reply.get(), "(b)", &owned);
        return owned != FALSE;
    }

    TDelivery Send(TCompanionEndpoint AEndpoint, const TCompanionMessage& AMessage,
                   std::chrono::milliseconds ATimeout) override {
        if (!FConnection)
            return TDelivery::NoReceiver;
        // Null means this endpoint has no method for the message.
        const TCompanionMethod* method = CompanionMethodOf(AEndpoint, AMessage.Message);
        if (method == nullptr)
            return TDelivery::NoAnswer;
        const TBusAddress address = BusAddressOf(AEndpoint);
        GError* error = nullptr;
        // Blocks this thread until the answer or the time-out. Nothing is
        // started on the bus's behalf: a missing monitor stays missing.
        const VariantPtr reply(g_dbus_connection_call_sync(
            FConnection.get(), address.Service, address.Path, address.Interface, method->Name,
            ArgumentsOf(*method, AMessage), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
            TimeoutOf(ATimeout), nullptr, &error));
        const ErrorPtr failed(error);
        if (reply)
            return TDelivery::Delivered;
        // Timeouts and errors raised by the remote method end up as NoAnswer.
        return NobodyServes(error) ? TDelivery::NoReceiver : TDelivery::NoAnswer;
    }

    bool Post(TCompanionEndpoint AEndpoint, const TCompanionMessage& AMessage) override {
        if (!FConnection)
            return false;
        const TCompanionMethod* method = CompanionMethodOf(AEndpoint, AMessage.Message);
        if (method == nullptr)
            return false;
        const TBusAddress address = BusAddressOf(AEndpoint);
        // The message stays owned here; the connection holds its own reference while it sends.
        const MessagePtr call(g_dbus_message_new_method_call(address.Service, address.Path,
                                                             address.Interface, method->Name));
        if (GVariant* arguments = ArgumentsOf(*method, AMessage))
            g_dbus_message_set_body(call.get(), arguments);
        g_dbus_message_set_flags(
            call.get(), static_cast<GDBusMessageFlags>(G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED |
                                                       G_DBUS_MESSAGE_FLAGS_NO_AUTO_START));
        // True means the message was queued, not that it arrived. The destructor's flush pushes it
        // out.
        return g_dbus_connection_send_message(FConnection.get(), call.get(),
                                              G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
    }

    void StartProgram(const std::filesystem::path& AProgram) override {
        const std::string program = AProgram.string();
        const std::string folder = AProgram.parent_path().string();
        // The program receives no arguments, and it is started in its own folder.
        gchar* arguments[] = {const_cast<gchar*>(program.c_str()), nullptr};
        // Without G_SPAWN_DO_NOT_REAP_CHILD GLib detaches the child, which
        // then outlives this program and leaves no zombie behind.
        GError* error = nullptr;
        g_spawn_async(folder.c_str(), arguments, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr,
                      nullptr, &error);
        // A spawn failure is dropped; the error is only freed.
        const ErrorPtr failed(error);
    }

private:
    ConnectionPtr FConnection;
};

} // namespace

std::unique_ptr<CompanionClient> CreateSessionCompanionClient() {
    GError* error = nullptr;
    // g_bus_get_sync returns null when no session bus is reachable.
    ConnectionPtr connection(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
    const ErrorPtr failed(error);
    // The shared connection would end the whole program if the bus went
    // away; a vanished bus is only nobody to reach.
    if (connection)
        g_dbus_connection_set_exit_on_close(connection.get(), FALSE);
    // A client is built even with a null connection, so callers always get one.
    return std::make_unique<GDBusCompanionClient>(std::move(connection));
}

} // namespace qv
