// The mouse's answers to memory reads, as the slot reader takes them and
// `device show` decodes and prints them, and as Apply reads the current CPI
// level back.
//
// Input: the answers' bytes, handed out in order to each feature report the
// program fetches; once they run out, answers are zero bytes.
#include "FuzzSupport.h"

#include "../device/FakeHidPlatform.h"
#include "commands/DeviceShowCommand.h"
#include "device/SlotReader.h"
#include "device/uiStdCmd.h"

#include <algorithm>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    fuzz::InputReader answers({data, size});
    test::FakeHidPlatform platform;
    test::FakeInterface mouse("/dev/hidraw0", {"HID\\VID_3F0E&PID_0A51"}, test::VendorCaps());
    mouse.Answer = [&answers](std::span<std::uint8_t> report) {
        // Byte 0 keeps the report ID the program asked for.
        const auto bytes = answers.Take(report.size() - 1);
        std::fill(std::copy(bytes.begin(), bytes.end(), report.begin() + 1), report.end(), 0);
    };
    platform.Interfaces.push_back(mouse);
    TuiHIDData hid(platform, {});

    auto bytes = std::make_unique<TDeviceBytes>();
    if (ReadDeviceBytes(hid, *bytes) == hid_error::kSuccess) {
        const TDeviceState state = DecodeDeviceBytes(*bytes);
        std::ostringstream out;
        cli::PrintDeviceState(state, out);
        (void)cli::DeviceStateJson(state).dump(2);
    }
    std::uint8_t level = 0;
    (void)ReadCurrentCPIIndex(hid, level);
    return 0;
}
