// The virtual mouse served through the kernel's uhid driver: the kernel makes
// a real HID device of it, with a hidraw node and uevents, and passes every
// feature report the host sends or asks for back here, where the virtual
// mouse's firmware answers it. This class turns uhid events into replies; the
// program around it owns /dev/uhid.
#pragma once

#include "emulator/VirtualMouse.h"

#include <linux/uhid.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Deliberate faults, so that a test run can show that it notices a broken
// device.
enum class UhidFault {
    None,
    // One payload byte of every get-feature answer is inverted.
    FlipAnswerByte,
    // The device announces the mouse collection only.
    NoVendorCollection,
};

// "none", "flip-answer-byte", "no-vendor-collection".
std::optional<UhidFault> ParseUhidFault(std::string_view name);

class UhidMouseFront {
public:
    UhidMouseFront(VirtualMouse& mouse, UhidFault fault);

    // The UHID_CREATE2 request that makes the device.
    uhid_event CreateRequest() const;

    struct Handled {
        std::optional<uhid_event> Reply; // to be written back to /dev/uhid
        std::vector<std::string> Notes;  // what happened, one line each
    };
    // Handles one event read from /dev/uhid.
    Handled Handle(const uhid_event& event);

private:
    uhid_event AnswerGetReport(const uhid_get_report_req& request);
    uhid_event AnswerSetReport(const uhid_set_report_req& request, std::vector<std::string>& notes);

    VirtualMouse& mouse_;
    UhidFault fault_;
};

} // namespace qv
