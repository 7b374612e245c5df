// The in-memory side of the stream store: sizing, Write and Read.
#include "profiles/uiProfile.h"

#include "platform/registry/MemoryRegistry.h"
#include "profiles/pubunit_larkspur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test fills regions with distinct byte values, so that overwritten bytes and untouched bytes
// can be told apart.
Bytes Filled(std::size_t size, std::uint8_t value) {
    return Bytes(size, value);
}

// Members are built in declaration order, so registry_ has to stay above profile_, which is built
// from it.
class StreamStore : public testing::Test {
protected:
    // Copies the stream's current contents into a Bytes vector, so they can be compared with
    // EXPECT_EQ.
    Bytes StreamBytes() const {
        const auto bytes = profile_.Stream().Bytes();
        return {bytes.begin(), bytes.end()};
    }

    MemoryRegistry registry_;
    TuiProfile profile_{registry_};
};

// The second Write starts again at offset 0 and covers only the first kMacroKeyInfoSize bytes. The
// stream keeps its longer size, so the 0x11 tail from the first write survives.
TEST_F(StreamStore, WriteIntoALargerStreamKeepsItsSizeAndTail) {
    ASSERT_EQ(profile_.Write(Filled(kMouseProfileInfoSize, 0x11)), 109816);
    EXPECT_EQ(profile_.Write(Filled(kMacroKeyInfoSize, 0x22)), 892);
    EXPECT_EQ(profile_.Size(), 109816);
    Bytes expected = Filled(kMouseProfileInfoSize, 0x11);
    std::fill_n(expected.begin(), kMacroKeyInfoSize, 0x22);
    EXPECT_EQ(StreamBytes(), expected);
}

// A longer Write after a 4-byte one leaves exactly the 10 new bytes, with nothing left over from
// the first.
TEST_F(StreamStore, WriteGrowsASmallerStreamToTheCount) {
    profile_.Write(Filled(4, 0x11));
    EXPECT_EQ(profile_.Write(Filled(10, 0x22)), 10);
    EXPECT_EQ(StreamBytes(), Filled(10, 0x22));
}

// Read copies min(stream size, buffer size) bytes from offset 0 and returns that count. A 100-byte
// stream fills 100 bytes of the larger buffer and leaves the rest 0xEE, while an 8-byte buffer
// takes 8.
TEST_F(StreamStore, ReadCopiesOnlyWhatTheStreamHolds) {
    profile_.Write(Filled(100, 0x33));
    Bytes buffer = Filled(kMouseProfileInfoSize, 0xEE);
    EXPECT_EQ(profile_.Read(buffer), 100);
    Bytes expected = Filled(kMouseProfileInfoSize, 0xEE);
    std::fill_n(expected.begin(), 100, 0x33);
    EXPECT_EQ(buffer, expected);

    Bytes small = Filled(8, 0xEE);
    EXPECT_EQ(profile_.Read(small), 8);
    EXPECT_EQ(small, Filled(8, 0x33));
    // Every Read starts again at the beginning.
    EXPECT_EQ(profile_.Read(small), 8);
}

// Shrinking to 4 and then growing to 12 must zero bytes 4 to 11 rather than bring back the old
// 0xAA. The resize also moves the position back to 0.
TEST_F(StreamStore, ResizingNeverLeavesUndefinedBytes) {
    profile_.Write(Filled(10, 0xAA));
    ASSERT_TRUE(profile_.SetSize(4));
    ASSERT_TRUE(profile_.SetSize(12));
    EXPECT_EQ(StreamBytes(), (Bytes{0xAA, 0xAA, 0xAA, 0xAA, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(profile_.Stream().Position(), 0);
}

// A SetSize equal to the current size keeps the position where the last Write left it.
TEST_F(StreamStore, SettingTheSameSizeLeavesThePosition) {
    profile_.Write(Filled(10, 0xAA));
    ASSERT_EQ(profile_.Stream().Position(), 10);
    EXPECT_TRUE(profile_.SetSize(10));
    EXPECT_EQ(profile_.Stream().Position(), 10);
}

// The upper bound is inclusive. kMaxProfileStreamSize is accepted, while -1, one more than the
// bound, and INT64_MAX are refused and leave the contents alone. A Write of bound+1 bytes returns
// 0 and changes nothing.
TEST_F(StreamStore, RefusesSizesBeyondAnyRecord) {
    profile_.Write(Filled(4, 0x55));
    for (std::int64_t size : {std::int64_t{-1}, kMaxProfileStreamSize + 1, INT64_MAX}) {
        EXPECT_FALSE(profile_.SetSize(size)) << size;
        EXPECT_EQ(StreamBytes(), Filled(4, 0x55)) << size;
    }
    EXPECT_EQ(profile_.Write(Bytes(kMaxProfileStreamSize + 1)), 0);
    EXPECT_EQ(StreamBytes(), Filled(4, 0x55));
    EXPECT_TRUE(profile_.SetSize(kMaxProfileStreamSize));
}

// Setting the position to 3 on an empty stream and writing 2 bytes grows the stream to 5, with
// zeros at 0 to 2. A Read at or past the end returns 0 and leaves the buffer untouched. A negative
// SetPosition fails and keeps the position at 9.
TEST(MemoryStream, WritesBeyondTheEndFillTheGapWithZeros) {
    TMemoryStream stream;
    ASSERT_TRUE(stream.SetPosition(3));
    EXPECT_EQ(stream.Write(Bytes{7, 8}), 2);
    EXPECT_EQ(stream.Position(), 5);
    const auto bytes = stream.Bytes();
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), (Bytes{0, 0, 0, 7, 8}));

    Bytes buffer(4, 0xEE);
    EXPECT_EQ(stream.Read(buffer), 0); // at the end
    ASSERT_TRUE(stream.SetPosition(9));
    EXPECT_EQ(stream.Read(buffer), 0); // past the end
    EXPECT_EQ(buffer, Bytes(4, 0xEE));
    EXPECT_FALSE(stream.SetPosition(-1));
    EXPECT_EQ(stream.Position(), 9);
}

// Without a handler, RestoreToDefault does nothing. With one, the handler receives the stream
// already at its current 6-byte size and edits it in place, so bytes 1 to 4 keep the zeros that
// were written.
TEST_F(StreamStore, RestoreToDefaultFillsTheSizedStreamInPlace) {
    profile_.RestoreToDefault(); // no handler: nothing happens
    EXPECT_EQ(profile_.Size(), 0);

    profile_.Write(Filled(6, 0));
    profile_.SetOnRestoreToDefault([](TMemoryStream& AStream) {
        AStream.Bytes()[0] = 1;
        AStream.Bytes()[5] = 6;
    });
    profile_.RestoreToDefault();
    EXPECT_EQ(StreamBytes(), (Bytes{1, 0, 0, 0, 0, 6}));
}

} // namespace
} // namespace qv
