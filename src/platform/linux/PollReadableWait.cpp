#include "platform/devnotify/ReadableWait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace qv {

WaitResult WaitUntilReadable(int fd, std::optional<std::chrono::milliseconds> timeout) {
    pollfd entry{fd, POLLIN, 0};
    int milliseconds = -1;
    if (timeout)
        milliseconds = static_cast<int>(
            std::clamp<std::chrono::milliseconds::rep>(timeout->count(), 0, INT_MAX));
    const int ready = ::poll(&entry, 1, milliseconds);
    if (ready < 0)
        return errno == EINTR ? WaitResult::Interrupted : WaitResult::Failed;
    if (ready == 0)
        return WaitResult::TimedOut;
    // An error on the descriptor (a netlink buffer overrun, say) is cleared by
    // the caller's next read, so it counts as readable; only a descriptor that
    // is not open at all is a failure.
    return (entry.revents & POLLNVAL) ? WaitResult::Failed : WaitResult::Readable;
}

} // namespace qv
