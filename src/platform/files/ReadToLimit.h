// The part of reading an outside file that is the same on every system: the
// open file is read to its end, one byte past the limit at most, so that a
// file that grew after its size was taken is noticed and never fills the
// memory.
#pragma once

#include "platform/files/RegularFile.h"

#include <algorithm>
#include <cstddef>
#include <system_error>

namespace qv {

inline FileReadResult RefusedFileRead(FileReadStatus status, std::error_code error = {}) {
    FileReadResult result;
    result.status = status;
    result.error = error;
    return result;
}

// `size` is what the system reported (only a hint: sysfs gives 4096 for short
// text). `readSome(into, room, error)` reads at most `room` bytes and returns
// how many, 0 at the end, or -1 with `error` set.
template <typename ReadSome>
FileReadResult ReadToLimit(std::size_t size, std::size_t limit, ReadSome readSome) {
    FileReadResult result;
    result.bytes.resize(size + 1);
    std::size_t total = 0;
    for (;;) {
        if (total == result.bytes.size()) {
            if (total > limit)
                return RefusedFileRead(FileReadStatus::TooLarge);
            result.bytes.resize(std::min(limit + 1, total * 2 + 4096));
        }
        std::error_code error;
        const long long n = readSome(result.bytes.data() + total, result.bytes.size() - total, error);
        if (n < 0)
            return RefusedFileRead(FileReadStatus::Failed, error);
        if (n == 0)
            break;
        total += static_cast<std::size_t>(n);
    }
    if (total > limit)
        return RefusedFileRead(FileReadStatus::TooLarge);
    result.bytes.resize(total);
    result.status = FileReadStatus::Ok;
    return result;
}

} // namespace qv
