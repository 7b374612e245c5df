// What the uhid front tells the kernel: the device it creates, and its replies
// to the kernel's report requests, with and without its deliberate faults.
#include "UhidMouseFront.h"

#include "HostFrames.h"
#include "platform/hid/ReportDescriptor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace qv {
namespace {

using test::ReadRequest;
using test::Report;

// Zeroed GET_REPORT event with request id 7, so its reply must carry id 7 back. The initialiser
// fills id, report number and report type in that order.
uhid_event GetReport(std::uint8_t reportId, std::uint8_t type = UHID_FEATURE_REPORT) {
    uhid_event event;
    std::memset(&event, 0, sizeof event);
    event.type = UHID_GET_REPORT;
    event.u.get_report = {7, reportId, type};
    return event;
}

// Request id 9, later echoed in the set reply. The report number is the first byte, or 0 for an
// empty report. The copy into the fixed data buffer has no bound, so callers keep reports within
// that buffer.
uhid_event SetReport(const std::vector<std::uint8_t>& report,
                     std::uint8_t type = UHID_FEATURE_REPORT) {
    uhid_event event;
    std::memset(&event, 0, sizeof event);
    event.type = UHID_SET_REPORT;
    event.u.set_report.id = 9;
    event.u.set_report.rnum = report.empty() ? 0 : report[0];
    event.u.set_report.rtype = type;
    event.u.set_report.size = static_cast<std::uint16_t>(report.size());
    std::copy(report.begin(), report.end(), event.u.set_report.data);
    return event;
}

// Takes only size bytes from the reply, so comparing these vectors checks the reply's length as
// well as its content.
std::vector<std::uint8_t> ReplyBytes(const uhid_get_report_reply_req& reply) {
    return {reply.data, reply.data + reply.size};
}

class UhidMouseFrontTest : public ::testing::Test {
protected:
    // Puts the mouse's factory memory at 0x48 (slot 0's CPI block) into an answer.
    UhidMouseFront::Handled ReadBack(UhidMouseFront& front) {
        // The set report queues a read of 32 bytes at 0x48, and the following get of report 3
        // collects the answer. A get with no read queued is refused with EIO, so this order is
        // required.
        EXPECT_EQ(front.Handle(SetReport(ReadRequest(0x48, 32))).Reply->u.set_report_reply.err, 0);
        return front.Handle(GetReport(3));
    }
    // Each front in a test wraps this one mouse, so its memory is the reference the replies are
    // compared with.
    VirtualMouse mouse_;
};

TEST_F(UhidMouseFrontTest, CreatesTheMouseWithBothCollectionsOrTheMouseAlone) {
    const struct {
        UhidFault Fault;
        std::vector<std::uint16_t> Pages;
    } cases[] = {{UhidFault::None, {kGenericDesktopPage, kVendorUsagePage}},
                 {UhidFault::NoVendorCollection, {kGenericDesktopPage}}};
    // A fresh front per fault, each building its own create request over the same mouse.
    for (const auto& c : cases) {
        const uhid_event event = UhidMouseFront(mouse_, c.Fault).CreateRequest();
        ASSERT_EQ(event.type, UHID_CREATE2);
        const uhid_create2_req& create = event.u.create2;
        // 0x03 is the kernel's USB bus type.
        EXPECT_EQ(create.bus, 0x03);
        EXPECT_EQ(create.vendor, kVirtualMouseVendorId);
        EXPECT_EQ(create.product, kVirtualMouseProductId);
        const auto descriptor = ParseReportDescriptor(
            std::span<const std::uint8_t>(create.rd_data, create.rd_size));
        ASSERT_TRUE(descriptor);
        std::vector<std::uint16_t> pages;
        for (const TopLevelCollection& collection : descriptor->Collections)
            pages.push_back(collection.UsagePage);
        // The collections must appear in this order: generic desktop first, then vendor.
        EXPECT_EQ(pages, c.Pages);
    }
}

// The kernel does not say how much it wants: the whole report comes back,
// report ID first.
TEST_F(UhidMouseFrontTest, AnswersTheWholeReportStartingWithItsId) {
    UhidMouseFront front(mouse_, UhidFault::None);
    const UhidMouseFront::Handled handled = ReadBack(front);
    ASSERT_TRUE(handled.Reply);
    ASSERT_EQ(handled.Reply->type, UHID_GET_REPORT_REPLY);
    const uhid_get_report_reply_req& reply = handled.Reply->u.get_report_reply;
    EXPECT_EQ(reply.id, 7u);
    EXPECT_EQ(reply.err, 0);
    // 64 bytes in all: an 8-byte header, then the 32 memory bytes from 0x48, then zeros. The
    // header starts with report ID 3, and 0x48 and 32 reappear as the address and length that were
    // asked for.
    std::vector<std::uint8_t> expected(64, 0);
    const std::vector<std::uint8_t> header = {3, 3, 0x48, 0, 32, 0, 0xFA, 0xFA};
    std::copy(header.begin(), header.end(), expected.begin());
    const auto memory = mouse_.Memory();
    std::copy_n(memory.begin() + 0x48, 32, expected.begin() + 8);
    EXPECT_EQ(ReplyBytes(reply), expected);
}

TEST_F(UhidMouseFrontTest, TheFlipFaultInvertsTheFirstDataByte) {
    UhidMouseFront front(mouse_, UhidFault::FlipAnswerByte);
    const UhidMouseFront::Handled handled = ReadBack(front);
    const std::vector<std::uint8_t> bytes = ReplyBytes(handled.Reply->u.get_report_reply);
    ASSERT_EQ(bytes.size(), 64u);
    // Offset 8 is the first byte after the header. Only that byte is inverted; offset 9 must still
    // match memory.
    EXPECT_EQ(bytes[8], static_cast<std::uint8_t>(~mouse_.Memory()[0x48]));
    EXPECT_EQ(bytes[9], mouse_.Memory()[0x49]);
}

// The kernel checks neither report IDs nor lengths: the front refuses what
// the mouse does not have, and the host sees EIO.
TEST_F(UhidMouseFrontTest, RefusesWhatTheMouseDoesNotHaveWithEio) {
    std::vector<std::uint8_t> wrongId = Report(2, {6, 0});
    // Report(2, …) is 16 bytes long. Relabelling it as report 3 makes the size disagree with
    // report 3's 64 bytes.
    wrongId[0] = 3; // a 16-byte report that says it is the 64-byte one
    const struct {
        const char* Name;
        uhid_event Event;
    } cases[] = {
        {"get without a pending read", GetReport(3)},
        {"get of an input report", GetReport(1, UHID_INPUT_REPORT)},
        {"get of a report the mouse lacks", GetReport(9)},
        {"set of an output report", SetReport(Report(2, {6, 0}), UHID_OUTPUT_REPORT)},
        {"set of an unknown command", SetReport(Report(2, {0x7E}))},
        {"set whose size is not the report's", SetReport(wrongId)},
        {"set of nothing", SetReport({})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new front per case, so no read queued by an earlier case can let the first get
        // succeed.
        UhidMouseFront front(mouse_, UhidFault::None);
        const UhidMouseFront::Handled handled = front.Handle(c.Event);
        ASSERT_TRUE(handled.Reply);
        const bool get = c.Event.type == UHID_GET_REPORT;
        EXPECT_EQ(handled.Reply->type, get ? UHID_GET_REPORT_REPLY : UHID_SET_REPORT_REPLY);
        EXPECT_EQ(get ? handled.Reply->u.get_report_reply.err : handled.Reply->u.set_report_reply.err,
                  EIO);
        // A refused get carries no data at all.
        if (get) {
            EXPECT_EQ(handled.Reply->u.get_report_reply.size, 0);
        }
    }
}

// One front handles all the cases in turn. The last report is accepted without any note, which
// shows that not every command is noted.
TEST_F(UhidMouseFrontTest, NotesWhatTheMouseTook) {
    UhidMouseFront front(mouse_, UhidFault::None);
    const struct {
        std::vector<std::uint8_t> Report;
        std::vector<std::string> Notes;
    } cases[] = {
        {Report(2, {4, 0xFF, 0x00, 0x7F, 3, 1}), {"light preview ff007f0301"}},
        {Report(2, {5, 7}), {"lift 7"}},
        {Report(2, {6, 0}), {"apply state 0"}},
        {Report(2, {1, 0, 1}), {}},
    };
    for (const auto& c : cases) {
        const UhidMouseFront::Handled handled = front.Handle(SetReport(c.Report));
        ASSERT_TRUE(handled.Reply);
        // The set reply echoes request id 9 from SetReport.
        EXPECT_EQ(handled.Reply->u.set_report_reply.id, 9u);
        EXPECT_EQ(handled.Reply->u.set_report_reply.err, 0);
        EXPECT_EQ(handled.Notes, c.Notes);
    }
    uhid_event start;
    std::memset(&start, 0, sizeof start);
    start.type = UHID_START;
    // UHID_START needs no answer to the kernel: the front only notes it.
    const UhidMouseFront::Handled started = front.Handle(start);
    EXPECT_FALSE(started.Reply);
    EXPECT_EQ(started.Notes, std::vector<std::string>{"started"});
}

} // namespace
} // namespace qv
