// The virtual mouse's transfer log lines that the host's frames produce,
// built by hand from the frame layout: report ID, h0 to h6, payload, zero
// fill up to the smallest feature report that holds the frame.
#pragma once

#include "emulator/VirtualMousePlatform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qv::test {

inline std::vector<std::uint8_t> FeatureReport(std::vector<std::uint8_t> frame) {
    const std::pair<std::uint8_t, std::size_t> sizes[] = {
        {2, 16}, {3, 64}, {4, 1024}, {5, 2048}, {6, 4096}};
    for (const auto& [id, size] : sizes) {
        if (frame.size() + 1 <= size) {
            frame.insert(frame.begin(), id);
            frame.resize(size, 0);
            return frame;
        }
    }
    return {};
}

// "SET ..." of a memory write.
inline std::string WriteLine(std::uint16_t address, const std::vector<std::uint8_t>& payload) {
    const auto length = payload.size();
    std::vector<std::uint8_t> frame = {2,
                                       static_cast<std::uint8_t>(address & 0xFF),
                                       static_cast<std::uint8_t>(address >> 8),
                                       static_cast<std::uint8_t>(length & 0xFF),
                                       static_cast<std::uint8_t>(length >> 8),
                                       0xFA,
                                       0xFA};
    frame.insert(frame.end(), payload.begin(), payload.end());
    return "SET " + ToHex(FeatureReport(frame));
}

// "SET ..." of an immediate command with its header bytes h0..h6.
inline std::string CommandLine(std::vector<std::uint8_t> header) {
    header.resize(7, 0);
    return "SET " + ToHex(FeatureReport(header));
}

// The request half of a memory read, which the host sends twice.
inline std::string ReadRequestLine(std::uint16_t address, std::uint16_t length) {
    return CommandLine({3, static_cast<std::uint8_t>(address & 0xFF),
                        static_cast<std::uint8_t>(address >> 8),
                        static_cast<std::uint8_t>(length & 0xFF),
                        static_cast<std::uint8_t>(length >> 8), 0xFA, 0xFA});
}

// The log lines from `from` on that are not answers to reads.
inline std::vector<std::string> SetLines(const std::vector<std::string>& log,
                                         std::size_t from = 0) {
    std::vector<std::string> lines;
    for (std::size_t i = from; i < log.size(); ++i) {
        if (log[i].rfind("SET ", 0) == 0)
            lines.push_back(log[i]);
    }
    return lines;
}

} // namespace qv::test
