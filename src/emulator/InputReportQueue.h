// The input reports waiting on one open handle of a collection. A reader
// thread blocks in Pop() until a report arrives or the handle's reads are
// cancelled or its device goes away.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "platform/hid/HidPlatform.h"

namespace qv {

class InputReportQueue {
public:
    // Like the system's per-handle buffer, the queue keeps only the newest
    // reports when nobody reads.
    static constexpr std::size_t kCapacity = 32;

    void Push(std::span<const std::uint8_t> report);
    // Waits for the next report and copies it into `buffer`, which must hold
    // it whole (kInvalidParameter otherwise, and the report is dropped).
    HidReadResult Pop(std::span<std::uint8_t> buffer);
    // Ends the pending and every later Pop() with `code`; the first end wins.
    void End(std::uint32_t code);

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::vector<std::uint8_t>> reports_;
    std::optional<std::uint32_t> ended_;
};

} // namespace qv
