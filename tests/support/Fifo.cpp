/*
 * Implements the FIFO helpers. MakeFifo makes an owner-only (0600) FIFO and fails the current test
 * if mkfifo fails. ReturnsWithoutWaiting runs the read on its own thread and, if the read is
 * stuck, opens the FIFO briefly for writing to release it.
 */
#include "Fifo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

namespace qv::test {

void MakeFifo(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

bool ReturnsWithoutWaiting(const std::filesystem::path& fifo, const std::function<void()>& read) {
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        done.get();
        return true;
    }
    // A writer that comes and goes lets the stuck open() and read() return.
    for (int i = 0; i < 100 && done.wait_for(std::chrono::milliseconds(50)) !=
                                   std::future_status::ready;
         ++i) {
        // A non-blocking open for writing fails while no reader holds the FIFO open. It is
        // therefore retried every 50 ms, at most 100 times, until the read finishes.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
    // A stuck read has to end before this function returns, because the future's destructor would
    // block on it anyway.
    done.wait();
    return false;
}

} // namespace qv::test
