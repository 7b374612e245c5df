// The faults a test can ask of the virtual mouse.
#include <gtest/gtest.h>

#include "HostFrames.h"

namespace qv {
namespace {

using test::AnswerBuffer;
using test::ReadRequest;
using test::WriteFrame;

// Covers each fault a test can set on the virtual mouse through WithFault, with transfers sent
// through the fixture's already open vendor handle. SetFaults replaces the whole fault set, and
// SetFaults({}) clears it. After each fault the tests check the result codes, the mouse memory,
// the transfer log and any pending read. Failed transfers under Absent and FailAfterTransfers
// leave no log entry, while short and garbage answers are logged with the bytes actually
// delivered.
TEST(VirtualMouseFaults, AbsentMouseIsNotListedAndCannotBeOpened) {
    test::VendorFixture f;
    f.mouse().SetFaults(test::WithFault(&VirtualMouseFaults::Absent, true));

    const auto interfaces = f.platform->EnumerateInterfaces();
    ASSERT_TRUE(interfaces);
    EXPECT_TRUE(interfaces->empty());
    for (const char* path : {kVendorCollectionPath, kMouseCollectionPath}) {
        HidOpenError error = HidOpenError::None;
        EXPECT_EQ(f.platform->Open(path, error), nullptr);
        EXPECT_EQ(error, HidOpenError::NotFound);
    }
    // A handle opened before the mouse went away fails every transfer.
    EXPECT_EQ(f.device->SetFeature(WriteFrame(2, 64, {1})), hid_error::kDeviceNotConnected);
    auto answer = AnswerBuffer(2);
    EXPECT_EQ(f.device->GetFeature(answer), hid_error::kDeviceNotConnected);
    // Memory untouched and the log empty show the failed transfers never reached the mouse.
    EXPECT_EQ(f.mouse().Memory()[64], 0);
    EXPECT_TRUE(f.mouse().TransferLog().empty());

    // Clearing the faults lists both collections again.
    f.mouse().SetFaults({});
    EXPECT_EQ(f.platform->EnumerateInterfaces()->size(), 2u);
}

TEST(VirtualMouseFaults, PermissionDeniedOnOpen) {
    test::VendorFixture f;
    f.mouse().SetFaults(test::WithFault(&VirtualMouseFaults::PermissionDenied, true));
    // Unlike Absent, the collections are still listed; only opening them fails.
    EXPECT_EQ(f.platform->EnumerateInterfaces()->size(), 2u);
    for (const char* path : {kVendorCollectionPath, kMouseCollectionPath}) {
        HidOpenError error = HidOpenError::None;
        EXPECT_EQ(f.platform->Open(path, error), nullptr);
        EXPECT_EQ(error, HidOpenError::PermissionDenied);
    }
}

TEST(VirtualMouseFaults, FailsEveryTransferAfterTheNth) {
    test::VendorFixture f;
    f.mouse().SetFaults(test::WithFault(&VirtualMouseFaults::FailAfterTransfers, 3));
    // Transfers 1 to 3 reach the mouse: two writes and a read request.
    EXPECT_EQ(f.device->SetFeature(WriteFrame(2, 64, {1})), hid_error::kSuccess);
    EXPECT_EQ(f.device->SetFeature(WriteFrame(2, 65, {2})), hid_error::kSuccess);
    EXPECT_EQ(f.device->SetFeature(ReadRequest(64, 2)), hid_error::kSuccess);
    // From the 4th on, sets and gets fail and change nothing.
    auto answer = AnswerBuffer(2);
    // This is the fourth transfer, so it fails, and the answer buffer keeps its initial contents.
    EXPECT_EQ(f.device->GetFeature(answer), hid_error::kGeneralFailure);
    EXPECT_EQ(answer, AnswerBuffer(2));
    EXPECT_EQ(f.device->SetFeature(WriteFrame(2, 66, {3})), hid_error::kGeneralFailure);
    // The apply command fails too, so ApplyState stays unset.
    EXPECT_EQ(f.device->SetFeature(test::Report(2, {6, 0})), hid_error::kGeneralFailure);
    EXPECT_EQ(f.mouse().Memory()[66], 0);
    EXPECT_FALSE(f.mouse().ApplyState());
    // Only the three transfers that got through are logged.
    EXPECT_EQ(f.mouse().TransferLog().size(), 3u);

    // Setting faults again starts the count anew.
    f.mouse().SetFaults(test::WithFault(&VirtualMouseFaults::FailAfterTransfers, 0));
    EXPECT_EQ(f.device->SetFeature(WriteFrame(2, 66, {3})), hid_error::kGeneralFailure);
    f.mouse().SetFaults({});
    EXPECT_EQ(f.device->SetFeature(WriteFrame(2, 66, {3})), hid_error::kSuccess);
}

TEST(VirtualMouseFaults, ShortAnswerFillsPartAndFails) {
    const struct { std::size_t delivered; } cases[] = {{0}, {1}, {8}, {20}, {63}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delivered);
        test::VendorFixture f;
        // The mouse delivers the first `delivered` bytes of its answer, leaves the rest of the
        // caller's buffer alone and reports failure.
        f.mouse().SetFaults(test::WithFault(&VirtualMouseFaults::ShortAnswerBytes, c.delivered));
        ASSERT_EQ(f.device->SetFeature(ReadRequest(72, 32)), hid_error::kSuccess);

        std::vector<std::uint8_t> answer(64, 0xEE);
        answer[0] = 3;
        EXPECT_EQ(f.device->GetFeature(answer), hid_error::kGeneralFailure);

        // What a whole answer would have held.
        std::vector<std::uint8_t> whole = AnswerBuffer(3);
        // The echoed header: command 3, address 72 little-endian, length 32, then the two 0xFA
        // markers.
        const std::vector<std::uint8_t> header = {3, 72, 0, 32, 0, 0xFA, 0xFA};
        std::copy(header.begin(), header.end(), whole.begin() + 1);
        const auto memory = f.mouse().Memory();
        // Answer data sits at bytes 8 to 39, copied from memory 72 to 103; bytes 40 to 63 remain
        // zero fill.
        std::copy(memory.begin() + 72, memory.begin() + 104, whole.begin() + 8);

        for (std::size_t i = 0; i < answer.size(); ++i) {
            // Example: with delivered = 8, bytes 0 to 7 hold ID and header and bytes 8 to 63 stay
            // 0xEE; byte 0 is 3 either way.
            const std::uint8_t expected = i < c.delivered ? whole[i] : (i == 0 ? 3 : 0xEE);
            EXPECT_EQ(answer[i], expected) << i;
        }
        const auto log = f.mouse().TransferLog();
        ASSERT_EQ(log.size(), 2u);
        // The log holds only the bytes delivered, so with 0 it is "GET " and nothing after it.
        EXPECT_EQ(log[1], "GET " + ToHex(std::span(whole).first(c.delivered)));
        // A short answer still uses up the pending read request.
        EXPECT_FALSE(f.mouse().HasPendingRead());
    }
}

TEST(VirtualMouseFaults, ShortAnswerLongerThanTheReportIsWhole) {
    test::VendorFixture f;
    // A limit of 16 is not smaller than the 16-byte report, so the whole answer arrives and the
    // get succeeds.
    f.mouse().SetFaults(test::WithFault(&VirtualMouseFaults::ShortAnswerBytes, 16));
    ASSERT_EQ(f.device->SetFeature(ReadRequest(64, 1)), hid_error::kSuccess);
    auto answer = AnswerBuffer(2);
    EXPECT_EQ(f.device->GetFeature(answer), hid_error::kSuccess);
}

TEST(VirtualMouseFaults, GarbageAfterTheHeader) {
    const auto garbageAnswer = [](std::uint32_t seed) {
        test::VendorFixture f;
        // GarbageSeed keeps the header echo but fills everything after it with bytes derived from
        // the seed.
        f.mouse().SetFaults(test::WithFault(&VirtualMouseFaults::GarbageSeed, seed));
        EXPECT_EQ(f.device->SetFeature(ReadRequest(72, 32)), hid_error::kSuccess);
        auto answer = AnswerBuffer(3);
        EXPECT_EQ(f.device->GetFeature(answer), hid_error::kSuccess);
        EXPECT_EQ(f.mouse().TransferLog().back(), "GET " + ToHex(answer));
        const auto memory = f.mouse().Memory();
        // The 32 data bytes are not the memory's bytes, so the garbage replaces the real data as
        // well as the fill.
        EXPECT_NE(std::vector(answer.begin() + 8, answer.begin() + 40),
                  std::vector(memory.begin() + 72, memory.begin() + 104));
        return answer;
    };
    const auto answer = garbageAnswer(7);
    // The header is still the request's echo.
    EXPECT_EQ(std::vector(answer.begin(), answer.begin() + 8),
              (std::vector<std::uint8_t>{3, 3, 72, 0, 32, 0, 0xFA, 0xFA}));
    // The junk after it is not the zero fill either, and repeats with its seed.
    EXPECT_NE(std::vector(answer.begin() + 40, answer.end()), std::vector<std::uint8_t>(24, 0));
    EXPECT_EQ(garbageAnswer(7), answer);
    EXPECT_NE(garbageAnswer(8), answer);
}

} // namespace
} // namespace qv
