// Reports built by hand from the byte layout the host uses: report ID, h0 to
// h6, payload, zero fill up to the report size.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "emulator/VirtualMousePlatform.h"

namespace qv::test {

inline std::size_t ReportSize(std::uint8_t id) {
    switch (id) {
    case 2:
        return 16;
    case 3:
        return 64;
    case 4:
        return 1024;
    case 5:
        return 2048;
    case 6:
        return 4096;
    default:
        return 0;
    }
}

inline std::vector<std::uint8_t> Report(std::uint8_t id, std::initializer_list<std::uint8_t> header,
                                        const std::vector<std::uint8_t>& payload = {}) {
    std::vector<std::uint8_t> report(ReportSize(id), 0);
    report[0] = id;
    std::size_t at = 1;
    for (std::uint8_t b : header) {
        report[at++] = b;
    }
    for (std::size_t i = 0; i < payload.size() && 8 + i < report.size(); ++i) {
        report[8 + i] = payload[i];
    }
    return report;
}

// A memory write of `payload` at `address` in report `id`.
inline std::vector<std::uint8_t> WriteFrame(std::uint8_t id, std::uint16_t address,
                                            const std::vector<std::uint8_t>& payload) {
    const auto length = static_cast<std::uint16_t>(payload.size());
    return Report(id,
                  {2, static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(address >> 8),
                   static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8), 0xFA,
                   0xFA},
                  payload);
}

// A memory read request, which always travels in a 16-byte report.
inline std::vector<std::uint8_t> ReadRequest(std::uint16_t address, std::uint16_t length) {
    return Report(2, {3, static_cast<std::uint8_t>(address),
                      static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(length),
                      static_cast<std::uint8_t>(length >> 8), 0xFA, 0xFA});
}

// An empty buffer for a get-feature of report `id`.
inline std::vector<std::uint8_t> AnswerBuffer(std::uint8_t id) {
    std::vector<std::uint8_t> buffer(ReportSize(id), 0);
    buffer[0] = id;
    return buffer;
}

// Faults with one member set.
template <typename T, typename V>
VirtualMouseFaults WithFault(T VirtualMouseFaults::*member, V value) {
    VirtualMouseFaults faults;
    faults.*member = value;
    return faults;
}

// An in-memory virtual mouse with its vendor collection open.
struct VendorFixture {
    std::unique_ptr<VirtualMousePlatform> platform = MakeVirtualMousePlatform("emulator");
    std::unique_ptr<HidDevice> device = OpenVendor();

    std::unique_ptr<HidDevice> OpenVendor() {
        HidOpenError error = HidOpenError::Other;
        auto opened = platform->Open(kVendorCollectionPath, error);
        EXPECT_EQ(error, HidOpenError::None);
        return opened;
    }
    VirtualMouse& mouse() { return platform->Mouse(); }
};

} // namespace qv::test
