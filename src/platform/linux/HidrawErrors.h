// How hidraw's errno values map onto the transport's outcome codes, and the
// words the program uses to tell the user why a node could not be opened.
#pragma once

#include "platform/hid/HidPlatform.h"

#include <cstdint>
#include <string>

namespace qv {

// Where the shipped udev rule belongs; named when a node cannot be opened for
// lack of permission.
inline constexpr const char* kUdevRulePath = "/etc/udev/rules.d/70-quorvane.rules";

// The outcome code of a failed transfer or ioctl.
std::uint32_t HidErrorFromErrno(int error);

// The outcome code of a failed read: hidraw reports a vanished device as EIO
// there.
std::uint32_t HidReadErrorFromErrno(int error);

// Why open() of a node failed.
HidOpenError OpenErrorFromErrno(int error);


} // namespace qv
