/*
 * Tests the HID framing functions of uiStdCmd against a fake platform whose only interface acts as
 * a mouse with 64 KiB of memory. Every request is a feature report laid out as: report ID, command
 * byte, little-endian address, little-endian length, two 0xFA bytes, then the payload. The tests
 * check which report size is chosen for each length. A read sends its request and gets an answer,
 * then sends a second request built from the first answer's header and takes its data from the
 * second answer. Failure tests check that errors stop the exchange and leave the caller's
 * destination as it was.
 */
#include "device/uiStdCmd.h"

#include "FakeHidPlatform.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace qv {
namespace {

using test::FakeHidPlatform;
using test::FakeTransfer;

// A mouse that answers a get with the header of the last request it was
// sent, then, for a memory read, the bytes of its memory at that address.
class EchoMouseTest : public ::testing::Test {
protected:
    // Sets up one interface named "mouse" with vendor capabilities and routes its answers to
    // Answer. Memory holds the pattern i*13+5 mod 256, so neighbouring addresses hold different
    // bytes.
    EchoMouseTest() {
        platform_.Interfaces = {{"mouse", {"HID_DEVICE"}, test::VendorCaps()}};
        platform_.Interfaces[0].Answer = [this](std::span<std::uint8_t> report) { Answer(report); };
        for (std::size_t i = 0; i < memory_.size(); ++i)
            memory_[i] = static_cast<std::uint8_t>(i * 13 + 5);
    }

    // Echoes bytes 1 to 7 of the last request sent and lets rewriteHeader_ alter them. For command
    // 3, it fills the data area from memory_ at the request's address, wrapping at 64 KiB and
    // stopping at the end of the report. For example, request bytes 48 09 20 00 copy 32 bytes from
    // 0x0948.
    void Answer(std::span<std::uint8_t> report) {
        const std::vector<std::uint8_t>& request = platform_.Transfers.back().Bytes;
        std::copy_n(request.begin() + 1, 7, report.begin() + 1);
        if (rewriteHeader_)
            rewriteHeader_(report);
        // Address and length are read from the request, not from the possibly rewritten answer, so
        // a rewrite changes only what the code under test sends next.
        const std::size_t address = request[2] | request[3] << 8;
        const std::size_t length = request[4] | request[5] << 8;
        for (std::size_t i = 0; request[1] == 3 && i < length && 8 + i < report.size(); ++i)
            report[8 + i] = memory_[(address + i) & 0xFFFF];
    }

    // Returns the kinds of all recorded transfers, in the order they were made.
    std::vector<FakeTransfer::Kind> Kinds() const {
        std::vector<FakeTransfer::Kind> kinds;
        for (const FakeTransfer& t : platform_.Transfers)
            kinds.push_back(t.What);
        return kinds;
    }

    FakeHidPlatform platform_;
    // Constructed from platform_, which is declared earlier and so is initialised first.
    TuiHIDData hid_{platform_, {}};
    std::array<std::uint8_t, 65536> memory_{};
    // Optional hook that edits the echoed header before the data is filled in; it is empty unless
    // a test sets it.
    std::function<void(std::span<std::uint8_t>)> rewriteHeader_;
};

// Pads start with zeros to size, giving the full report a test expects.
std::vector<std::uint8_t> Report(std::size_t size, std::vector<std::uint8_t> start) {
    start.resize(size, 0);
    return start;
}

// Value 3 at address 64 becomes a 16-byte report: ID 2, command 2, address 0x0040, length 1, the
// two 0xFA bytes, then the value.
TEST_F(EchoMouseTest, AOneByteWriteIsTheKnownSixteenBytes) {
    WriteDeviceByte(hid_, 3, 64);
    ASSERT_EQ(platform_.Transfers.size(), 1u);
    EXPECT_EQ(platform_.Transfers[0].What, FakeTransfer::SetFeature);
    EXPECT_EQ(platform_.Transfers[0].Bytes,
              (std::vector<std::uint8_t>{0x02, 0x02, 0x40, 0x00, 0x01, 0x00, 0xFA, 0xFA, 0x03, 0, 0,
                                         0, 0, 0, 0, 0}));
}

// Each typed write is a memory write of its own length at the address given:
// the same frame that WriteDeviceMemory sends for those bytes.
TEST_F(EchoMouseTest, TypedWritesAreMemoryWritesOfTheirLength) {
    // Sixty-five distinct bytes, so each typed write can take a prefix of the length it requires.
    std::array<std::uint8_t, 65> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
    const std::span<const std::uint8_t> all(bytes);
    struct Case {
        const char* name;
        std::function<std::uint32_t()> write;
        std::size_t length;
        std::uint16_t address;
    };
    const Case cases[] = {
        {"Block32", [&] { return WriteDeviceBlock32(hid_, all.first<32>(), 72); }, 32, 72},
        {"ButtonBlock", [&] { return WriteButtonBlock(hid_, all.first<65>(), 2448); }, 65, 2448},
        {"LightBlock", [&] { return WriteLightBlock(hid_, all.first<6>(), 4481); }, 6, 4481},
        {"Timestamp", [&] { return WriteTimestamp(hid_, all.first<8>(), 16); }, 8, 16},
    };
    // For each case, the plain WriteDeviceMemory frame is captured first, then the typed write's
    // frame, and the two are compared. Byte 4 holds the low byte of the length.
    for (const Case& c : cases) {
        platform_.Transfers.clear();
        ASSERT_EQ(WriteDeviceMemory(hid_, all.first(c.length), c.address), hid_error::kSuccess);
        const std::vector<FakeTransfer> plain = platform_.Transfers;
        platform_.Transfers.clear();
        ASSERT_EQ(c.write(), hid_error::kSuccess) << c.name;
        ASSERT_EQ(platform_.Transfers.size(), 1u) << c.name;
        EXPECT_EQ(platform_.Transfers[0].Bytes, plain[0].Bytes) << c.name;
        EXPECT_EQ(platform_.Transfers[0].Bytes[4], c.length) << c.name;
    }
}

struct WriteCase {
    std::size_t Length;
    std::uint8_t ReportID;
    std::size_t ReportSize; // 0: nothing may be sent
};

class WriteFraming : public EchoMouseTest, public ::testing::WithParamInterface<WriteCase> {};

// The eight header bytes plus the payload must fit the report: a 16-byte report holds 8 payload
// bytes, 64 holds 56, 1024 holds 1016 and 2048 holds 2040. A 4096-byte report is used up to the
// 2048-byte write limit. A zero length sends nothing and succeeds; anything longer than 2048 is
// refused.
TEST_P(WriteFraming, UsesTheSmallestReportThatHoldsTheFrame) {
    const WriteCase& c = GetParam();
    std::vector<std::uint8_t> payload(c.Length);
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const std::uint32_t code = WriteDeviceMemory(hid_, payload, 0x1234);
    if (c.ReportSize == 0) {
        EXPECT_TRUE(platform_.Transfers.empty());
        EXPECT_EQ(code, c.Length == 0 ? hid_error::kSuccess : hid_error::kInvalidParameter);
        return;
    }
    EXPECT_EQ(code, hid_error::kSuccess);
    ASSERT_EQ(platform_.Transfers.size(), 1u);
    // The address 0x1234 is written low byte first, and so is the length.
    std::vector<std::uint8_t> expected{c.ReportID,
                                       0x02,
                                       0x34,
                                       0x12,
                                       static_cast<std::uint8_t>(c.Length & 0xFF),
                                       static_cast<std::uint8_t>(c.Length >> 8),
                                       0xFA,
                                       0xFA};
    expected.insert(expected.end(), payload.begin(), payload.end());
    EXPECT_EQ(platform_.Transfers[0].Bytes, Report(c.ReportSize, expected));
}

// The cases sit on both sides of each boundary: 8/9, 56/57, 1016/1017, 2040/2041, and 2048/2049
// for the write limit.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, WriteFraming,
    ::testing::Values(WriteCase{0, 0, 0}, WriteCase{1, 2, 16}, WriteCase{8, 2, 16},
                      WriteCase{9, 3, 64}, WriteCase{32, 3, 64}, WriteCase{56, 3, 64},
                      WriteCase{57, 4, 1024}, WriteCase{65, 4, 1024}, WriteCase{384, 4, 1024},
                      WriteCase{1016, 4, 1024}, WriteCase{1017, 5, 2048}, WriteCase{2040, 5, 2048},
                      WriteCase{2041, 6, 4096}, WriteCase{2048, 6, 4096}, WriteCase{2049, 0, 0}));

// Each of these commands is one 16-byte report with ID 2, its own command byte and its arguments,
// with no address or length.
TEST_F(EchoMouseTest, ImmediateCommandsGoInSixteenByteReports) {
    const std::array<std::uint8_t, 6> light{0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    SetLightPreview(hid_, light);
    NotifyProfileChange(hid_, 7, 8);
    SetSensorLift(hid_, 9);
    SetApplyState(hid_, 1);
    const std::vector<std::vector<std::uint8_t>> expected{
        Report(16, {2, 4, 0x11, 0x22, 0x33, 0x44, 0x55, 0}), // the sixth light byte stays home
        Report(16, {2, 1, 7, 8}),
        Report(16, {2, 5, 9}),
        Report(16, {2, 6, 1}),
    };
    ASSERT_EQ(platform_.Transfers.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(platform_.Transfers[i].Bytes, expected[i]) << i;
}

// A 32-byte read needs 8 + 32 = 40 bytes, which fits a 64-byte answer with ID 3. The
// request/answer pair is made twice, and the data comes from the second answer.
TEST_F(EchoMouseTest, AReadAsksTwiceAndTakesTheSecondAnswer) {
    std::array<std::uint8_t, 32> block{};
    ASSERT_EQ(ReadDeviceBlock32(hid_, block, 0x0948), hid_error::kSuccess);
    EXPECT_EQ(Kinds(), (std::vector<FakeTransfer::Kind>{
                           FakeTransfer::SetFeature, FakeTransfer::GetFeature,
                           FakeTransfer::SetFeature, FakeTransfer::GetFeature}));
    const auto request = Report(16, {2, 3, 0x48, 0x09, 32, 0, 0xFA, 0xFA});
    EXPECT_EQ(platform_.Transfers[0].Bytes, request);
    EXPECT_EQ(platform_.Transfers[2].Bytes, request);
    EXPECT_EQ(platform_.Transfers[1].Bytes.size(), 64u);
    EXPECT_EQ(platform_.Transfers[1].Bytes[0], 3);
    EXPECT_EQ(platform_.Transfers[3].Bytes.size(), 64u);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), memory_.begin() + 0x948));
}

// The first answer's address is rewritten to 0x0100, so the second request carries 0x0100 and the
// four bytes come from there instead of from 0x0010.
TEST_F(EchoMouseTest, TheSecondRequestIsTheFirstAnswersHeader) {
    // The first answer points elsewhere; the read follows it.
    rewriteHeader_ = [first = true](std::span<std::uint8_t> report) mutable {
        if (!first)
            return;
        first = false;
        report[2] = 0x00;
        report[3] = 0x01;
    };
    std::array<std::uint8_t, 4> bytes{};
    ASSERT_EQ(ReadDeviceMemory(hid_, bytes, 0x0010), hid_error::kSuccess);
    ASSERT_EQ(platform_.Transfers.size(), 4u);
    EXPECT_EQ(platform_.Transfers[2].Bytes, Report(16, {2, 3, 0x00, 0x01, 4, 0, 0xFA, 0xFA}));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), memory_.begin() + 0x100));
}

struct ReadCase {
    const char* Name;
    std::size_t Length;
    std::uint8_t AnswerID; // 0: refused, nothing sent
};

class ReadLengths : public EchoMouseTest, public ::testing::WithParamInterface<ReadCase> {};

// Answer sizes follow the same steps as writes: lengths 1 and 8 use ID 2, 9 uses ID 3, and 2040
// uses ID 5. A length of 2041 is refused before anything is sent.
TEST_P(ReadLengths, FetchTheAnswerInTheReportTheLengthNeeds) {
    const ReadCase& c = GetParam();
    std::vector<std::uint8_t> destination(c.Length, 0xEE);
    const std::uint32_t code = ReadDeviceMemory(hid_, destination, 0x2000);
    if (c.AnswerID == 0) {
        EXPECT_EQ(code, hid_error::kInvalidParameter);
        EXPECT_TRUE(platform_.Transfers.empty());
        return;
    }
    ASSERT_EQ(code, hid_error::kSuccess);
    ASSERT_EQ(platform_.Transfers.size(), 4u);
    EXPECT_EQ(platform_.Transfers[1].Bytes[0], c.AnswerID);
    EXPECT_TRUE(std::equal(destination.begin(), destination.end(), memory_.begin() + 0x2000));
}

INSTANTIATE_TEST_SUITE_P(Boundaries, ReadLengths,
                         ::testing::Values(ReadCase{"One", 1, 2}, ReadCase{"Eight", 8, 2},
                                           ReadCase{"Nine", 9, 3}, ReadCase{"Largest", 2040, 5},
                                           ReadCase{"TooLong", 2041, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The rewritten length 0x0FFF (4095) would need an answer larger than the buffer. The read fails
// before the second request is sent, and block keeps its 0xEE fill.
TEST_F(EchoMouseTest, AnAnswerCannotMakeTheReadOverflow) {
    // The first answer claims a length whose report would not fit the buffer.
    rewriteHeader_ = [](std::span<std::uint8_t> report) {
        report[4] = 0xFF;
        report[5] = 0x0F;
    };
    std::array<std::uint8_t, 32> block;
    block.fill(0xEE);
    EXPECT_EQ(ReadDeviceBlock32(hid_, block, 72), hid_error::kInvalidParameter);
    EXPECT_EQ(platform_.Transfers.size(), 2u); // the second request is never sent
    EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](auto b) { return b == 0xEE; }));
}

// A failing transfer stops at the first request and leaves value unchanged. With no interfaces at
// all, every call reports device-not-found.
TEST_F(EchoMouseTest, AFailedReadLeavesTheDestination) {
    platform_.Interfaces[0].TransferResult = hid_error::kGeneralFailure;
    std::uint8_t value = 0x42;
    EXPECT_EQ(ReadDeviceByte(hid_, value, 64), hid_error::kGeneralFailure);
    EXPECT_EQ(platform_.Transfers.size(), 1u); // stops at the first failure
    EXPECT_EQ(value, 0x42);
    EXPECT_EQ(ReadCurrentCPIIndex(hid_, value), hid_error::kGeneralFailure);
    EXPECT_EQ(value, 0x42);

    platform_.Interfaces.clear();
    EXPECT_EQ(ReadSlotCPIIndex(hid_, 0, value), hid_error::kDeviceNotFound);
    EXPECT_EQ(value, 0x42);
    EXPECT_EQ(SetApplyState(hid_, 0), hid_error::kDeviceNotFound);
}

struct CpiCase {
    const char* Name;
    std::uint8_t ActiveSlot;
    std::optional<int> Slot; // nullopt: the current slot
    std::uint16_t BlockAddress;
};

class CpiIndex : public EchoMouseTest, public ::testing::WithParamInterface<CpiCase> {};

// The active-slot byte is at address 64. Slot 0's block is at 72, and any other slot's block is at
// 0x0948. The CPI index is byte 1 of the block. The values 2 and 3 planted there tell the two
// blocks apart, and the last request's address is checked too. For example, an active byte of 7
// reads from 0x0948.
TEST_P(CpiIndex, IsByteOneOfTheSlotBlock) {
    const CpiCase& c = GetParam();
    memory_[64] = c.ActiveSlot;
    memory_[72 + 1] = 2;
    memory_[0x948 + 1] = 3;
    std::uint8_t index = 0xEE;
    const std::uint32_t code =
        c.Slot ? ReadSlotCPIIndex(hid_, *c.Slot, index) : ReadCurrentCPIIndex(hid_, index);
    ASSERT_EQ(code, hid_error::kSuccess);
    EXPECT_EQ(index, memory_[c.BlockAddress + 1]);
    const std::vector<std::uint8_t>& lastRequest = platform_.Transfers.back().Bytes;
    EXPECT_EQ(lastRequest[2] | lastRequest[3] << 8, c.BlockAddress);
}

INSTANTIATE_TEST_SUITE_P(Slots, CpiIndex,
                         ::testing::Values(CpiCase{"CurrentIsSlot0", 0, std::nullopt, 72},
                                           CpiCase{"CurrentIsSlot1", 1, std::nullopt, 0x948},
                                           CpiCase{"AnyOtherByteIsSlot1", 7, std::nullopt, 0x948},
                                           CpiCase{"Slot0", 1, 0, 72},
                                           CpiCase{"Slot1", 0, 1, 0x948},
                                           CpiCase{"OtherSlot", 0, 5, 0x948}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Commands 0 and 0x80 take the length from header byte 2. Commands 2 and 0x83 take it from bytes 3
// and 4, low byte first, so 0x34, 0x02 gives 0x234. Commands 1 and 4 carry no payload.
TEST(CommandFrames, PayloadLengthFollowsTheCommandCode) {
    struct Case {
        TCommandHeader Header;
        std::size_t Length;
    };
    const Case cases[] = {
        {{0, 0, 9, 0, 0, 0, 0, 0}, 9},           {{0x80, 0, 9, 0, 0, 0, 0, 0}, 9},
        {{2, 0, 0, 0x34, 0x02, 0, 0, 0}, 0x234}, {{0x83, 0, 0, 0x10, 0, 0, 0, 0}, 0x10},
        {{4, 9, 9, 9, 9, 0, 0, 0}, 0},           {{1, 9, 9, 9, 9, 0, 0, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandPayloadLength(c.Header), c.Length) << int(c.Header[0]);
}

// Bytes 0x01, 0x08 give 2049, which is over the send limit. Bytes 0xF9, 0x07 give 2041, whose
// answer would be too large. Both are refused before any transfer.
TEST_F(EchoMouseTest, AFrameAnnouncingMoreThanItsDataAreaIsRefused) {
    TCommandFrame frame;
    frame.Header = {2, 0, 0, 0x01, 0x08, 0xFA, 0xFA, 0xFA}; // 2049 bytes
    EXPECT_EQ(SendCommandFrame(hid_, frame), hid_error::kInvalidParameter);
    frame.Header = {3, 0, 0, 0xF9, 0x07, 0xFA, 0xFA, 0xFA}; // 2041: answer would not fit
    EXPECT_EQ(RequestCommandFrame(hid_, frame), hid_error::kInvalidParameter);
    EXPECT_TRUE(platform_.Transfers.empty());
}

} // namespace
} // namespace qv
