/*
 * Carries companion messages over D-Bus in both directions. Send and Post turn a message into a
 * method call through CallOf. Serve registers an Endpoint object and the endpoint's well-known
 * name, so that calls coming in reach a receiver. Each Endpoint is owned by FServed, and the
 * destructor releases every name and object registered. Calls coming in are checked against the
 * interface, the method table and the signature, then queued to the serving thread with their
 * answer held back.
 */
#include "platform/linux/DBusCompanionBus.h"

#include "DBusInterfaces.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMetaObject>
#include <QProcess>

#include <optional>

namespace qv {
namespace {

QString Q(std::string_view AText) {
    return QString::fromUtf8(AText.data(), static_cast<qsizetype>(AText.size()));
}

// The method call that carries AMessage to AEndpoint; nullopt for a message
// the endpoint does not accept.
std::optional<QDBusMessage> CallOf(TCompanionEndpoint AEndpoint,
                                   const TCompanionMessage& AMessage) {
    // Only a method listed for this endpoint and message maps to a call; otherwise the result is
    // nullopt, which Send reports as NoAnswer and Post as false.
    const TCompanionMethod* method = CompanionMethodOf(AEndpoint, AMessage.Message);
    if (method == nullptr)
        return std::nullopt;
    const TBusAddress address = BusAddressOf(AEndpoint);
    QDBusMessage call =
        QDBusMessage::createMethodCall(Q(address.Service), Q(address.Path), Q(address.Interface),
                                       QString::fromLatin1(method->Name));
    // WParam goes as an unsigned 64-bit value and LParam as a signed one, matching "t" and "tx"; a
    // method taking only WParam never gets LParam.
    if (method->Arguments != TCompanionArguments::None)
        call << QVariant::fromValue<qulonglong>(AMessage.WParam);
    if (method->Arguments == TCompanionArguments::WParamAndLParam)
        call << QVariant::fromValue<qlonglong>(AMessage.LParam);
    // Nothing is started on the bus's behalf: a missing monitor stays missing.
    call.setAutoStartService(false);
    return call;
}

// The <interface> part of a node's introspection data.
QString InterfaceXml(const char* ANodeXml) {
    // Cuts from the first "<interface" through the end of the last "</interface>". A missing mark,
    // or an end before the start, gives an empty string.
    const QString xml = QString::fromUtf8(ANodeXml);
    const qsizetype begin = xml.indexOf(QLatin1String("<interface"));
    const QLatin1String end("</interface>");
    const qsizetype last = xml.lastIndexOf(end);
    if (begin < 0 || last < begin)
        return {};
    return xml.mid(begin, last + end.size() - begin);
}

} // namespace

// One served endpoint. The bus's own thread hands calls to it; each is
// passed on to the receiver from the event loop of the thread that made the
// endpoint, and answered when the receiver says it has been carried out.
class DBusCompanionBus::Endpoint final : public QDBusVirtualObject {
public:
    Endpoint(TCompanionEndpoint AEndpoint, TCompanionReceiver AReceiver)
        : FEndpoint(AEndpoint), FReceiver(std::move(AReceiver)),
          FInterfaceXml(InterfaceXml(AEndpoint == TCompanionEndpoint::Monitor
                                         ? dbus_xml::kMonitor
                                         : dbus_xml::kConfiguration)) {}

    TCompanionEndpoint Which() const { return FEndpoint; }

    QString introspect(const QString&) const override { return FInterfaceXml; }

    // Returning false leaves the call to Qt's own error answer; returning true means this object
    // has answered it or will.
    bool handleMessage(const QDBusMessage& AMessage, const QDBusConnection& AConnection) override {
        const QString interfaceName = Q(BusAddressOf(FEndpoint).Interface);
        // A call naming no interface is still accepted and matched by member name alone.
        if (!AMessage.interface().isEmpty() && AMessage.interface() != interfaceName)
            return false; // Qt answers "unknown interface"
        const TCompanionMethod* found = nullptr;
        // The loop does not stop at a match, so if a name were listed twice for this endpoint the
        // last entry would win.
        for (const TCompanionMethod& method : kCompanionMethods)
            if (method.Endpoint == FEndpoint && AMessage.member() == QLatin1String(method.Name))
                found = &method;
        if (!found)
            return false;
        // The signature must match exactly: a WParamAndLParam method takes only "tx", so "t" gets
        // an InvalidArgs error naming the expected arguments.
        if (AMessage.signature() != QLatin1String(BusSignatureOf(found->Arguments))) {
            AConnection.send(AMessage.createErrorReply(
                QDBusError::InvalidArgs,
                QStringLiteral("%1 takes the arguments \"%2\"")
                    .arg(QLatin1String(found->Name),
                         QLatin1String(BusSignatureOf(found->Arguments)))));
            return true;
        }
        const QList<QVariant> arguments = AMessage.arguments();
        TCompanionMessage message{found->Message, 0, 0};
        if (!arguments.isEmpty())
            message.WParam = arguments.at(0).toULongLong();
        if (arguments.size() > 1)
            message.LParam = arguments.at(1).toLongLong();

        // Holding the reply back lets it be sent after the queued call has run on the endpoint's
        // thread.
        AMessage.setDelayedReply(true);
        // The receiver runs in the event loop of this object's thread, never on the bus's thread.
        // The call and the connection are captured by value because this handler returns first.
        QMetaObject::invokeMethod(
            this,
            [this, message, call = AMessage, connection = AConnection] {
                FReceiver(message, [call, connection] {
                    if (call.isReplyRequired())
                        connection.send(call.createReply());
                });
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    TCompanionEndpoint FEndpoint;
    TCompanionReceiver FReceiver;
    QString FInterfaceXml;
};

DBusCompanionBus::DBusCompanionBus(QDBusConnection AConnection)
    : FConnection(std::move(AConnection)) {}

// Gives up the name and the object path of each served endpoint; the Endpoint objects themselves
// go afterwards, with FServed.
DBusCompanionBus::~DBusCompanionBus() {
    for (const std::unique_ptr<Endpoint>& endpoint : FServed) {
        const TBusAddress address = BusAddressOf(endpoint->Which());
        FConnection.unregisterService(Q(address.Service));
        FConnection.unregisterObject(Q(address.Path));
    }
}

// Asks the bus daemon whether the well-known name has an owner; a failed query counts as not
// running.
bool DBusCompanionBus::Running(TCompanionEndpoint AEndpoint) {
    if (!FConnection.isConnected() || !FConnection.interface())
        return false;
    const QDBusReply<bool> owned =
        FConnection.interface()->isServiceRegistered(Q(BusAddressOf(AEndpoint).Service));
    return owned.isValid() && owned.value();
}

TDelivery DBusCompanionBus::Send(TCompanionEndpoint AEndpoint, const TCompanionMessage& AMessage,
                                 std::chrono::milliseconds ATimeout) {
    if (!FConnection.isConnected())
        return TDelivery::NoReceiver;
    const std::optional<QDBusMessage> call = CallOf(AEndpoint, AMessage);
    if (!call)
        return TDelivery::NoAnswer;
    // Block: nothing else of this thread runs until the answer or the time-out.
    const QDBusMessage reply =
        FConnection.call(*call, QDBus::Block, static_cast<int>(ATimeout.count()));
    // A normal reply is Delivered. An unknown service or object, or a name without owner, is
    // NoReceiver. Any other error, a time-out included, is NoAnswer.
    if (reply.type() == QDBusMessage::ReplyMessage)
        return TDelivery::Delivered;
    const QDBusError::ErrorType error = QDBusError(reply).type();
    if (error == QDBusError::ServiceUnknown || error == QDBusError::UnknownObject)
        return TDelivery::NoReceiver;
    if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return TDelivery::NoReceiver;
    return TDelivery::NoAnswer;
}

// True only says the message was queued on the connection, not that anyone received it.
bool DBusCompanionBus::Post(TCompanionEndpoint AEndpoint, const TCompanionMessage& AMessage) {
    if (!FConnection.isConnected())
        return false;
    const std::optional<QDBusMessage> call = CallOf(AEndpoint, AMessage);
    // send() marks a method call as wanting no answer.
    return call && FConnection.send(*call);
}

// Serving an endpoint already served succeeds at once; the new receiver is dropped and the first
// stays in use.
bool DBusCompanionBus::Serve(TCompanionEndpoint AEndpoint, TCompanionReceiver AReceiver) {
    if (!FConnection.isConnected())
        return false;
    for (const std::unique_ptr<Endpoint>& endpoint : FServed)
        if (endpoint->Which() == AEndpoint)
            return true;
    const TBusAddress address = BusAddressOf(AEndpoint);
    // The connection gets only a raw pointer; FServed owns the object, and the destructor
    // unregisters it before freeing it.
    auto endpoint = std::make_unique<Endpoint>(AEndpoint, std::move(AReceiver));
    // The object first, so that the first call after the name is ours finds it.
    if (!FConnection.registerVirtualObject(Q(address.Path), endpoint.get()))
        return false;
    // When the name cannot be taken, the object path is released again and the local unique_ptr
    // frees the Endpoint.
    if (!FConnection.registerService(Q(address.Service))) {
        FConnection.unregisterObject(Q(address.Path));
        return false;
    }
    FServed.push_back(std::move(endpoint));
    return true;
}

// Starts the program detached, without arguments, in its own folder; whether it started is not
// reported.
void DBusCompanionBus::StartProgram(const std::filesystem::path& AProgram) {
    QProcess::startDetached(QString::fromStdString(AProgram.string()), {},
                            QString::fromStdString(AProgram.parent_path().string()));
}

std::unique_ptr<CompanionBus> CreateSessionCompanionBus() {
    return std::make_unique<DBusCompanionBus>(QDBusConnection::sessionBus());
}

} // namespace qv
