// Windows has no descriptors to poll. The event sources that the portable
// loops wait on (DeviceMonitor::Fd) hand out a small number instead that
// names one of their event objects: signalled while something waits to be
// read. WaitUntilReadable turns the number back into the event.
#pragma once

#include <windows.h>

namespace qv::win {

// A number >= 0 for `event` until it is forgotten; -1 when none is free.
int RegisterWaitable(HANDLE event);
void ForgetWaitable(int number);
// The event of that number, or null.
HANDLE WaitableOf(int number);

} // namespace qv::win
