// Where each companion endpoint lives on the session bus, and how a message's
// parameters travel there: one well-known name with one object and one
// interface per endpoint (documented in data/dbus/); a message is a method
// call whose arguments are its WParam (D-Bus type t) and LParam (x), as far
// as the message uses them. Shared by the Qt link of the window and the
// monitor and by the GDBus client of quorvanectl, which must agree.
#pragma once

#include "platform/companion/CompanionBus.h"

namespace qv {

struct TBusAddress {
    const char* Service; // the well-known name
    const char* Path;
    const char* Interface;
};

constexpr TBusAddress BusAddressOf(TCompanionEndpoint AEndpoint) {
    if (AEndpoint == TCompanionEndpoint::Monitor)
        return {"org.quorvane.Monitor", "/org/quorvane/Monitor", "org.quorvane.Monitor"};
    return {"org.quorvane.Configuration", "/org/quorvane/Configuration",
            "org.quorvane.Configuration"};
}

// The D-Bus signature of a method's arguments.
constexpr const char* BusSignatureOf(TCompanionArguments AArguments) {
    switch (AArguments) {
    case TCompanionArguments::None:
        return "";
    case TCompanionArguments::WParam:
        return "t";
    case TCompanionArguments::WParamAndLParam:
        return "tx";
    }
    return "";
}

} // namespace qv
