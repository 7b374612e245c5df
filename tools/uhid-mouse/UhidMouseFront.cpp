/*
 * Links a VirtualMouse to the Linux uhid interface. CreateRequest builds the UHID_CREATE2 event
 * that declares the device. Handle turns each event read back from the kernel into an optional
 * reply and notes for the log. Get and set requests on feature reports go to the mouse's vendor
 * collection; the other events only produce notes. The fault, chosen once at construction, either
 * declares only the mouse collection or spoils one byte of each answer.
 */
#include "UhidMouseFront.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qv {
namespace {

// The bus code for USB, as in Linux's input header.
constexpr std::uint16_t kBusUsb = 0x03;
// The first byte after the answer's header: the first byte of memory data.
constexpr std::size_t kFlippedAnswerByte = 8;

// Zeroed first, so every field not set afterwards is zero.
uhid_event EventOfType(std::uint32_t type) {
    uhid_event event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    return event;
}

// err carries an errno value, 0 for success.
uhid_event GetReply(std::uint32_t id, std::uint16_t error) {
    uhid_event reply = EventOfType(UHID_GET_REPORT_REPLY);
    reply.u.get_report_reply.id = id;
    reply.u.get_report_reply.err = error;
    return reply;
}

uhid_event SetReply(std::uint32_t id, std::uint16_t error) {
    uhid_event reply = EventOfType(UHID_SET_REPORT_REPLY);
    reply.u.set_report_reply.id = id;
    reply.u.set_report_reply.err = error;
    return reply;
}

} // namespace

// Only these exact names are known; any other name gives no value.
std::optional<UhidFault> ParseUhidFault(std::string_view name) {
    if (name == "none")
        return UhidFault::None;
    if (name == "flip-answer-byte")
        return UhidFault::FlipAnswerByte;
    if (name == "no-vendor-collection")
        return UhidFault::NoVendorCollection;
    return std::nullopt;
}

UhidMouseFront::UhidMouseFront(VirtualMouse& mouse, UhidFault fault)
    : mouse_(mouse), fault_(fault) {}

uhid_event UhidMouseFront::CreateRequest() const {
    uhid_event event = EventOfType(UHID_CREATE2);
    uhid_create2_req& create = event.u.create2;
    // snprintf stops at the field's size and always ends the text inside it.
    std::snprintf(reinterpret_cast<char*>(create.name), sizeof create.name, "Quorvane virtual mouse");
    std::snprintf(reinterpret_cast<char*>(create.phys), sizeof create.phys, "uhid/quorvane");
    // With this fault the device declares only the mouse collection, so no vendor collection can
    // be found.
    const std::span<const std::uint8_t> descriptor = fault_ == UhidFault::NoVendorCollection
                                                         ? MouseCollectionReportDescriptor()
                                                         : VirtualMouseReportDescriptor();
    // The descriptor has some 120 bytes; the request holds 4096.
    const std::size_t size = std::min(descriptor.size(), sizeof create.rd_data);
    std::copy_n(descriptor.begin(), size, create.rd_data);
    create.rd_size = static_cast<std::uint16_t>(size);
    create.bus = kBusUsb;
    create.vendor = kVirtualMouseVendorId;
    create.product = kVirtualMouseProductId;
    create.version = kVirtualMouseRevision;
    return event;
}

UhidMouseFront::Handled UhidMouseFront::Handle(const uhid_event& event) {
    Handled handled;
    switch (event.type) {
    case UHID_START:
        handled.Notes.push_back("started");
        break;
    case UHID_STOP:
        handled.Notes.push_back("stopped");
        break;
    case UHID_OPEN:
    case UHID_CLOSE:
        break; // every hidraw open and close: too many to note
    case UHID_OUTPUT:
        handled.Notes.push_back("output report ignored: the mouse declares none");
        break;
    case UHID_GET_REPORT:
        handled.Reply = AnswerGetReport(event.u.get_report);
        break;
    case UHID_SET_REPORT:
        handled.Reply = AnswerSetReport(event.u.set_report, handled.Notes);
        break;
    default:
        handled.Notes.push_back("unknown uhid event " + std::to_string(event.type));
        break;
    }
    return handled;
}

uhid_event UhidMouseFront::AnswerGetReport(const uhid_get_report_req& request) {
    // The kernel does not say how many bytes it wants: the answer is the whole
    // report, report ID first, and the kernel passes on as much as was asked.
    const std::optional<std::size_t> size = VendorFeatureReportSize(request.rnum);
    // Refused with EIO: anything but a feature report, a report number the vendor collection
    // lacks, or a report larger than the reply's data.
    if (request.rtype != UHID_FEATURE_REPORT || !size || *size > UHID_DATA_MAX)
        return GetReply(request.id, EIO);
    std::vector<std::uint8_t> report(*size, 0);
    // Byte 0 holds the report ID; the mouse fills the rest.
    report[0] = request.rnum;
    if (mouse_.GetFeature(VirtualCollection::Vendor, report) != hid_error::kSuccess)
        return GetReply(request.id, EIO);
    if (fault_ == UhidFault::FlipAnswerByte)
        report[std::min(kFlippedAnswerByte, report.size() - 1)] ^= 0xFF;
    uhid_event reply = GetReply(request.id, 0);
    // Fits in 16 bits, since the size is at most UHID_DATA_MAX.
    reply.u.get_report_reply.size = static_cast<std::uint16_t>(report.size());
    std::copy(report.begin(), report.end(), reply.u.get_report_reply.data);
    return reply;
}

uhid_event UhidMouseFront::AnswerSetReport(const uhid_set_report_req& request,
                                           std::vector<std::string>& notes) {
    // The data starts with the report ID, and its size counts it.
    if (request.rtype != UHID_FEATURE_REPORT || request.size == 0 ||
        request.size > UHID_DATA_MAX || request.data[0] != request.rnum)
        return SetReply(request.id, EIO);
    // Taken before SetFeature, so that the notes name only the values this report changed, and
    // only values that are present.
    const auto light = mouse_.LightPreview();
    const auto lift = mouse_.SensorLift();
    const auto applyState = mouse_.ApplyState();
    const std::uint32_t code = mouse_.SetFeature(
        VirtualCollection::Vendor, std::span<const std::uint8_t>(request.data, request.size));
    if (const auto now = mouse_.LightPreview(); now && now != light)
        notes.push_back("light preview " + ToHex(*now));
    if (const auto now = mouse_.SensorLift(); now && now != lift)
        notes.push_back("lift " + std::to_string(*now));
    if (const auto now = mouse_.ApplyState(); now && now != applyState)
        notes.push_back("apply state " + std::to_string(*now));
    // Any code other than success becomes EIO.
    return SetReply(request.id, code == hid_error::kSuccess ? 0 : EIO);
}

} // namespace qv
