// Independent expectations for record images: little-endian values written at
// literal offsets, and a comparison that names the first differing offsets.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace qv::test {

using Bytes = std::vector<std::uint8_t>;

// A run of bytes expected at a fixed offset of a record image; Apply writes a list of such runs
// into an image.
struct ByteRun {
    std::size_t offset;
    Bytes bytes;
};

inline Bytes LE16(std::uint16_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}

// Takes int64 so that signed and unsigned 32-bit values both fit; the cast keeps the low 32 bits,
// so -1 gives FF FF FF FF.
inline Bytes LE32(std::int64_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}

// Writes the double's IEEE bits lowest byte first, so 1.0 gives 00 00 00 00 00 00 F0 3F.
inline Bytes LE64(double v) {
    const auto u = std::bit_cast<std::uint64_t>(v);
    Bytes out;
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    return out;
}

// UTF-16LE code units followed by a terminator.
inline Bytes Utf16Z(std::u16string_view text) {
    Bytes out;
    for (char16_t c : text) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    // Two zero bytes make one UTF-16 terminator code unit.
    out.push_back(0);
    out.push_back(0);
    return out;
}

inline void Apply(Bytes& image, const std::vector<ByteRun>& runs) {
    for (const ByteRun& run : runs) {
        // An ASSERT in a void helper returns only from the helper; a caller that must stop checks
        // HasFatalFailure.
        ASSERT_LE(run.offset + run.bytes.size(), image.size()) << "run at " << run.offset;
        for (std::size_t i = 0; i < run.bytes.size(); ++i)
            image[run.offset + i] = run.bytes[i];
    }
}

inline void Zero(Bytes& image, std::size_t offset, std::size_t size) {
    ASSERT_LE(offset + size, image.size());
    for (std::size_t i = 0; i < size; ++i)
        image[offset + i] = 0;
}

// A byte pattern without zero bytes, so that kept bytes cannot pass as zeroed.
inline Bytes PatternImage(std::size_t size, unsigned seed = 0) {
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<std::uint8_t>(1 + (i * 7 + seed) % 251);
    return out;
}

inline ::testing::AssertionResult SameImage(const Bytes& actual, const Bytes& expected) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << "size " << actual.size() << ", expected " << expected.size();
    std::ostringstream differences;
    int shown = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] == expected[i])
            continue;
        ++count;
        // Only the first 12 differences are listed, but count goes on, so the message gives the
        // full total.
        if (shown++ < 12)
            differences << " @" << i << ": " << int{actual[i]} << " != " << int{expected[i]};
    }
    if (count == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count << " bytes differ:" << differences.str();
}

} // namespace qv::test
