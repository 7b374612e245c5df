// A FIFO in place of a file the program reads: reading it must not wait for a
// writer. The guard gives the read a few seconds; past them it opens the FIFO
// for writing, which releases a read stuck in open(), and the test fails
// instead of hanging.
#pragma once

#include <filesystem>
#include <functional>

namespace qv::test {

// Makes a FIFO at `path` (its folder is made when missing).
void MakeFifo(const std::filesystem::path& path);

// Runs `read`, which reads the FIFO at `fifo`; true when it returned without
// a writer. A read that waited is released and reported as false.
bool ReturnsWithoutWaiting(const std::filesystem::path& fifo, const std::function<void()>& read);

} // namespace qv::test
