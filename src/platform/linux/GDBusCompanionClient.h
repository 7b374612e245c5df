// The companion link of a program that only reaches the others
// (quorvanectl), through GLib's GDBus: it needs no application object, so
// the command-line program loads no Qt at all. It speaks to the same
// endpoints as the window's and the monitor's Qt link (CompanionBusAddress.h).
// Those two keep calling through Qt: they hold a Qt connection to serve on
// anyway, and a second, GDBus connection would add its thread and memory to
// their start.
#pragma once

#include "platform/companion/CompanionBus.h"

#include <memory>

namespace qv {

// The link over the user's session bus. Where no session bus can be
// reached, nobody is found and nothing is delivered.
std::unique_ptr<CompanionClient> CreateSessionCompanionClient();

} // namespace qv
