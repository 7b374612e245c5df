/*
 * Implements `device read`. It parses and range-checks the address and length before any mouse is
 * opened. It then reads that many bytes of the mouse's memory in one call and prints them as hex
 * lines of sixteen bytes, each line led by its four-digit address. A bad address, or a read past
 * the end, fails with kExitFailure without touching the device. A failed transfer returns whatever
 * status ReportTransfer gives.
 */
#include "commands/DeviceReadCommand.h"

#include "DeviceSession.h"
#include "ExitCodes.h"
#include "device/uiStdCmd.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

namespace qv::cli {

namespace {

// Addresses run from 0 to 0xFFFF, and a read must end at or before this bound.
constexpr int kMemorySize = 0x10000;
constexpr std::size_t kBytesPerLine = 16;

// A memory address, decimal or 0x-hex, inside the 64 KiB memory.
std::optional<int> ParseAddress(const std::string& text) {
    // "0x" alone is too short to count as hex, so it is parsed as decimal, stops at the 'x' and is
    // refused.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
    // Trailing text, an empty number and out-of-range values are all refused: "0x1F0" gives 496,
    // while "65536" and "12ab" give nullopt.
    if (error != std::errc{} || end != last || first == last || value < 0 || value >= kMemorySize)
        return std::nullopt;
    return value;
}

void PrintHexLines(std::ostream& out, int address, const std::vector<std::uint8_t>& bytes) {
    char text[8];
    for (std::size_t line = 0; line < bytes.size(); line += kBytesPerLine) {
        std::snprintf(text, sizeof text, "%04x:", address + static_cast<int>(line));
        out << text;
        for (std::size_t i = line; i < bytes.size() && i < line + kBytesPerLine; ++i) {
            std::snprintf(text, sizeof text, " %02x", bytes[i]);
            out << text;
        }
        out << '\n';
    }
}

} // namespace

CLI::App* DeviceReadCommand::Register(CLI::App& parent) {
    CLI::App& device = SubcommandGroup(parent, "device", "Talk to the mouse's memory");
    CLI::App* read = device.add_subcommand("read", "Print bytes of the mouse's memory in hex");
    read->add_option("ADDRESS", address_, "First address, decimal or 0x-hex")->required();
    read->add_option("LENGTH", length_, "Number of bytes, 1 to 2040")
        ->required()
        ->check(CLI::Range(1, static_cast<int>(kMaxMemoryReadLength)));
    return read;
}

int DeviceReadCommand::Run(CommandContext& context) {
    const std::optional<int> address = ParseAddress(address_);
    if (!address) {
        context.err << "quorvanectl: ADDRESS must be 0 to 65535 (decimal or 0x-hex): " << address_
                    << '\n';
        return kExitFailure;
    }
    // Example: 0xFFF0 with 16 bytes ends exactly at 65536 and is allowed, but 17 bytes is refused.
    // This bound also keeps every printed line address within the four hex digits that
    // PrintHexLines' buffer holds.
    if (*address + length_ > kMemorySize) {
        context.err << "quorvanectl: the read would run past the end of the mouse's memory\n";
        return kExitFailure;
    }
    const auto session = DeviceSession::Open(context);
    if (!session)
        return kExitFailure;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length_));
    const std::uint32_t code =
        ReadDeviceMemory(session->Hid(), bytes, static_cast<std::uint16_t>(*address));
    if (const int status = session->ReportTransfer(context, code); status != kExitSuccess)
        return status;
    PrintHexLines(context.out, *address, bytes);
    return kExitSuccess;
}

} // namespace qv::cli
