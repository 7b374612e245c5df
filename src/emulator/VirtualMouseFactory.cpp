// The factory contents of the mouse's memory: the factory profile encoded
// into both on-board slots, as the configuration program would write it.
#include <algorithm>
#include <initializer_list>

#include "emulator/VirtualMouseFirmware.h"

namespace qv {
namespace {

constexpr std::size_t kSlotStride = 0x900; // slot 1 lies this far above slot 0
constexpr std::size_t kActiveProfileAddress = 64;
constexpr std::size_t kReportRateAddress = 69;
constexpr std::size_t kPerformanceAddress = 72;
constexpr std::size_t kButtonAddress = 144;
constexpr std::size_t kMacroAddress = 209;
constexpr std::size_t kLightAddress = 2177;

constexpr std::uint8_t kReportRate125Hz = 8;

constexpr std::uint8_t kPerformance[] = {
    0x04, 0x01,       // four levels, level 1 current
    0x01, 0x14, 0x14, // 1000 CPI (units of 50)
    0x01, 0x28, 0x28, // 2000
    0x01, 0x50, 0x50, // 4000
    0x01, 0xA4, 0xA4, // 8200
};

constexpr std::uint8_t kButtons[] = {
    0x0A,                   // ten entries in use
    0x01, 0x00, 0x00, 0x00, // click
    0x02, 0x00, 0x00, 0x00, // right click
    0x03, 0x00, 0x00, 0x00, // middle button
    0x10, 0x00, 0xE0, 0x00, // left Ctrl
    0x10, 0x00, 0xE2, 0x00, // left Alt
    0x10, 0x00, 0xE1, 0x00, // left Shift
    0x11, 0x00, 0x15, 0x00, // macro 0, 21 bytes
    0x08, 0x00, 0x00, 0x00, // DPI switch
    0x13, 0x80, 0x00, 0x00, // macro record
    0x0D, 0x00, 0x00, 0x00, // profile switch
};

// "User Recorded": a left double click; the device counts pauses in 10 ms.
constexpr std::uint8_t kMacro[] = {
    0x81, 0x01, 0x01, // left button down
    0x06, 0x01, 0x00, // 10 ms
    0x01, 0x01, 0x01, // left button up
    0x06, 0x02, 0x00, // 20 ms
    0x81, 0x01, 0x01, // left button down
    0x06, 0x01, 0x00, // 10 ms
    0x01, 0x01, 0x01, // left button up
};

// Red at middle brightness and breathing speed; the colour is inverted.
constexpr std::uint8_t kLight[] = {0x00, 0xFF, 0xFF, 2, 2, 0};

void Put(std::vector<std::uint8_t>& memory, std::size_t address,
         std::span<const std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), memory.begin() + static_cast<std::ptrdiff_t>(address));
}

} // namespace

std::vector<std::uint8_t> FactoryDeviceMemory() {
    std::vector<std::uint8_t> memory(kDeviceMemorySize, 0);
    memory[kActiveProfileAddress] = 0;
    memory[kReportRateAddress] = kReportRate125Hz;
    for (std::size_t slot : {std::size_t{0}, std::size_t{1}}) {
        const std::size_t base = slot * kSlotStride;
        Put(memory, base + kPerformanceAddress, kPerformance);
        Put(memory, base + kButtonAddress, kButtons);
        Put(memory, base + kMacroAddress, kMacro);
        Put(memory, base + kLightAddress, kLight);
    }
    return memory;
}

} // namespace qv
