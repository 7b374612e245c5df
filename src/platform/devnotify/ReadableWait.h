// Waiting for a descriptor to become readable, for event loops that are not
// part of a windowing toolkit.
#pragma once

#include <chrono>
#include <optional>

namespace qv {

enum class WaitResult { Readable, TimedOut, Interrupted, Failed };

// Waits until `fd` is readable or `timeout` has passed (no timeout: wait
// without end). A negative `fd` only waits for the timeout. A signal ends the
// wait early with Interrupted.
WaitResult WaitUntilReadable(int fd, std::optional<std::chrono::milliseconds> timeout);

} // namespace qv
