// The companion contract over window messages: each program's endpoint is a
// top-level window that the other finds by class (and the configuration
// window also by caption) and sends numbered messages to.
#pragma once

#include "platform/companion/CompanionBus.h"

#include <memory>

namespace qv {

std::unique_ptr<CompanionBus> CreateWindowMessageCompanionBus();

} // namespace qv
