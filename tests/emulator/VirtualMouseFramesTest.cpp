// The virtual mouse answering command frames as the host frames them.
#include <gtest/gtest.h>

#include "HostFrames.h"

namespace qv {
namespace {

using test::AnswerBuffer;
using test::ReadRequest;
using test::Report;
using test::WriteFrame;

// Exercises the vendor collection's command frames: writes of each report size land only at their
// address, reads are answered in any report large enough, immediate commands are recorded, broken
// frames are refused without side effects, and factory memory holds a known profile. Pattern
// builds seed + 7·i bytes, wrapping mod 256, so a payload shifted by even one byte no longer
// matches. Each test uses a fresh VendorFixture, and reads always follow the order set request
// then get answer.
std::vector<std::uint8_t> Pattern(std::size_t length, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    return bytes;
}

// Copies memory[address, address + length); callers keep the range inside the snapshot.
std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& memory, std::size_t address,
                                std::size_t length) {
    return {memory.begin() + static_cast<std::ptrdiff_t>(address),
            memory.begin() + static_cast<std::ptrdiff_t>(address + length)};
}

// Writes of each length in the smallest report that holds them, as the host
// chooses: ID 2 up to 8 bytes, 3 up to 56, 4 up to 1016, 5 up to 2040, 6 up
// to 2048.
struct WriteCase {
    std::uint8_t reportId;
    std::uint16_t address;
    std::size_t length;
};

class MemoryWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(MemoryWrite, LandsAtItsAddressAndNowhereElse) {
    const WriteCase& c = GetParam();
    test::VendorFixture f;
    const std::vector<std::uint8_t> before = f.mouse().Memory();
    const auto payload = Pattern(c.length, 0x31);

    // The whole memory is compared with the snapshot plus payload, so a byte written anywhere else
    // fails the test.
    EXPECT_EQ(f.device->SetFeature(WriteFrame(c.reportId, c.address, payload)),
              hid_error::kSuccess);

    std::vector<std::uint8_t> expected = before;
    std::copy(payload.begin(), payload.end(), expected.begin() + c.address);
    EXPECT_EQ(f.mouse().Memory(), expected);
    EXPECT_TRUE(f.mouse().Refusals().empty());
}

// The lengths sit at each report's limit, its size minus 8 header bytes (16 − 8 = 8, 64 − 8 = 56,
// 1024 − 8 = 1016, 2048 − 8 = 2040); ID 6 covers 2041 to 2048. The last two cases end exactly at
// the top of the 64 KiB memory.
INSTANTIATE_TEST_SUITE_P(ReportSizes, MemoryWrite,
                         ::testing::Values(WriteCase{2, 64, 1}, WriteCase{2, 16, 8},
                                           WriteCase{3, 72, 32}, WriteCase{3, 100, 56},
                                           WriteCase{4, 144, 65}, WriteCase{4, 209, 384},
                                           WriteCase{4, 0, 1016}, WriteCase{5, 300, 2040},
                                           WriteCase{6, 1000, 2041}, WriteCase{6, 4096, 2048},
                                           WriteCase{6, 65536 - 2048, 2048},
                                           WriteCase{2, 65535, 1}));

TEST(VirtualMouseFrames, OneByteWriteIsTheDocumentedReport) {
    test::VendorFixture f;
    // Byte by byte: report ID 2, command 2 (write), address 0x0040 = 64 little-endian, length 1,
    // markers FA FA, payload 3 at byte 8, zero fill to 16 bytes.
    const std::vector<std::uint8_t> report = {0x02, 0x02, 0x40, 0x00, 0x01, 0x00, 0xFA, 0xFA,
                                              0x03, 0,    0,    0,    0,    0,    0,    0};
    EXPECT_EQ(f.device->SetFeature(report), hid_error::kSuccess);
    EXPECT_EQ(f.mouse().Memory()[64], 3);
}

TEST(VirtualMouseFrames, DoubleReadReturnsTheRequestedBytes) {
    test::VendorFixture f;
    const auto data = Pattern(32, 0x10);
    ASSERT_EQ(f.device->SetFeature(WriteFrame(3, 2376, data)), hid_error::kSuccess);

    // The host's read: request (ID 2), fetch (ID 3 for 32 bytes), then the
    // same again with the header the first answer returned.
    std::vector<std::uint8_t> header = {3, 0x48, 0x09, 32, 0, 0xFA, 0xFA};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // An ID 2 report with an empty header is 16 bytes of zeros after the ID; the read header
        // is copied into bytes 1 to 7.
        std::vector<std::uint8_t> request = Report(2, {});
        std::copy(header.begin(), header.end(), request.begin() + 1);
        ASSERT_EQ(f.device->SetFeature(request), hid_error::kSuccess);
        EXPECT_TRUE(f.mouse().HasPendingRead());

        auto answer = AnswerBuffer(3);
        ASSERT_EQ(f.device->GetFeature(answer), hid_error::kSuccess);
        EXPECT_FALSE(f.mouse().HasPendingRead());
        EXPECT_EQ(answer[0], 3);
        EXPECT_EQ(std::vector(answer.begin() + 1, answer.begin() + 8), header);
        EXPECT_EQ(std::vector(answer.begin() + 8, answer.begin() + 40), data);
        EXPECT_EQ(std::vector(answer.begin() + 40, answer.end()), std::vector<std::uint8_t>(24, 0));
        // The second round resends the header the answer echoed, so the echo must round-trip
        // exactly.
        header.assign(answer.begin() + 1, answer.begin() + 8);
    }
}

TEST(VirtualMouseFrames, ReadAnswersInAnyReportThatHoldsIt) {
    test::VendorFixture f;
    const std::vector<std::uint8_t> memory = f.mouse().Memory();
    const struct {
        std::uint16_t address;
        std::uint16_t length;
        std::uint8_t answerId;
    } cases[] = {{64, 1, 2},   {64, 1, 6},     {72, 32, 3},
                 {0, 1016, 4}, {100, 2040, 5}, {65536 - 4088, 4088, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        ASSERT_EQ(f.device->SetFeature(ReadRequest(c.address, c.length)), hid_error::kSuccess);
        auto answer = AnswerBuffer(c.answerId);
        ASSERT_EQ(f.device->GetFeature(answer), hid_error::kSuccess);
        EXPECT_EQ(std::vector(answer.begin() + 8, answer.begin() + 8 + c.length),
                  Slice(memory, c.address, c.length));
    }
}

TEST(VirtualMouseFrames, ImmediateCommandsAreRemembered) {
    test::VendorFixture f;
    EXPECT_FALSE(f.mouse().ApplyState());
    EXPECT_FALSE(f.mouse().LightPreview());
    EXPECT_FALSE(f.mouse().SensorLift());
    const std::vector<std::uint8_t> memory = f.mouse().Memory();

    // Command 6 sets the apply state from its one argument byte; a second apply replaces the
    // first.
    EXPECT_EQ(f.device->SetFeature(Report(2, {6, 0})), hid_error::kSuccess);
    EXPECT_EQ(f.mouse().ApplyState(), 0);
    EXPECT_EQ(f.device->SetFeature(Report(2, {6, 1})), hid_error::kSuccess);
    EXPECT_EQ(f.mouse().ApplyState(), 1);

    EXPECT_EQ(f.device->SetFeature(Report(2, {1, 1, 3})), hid_error::kSuccess);
    EXPECT_EQ(f.device->SetFeature(Report(2, {1, 0, 0})), hid_error::kSuccess);
    // Each command 1 appends a notice, in order, instead of replacing the last one.
    EXPECT_EQ(f.mouse().ProfileNotices(), (std::vector<ProfileNotice>{{1, 3}, {0, 0}}));

    EXPECT_EQ(f.device->SetFeature(Report(2, {4, 0x00, 0xFF, 0xFF, 0x02, 0x02})),
              hid_error::kSuccess);
    // Command 4 takes five bytes; these match the factory light bytes checked at 2177.
    EXPECT_EQ(f.mouse().LightPreview(), (std::array<std::uint8_t, 5>{0, 0xFF, 0xFF, 2, 2}));

    EXPECT_EQ(f.device->SetFeature(Report(2, {5, 17})), hid_error::kSuccess);
    EXPECT_EQ(f.mouse().SensorLift(), 17);

    // None of them touches the memory.
    EXPECT_EQ(f.mouse().Memory(), memory);
}

// Frames that break the protocol: refused with a code, logged, state kept.
struct BadFrame {
    const char* what;
    std::vector<std::uint8_t> report;
    std::uint32_t code;
};

class RefusedFrame : public ::testing::TestWithParam<BadFrame> {};

TEST_P(RefusedFrame, IsRefusedAndChangesNothing) {
    const BadFrame& c = GetParam();
    SCOPED_TRACE(c.what);
    test::VendorFixture f;
    const std::vector<std::uint8_t> memory = f.mouse().Memory();

    EXPECT_EQ(f.device->SetFeature(c.report), c.code);

    // A refusal must leave memory as it was and no read pending.
    EXPECT_EQ(f.mouse().Memory(), memory);
    EXPECT_FALSE(f.mouse().HasPendingRead());
    ASSERT_EQ(f.mouse().Refusals().size(), 1u);
    const auto log = f.mouse().TransferLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "SET " + ToHex(c.report));
    // The log holds the raw SET followed by a REFUSED line carrying the same reason as Refusals().
    EXPECT_EQ(log[1], "REFUSED " + f.mouse().Refusals()[0]);
    // The mouse still works afterwards.
    EXPECT_EQ(f.device->SetFeature(WriteFrame(2, 64, {9})), hid_error::kSuccess);
    EXPECT_EQ(f.mouse().Memory()[64], 9);
}

// Truncates or zero-pads to `size`, giving reports of the wrong length for their ID.
std::vector<std::uint8_t> Resized(std::vector<std::uint8_t> report, std::size_t size) {
    report.resize(size);
    return report;
}

const std::uint32_t kBad = hid_error::kInvalidParameter;

INSTANTIATE_TEST_SUITE_P(
    Protocol, RefusedFrame,
    ::testing::Values(
        BadFrame{"empty report", {}, kBad},
        BadFrame{"ID 2 in 64 bytes", Resized(WriteFrame(2, 64, {1}), 64), kBad},
        BadFrame{"ID 3 in 16 bytes", Resized(WriteFrame(3, 64, {1}), 16), kBad},
        BadFrame{"ID 6 one byte short", Resized(WriteFrame(6, 0, {1}), 4095), kBad},
        BadFrame{"report ID 1",
                 [] {
                     auto r = Resized(Report(2, {6, 0}), 5);
                     r[0] = 1;
                     return r;
                 }(),
                 kBad},
        BadFrame{"report ID 7",
                 [] {
                     auto r = Report(6, {6, 0});
                     r[0] = 7;
                     return r;
                 }(),
                 kBad},
        BadFrame{"write longer than its report", Report(2, {2, 0, 0, 9, 0, 0xFA, 0xFA}), kBad},
        BadFrame{"write of 4089 in ID 6", Report(6, {2, 0, 0, 0xF9, 0x0F, 0xFA, 0xFA}), kBad},
        BadFrame{"write past 64 KiB", WriteFrame(2, 65535, {1, 2}), kBad},
        BadFrame{"read past 64 KiB", ReadRequest(65000, 537), kBad},
        BadFrame{"read that fits no report", ReadRequest(0, 4089), kBad},
        BadFrame{"write without markers", Report(2, {2, 64, 0, 1, 0, 0, 0, 5}), kBad},
        BadFrame{"read with one marker", Report(2, {3, 64, 0, 1, 0, 0xFA, 0}), kBad},
        BadFrame{"command 0", Report(2, {0, 1, 1}), kBad},
        BadFrame{"command 7", Report(2, {7, 1}), kBad},
        BadFrame{"command with the top bit", Report(2, {0x82, 64, 0, 1, 0, 0xFA, 0xFA, 5}), kBad},
        BadFrame{"command 0xFF", Report(2, {0xFF}), kBad}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(VirtualMouseFrames, GetWithoutPendingRequestFails) {
    test::VendorFixture f;
    auto answer = AnswerBuffer(3);
    answer[5] = 0x77;
    const auto before = answer;
    // With no request pending, the get fails, leaves the buffer as it was, and logs only a REFUSED
    // line with no SET before it.
    EXPECT_EQ(f.device->GetFeature(answer), hid_error::kGeneralFailure);
    EXPECT_EQ(answer, before);
    EXPECT_EQ(f.mouse().TransferLog(),
              std::vector<std::string>{"REFUSED get-feature without a pending read request"});

    // A request is answered once only.
    ASSERT_EQ(f.device->SetFeature(ReadRequest(64, 1)), hid_error::kSuccess);
    EXPECT_EQ(f.device->GetFeature(answer), hid_error::kSuccess);
    // The first get consumes the request, so a second get finds none.
    EXPECT_EQ(f.device->GetFeature(answer), hid_error::kGeneralFailure);
}

TEST(VirtualMouseFrames, GetInTooSmallOrWrongReportIsRefused) {
    test::VendorFixture f;
    ASSERT_EQ(f.device->SetFeature(ReadRequest(72, 32)), hid_error::kSuccess);

    // 8 header bytes + 32 data bytes = 40, more than a 16-byte report holds.
    auto small = AnswerBuffer(2); // 16 bytes cannot carry 8 + 32
    EXPECT_EQ(f.device->GetFeature(small), hid_error::kInvalidParameter);
    EXPECT_EQ(small, AnswerBuffer(2));
    std::vector<std::uint8_t> mismatched(64, 0);
    // A 64-byte buffer that claims ID 4 fails because its length does not match that ID's 1024
    // bytes.
    mismatched[0] = 4; // ID 4 is 1024 bytes
    EXPECT_EQ(f.device->GetFeature(mismatched), hid_error::kInvalidParameter);
    std::vector<std::uint8_t> empty;
    EXPECT_EQ(f.device->GetFeature(empty), hid_error::kInvalidParameter);

    // The answer waits for a report that holds it.
    EXPECT_TRUE(f.mouse().HasPendingRead());
    auto answer = AnswerBuffer(3);
    EXPECT_EQ(f.device->GetFeature(answer), hid_error::kSuccess);
    // The three refused gets each count as a refusal, yet none of them drops the pending request.
    EXPECT_EQ(f.mouse().Refusals().size(), 3u);
}

TEST(VirtualMouseFrames, FactoryMemoryHoldsTheFactoryProfile) {
    test::VendorFixture f;
    const auto memory = f.mouse().Memory();
    const std::vector<std::uint8_t> buttons = {
        0x0A, 0x01, 0, 0,    0, 0x02, 0,    0,    0, 0x03, 0, 0,    0, 0x10,
        0,    0xE0, 0, 0x10, 0, 0xE2, 0,    0x10, 0, 0xE1, 0, 0x11, 0, 0x15,
        0,    0x08, 0, 0,    0, 0x13, 0x80, 0,    0, 0x0D, 0, 0,    0};
    const std::vector<std::uint8_t> macro = {0x81, 0x01, 0x01, 0x06, 0x01, 0x00, 0x01,
                                             0x01, 0x01, 0x06, 0x02, 0x00, 0x81, 0x01,
                                             0x01, 0x06, 0x01, 0x00, 0x01, 0x01, 0x01};
    const std::vector<std::uint8_t> performance = {0x04, 0x01, 0x01, 0x14, 0x14, 0x01, 0x28,
                                                   0x28, 0x01, 0x50, 0x50, 0x01, 0xA4, 0xA4};
    const std::vector<std::uint8_t> light = {0x00, 0xFF, 0xFF, 0x02, 0x02, 0x00};
    // The same profile appears at offset 0 and at 0x900 (2304), one copy per slot.
    for (std::size_t slot : {0u, 0x900u}) {
        SCOPED_TRACE(slot);
        // The button block is 41 bytes padded to 65, so the rest of the 65-byte area must be zero;
        // likewise 14 performance bytes padded to 32.
        EXPECT_EQ(Slice(memory, 144 + slot, 65), Resized(buttons, 65));
        EXPECT_EQ(Slice(memory, 209 + slot, 21), macro);
        EXPECT_EQ(Slice(memory, 72 + slot, 32), Resized(performance, 32));
        EXPECT_EQ(Slice(memory, 2177 + slot, 6), light);
    }
    EXPECT_EQ(memory[64], 0); // slot 0 active
    EXPECT_EQ(memory[69], 8); // 125 Hz
    // Bytes 16 to 23, the area used by the 8-byte write case, start all zero.
    EXPECT_EQ(Slice(memory, 16, 8), std::vector<std::uint8_t>(8, 0));
}

} // namespace
} // namespace qv
