/*
 * Keeps a fixed table of 64 event handles under one lock; a slot's index is the number handed out
 * in place of a descriptor, and WaitUntilReadable waits on the event that number names.
 * RegisterWaitable takes the lowest free slot, ForgetWaitable empties it, and numbers outside the
 * table name no event.
 */
#include "platform/windows/Waitables.h"

#include "platform/devnotify/ReadableWait.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace qv {

namespace win {

namespace {

std::mutex gLock;
std::array<HANDLE, 64> gEvents{};

} // namespace

int RegisterWaitable(HANDLE event) {
    const std::lock_guard guard(gLock);
    for (std::size_t i = 0; i < gEvents.size(); ++i)
        if (gEvents[i] == nullptr) {
            gEvents[i] = event;
            return static_cast<int>(i);
        }
    return -1;
}

void ForgetWaitable(int number) {
    const std::lock_guard guard(gLock);
    if (number >= 0 && static_cast<std::size_t>(number) < gEvents.size())
        gEvents[static_cast<std::size_t>(number)] = nullptr;
}

HANDLE WaitableOf(int number) {
    const std::lock_guard guard(gLock);
    if (number < 0 || static_cast<std::size_t>(number) >= gEvents.size())
        return nullptr;
    return gEvents[static_cast<std::size_t>(number)];
}

} // namespace win

WaitResult WaitUntilReadable(int fd, std::optional<std::chrono::milliseconds> timeout) {
    DWORD wait = INFINITE;
    if (timeout)
        wait = static_cast<DWORD>(std::clamp<long long>(timeout->count(), 0, INFINITE - 1));
    const HANDLE event = win::WaitableOf(fd);
    // A number >= 0 with no event is a failure; a negative number just sleeps out the wait and
    // reports a timeout.
    if (event == nullptr) {
        if (fd >= 0)
            return WaitResult::Failed;
        Sleep(wait);
        return WaitResult::TimedOut;
    }
    switch (WaitForSingleObject(event, wait)) {
    case WAIT_OBJECT_0:
        return WaitResult::Readable;
    case WAIT_TIMEOUT:
        return WaitResult::TimedOut;
    default:
        return WaitResult::Failed;
    }
}

} // namespace qv
