/*
 * Describes a hidraw node from sysfs alone and turns it into interface records. DescribeHidrawNode
 * resolves the node's device link and reads the bus and IDs from its uevent. For USB it also reads
 * the revision and interface number from the parent folders, then parses the report descriptor.
 * InterfacesOfNode makes one entry per top-level collection, each with the hardware IDs from
 * BuildHardwareIds and the collection's usage. ParseInterfacePath takes apart the path form
 * InterfacesOfNode builds, and ListHidrawNames supplies node names in number order.
 */
#include "platform/linux/HidrawSysfs.h"

#include "platform/files/RegularFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <system_error>

namespace qv {
namespace fs = std::filesystem;
namespace {

constexpr std::uint16_t kBusUsb = 0x03;
// sysfs text attributes are a line or two; the descriptor is at most 4 KiB
// on Linux, and a stand-in tree gets the parser's own limit.
constexpr std::size_t kMaxAttributeBytes = kMaxDescriptorBytes;

// Any read failure yields nullopt, so every caller treats the attribute as absent rather than as
// an error.
std::optional<std::string> ReadAttribute(const fs::path& path) {
    FileReadResult read = ReadRegularFile(path, kMaxAttributeBytes);
    if (!read.Ok())
        return std::nullopt;
    return std::move(read.bytes);
}

// Strips spaces, tabs and line ends at both ends; all-whitespace input gives an empty string,
// which ParseNumber then refuses.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

template <typename T> std::optional<T> ParseNumber(std::string_view text, int base) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Only a text that is wholly one number in range for T is accepted: "1A" in base 16 gives 26,
    // but "1A " and "" are refused, and "100" in hex is refused for a uint8_t as out of range.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

template <typename T> std::optional<T> ReadNumberAttribute(const fs::path& path, int base) {
    const std::optional<std::string> text = ReadAttribute(path);
    if (!text)
        return std::nullopt;
    return ParseNumber<T>(Trim(*text), base);
}

// HID_ID=0003:0000046D:0000C52B in the HID device's uevent.
bool ReadHidId(const fs::path& hidDevice, HidrawNodeInfo& node) {
    const std::optional<std::string> uevent = ReadAttribute(hidDevice / "uevent");
    if (!uevent)
        return false;
    std::string_view rest(*uevent);
    // Scans the uevent line by line for HID_ID=; the last line need not end in a newline.
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.substr(0, 7) != "HID_ID=")
            continue;
        const std::string_view id = line.substr(7);
        const auto colon1 = id.find(':');
        const auto colon2 = id.find(':', colon1 == std::string_view::npos ? 0 : colon1 + 1);
        if (colon1 == std::string_view::npos || colon2 == std::string_view::npos)
            return false;
        // For "0003:0000046D:0000C52B" the colons sit at 4 and 13, giving bus 0x3, vendor 0x46D
        // and product 0xC52B; only the product part is trimmed, as it ends the line.
        const auto bus = ParseNumber<std::uint32_t>(id.substr(0, colon1), 16);
        const auto vendor =
            ParseNumber<std::uint32_t>(id.substr(colon1 + 1, colon2 - colon1 - 1), 16);
        const auto product = ParseNumber<std::uint32_t>(Trim(id.substr(colon2 + 1)), 16);
        if (!bus || !vendor || !product)
            return false;
        // Values wider than 16 bits keep only their low 16 bits through these casts.
        node.Bus = static_cast<std::uint16_t>(*bus);
        node.VendorID = static_cast<std::uint16_t>(*vendor);
        node.ProductID = static_cast<std::uint16_t>(*product);
        return true;
    }
    // A uevent with no HID_ID line counts as failure, and the node is skipped.
    return false;
}

// A USB HID device sits below its interface (bInterfaceNumber), which sits
// below the USB device (bcdDevice, bNumInterfaces).
void ReadUsbParents(const fs::path& hidDevice, HidrawNodeInfo& node) {
    // hidDevice is already canonical, so parent_path climbs the real device tree rather than the
    // class link.
    const fs::path usbInterface = hidDevice.parent_path();
    const fs::path usbDevice = usbInterface.parent_path();
    node.Revision = ReadNumberAttribute<std::uint16_t>(usbDevice / "bcdDevice", 16);
    const auto interfaces = ReadNumberAttribute<std::uint32_t>(usbDevice / "bNumInterfaces", 10);
    const auto number = ReadNumberAttribute<std::uint8_t>(usbInterface / "bInterfaceNumber", 16);
    // InterfaceNumber is kept only for devices with more than one interface, so a single-interface
    // device gets no &MI_ part; bcdDevice and bInterfaceNumber are read as hex, bNumInterfaces as
    // decimal.
    if (interfaces && *interfaces > 1 && number)
        node.InterfaceNumber = number;
}

// Upper-case hex padded with zeros to at least `digits`: Hex(0x46D, 4) is "046D", Hex(10, 2) is
// "0A".
std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

} // namespace

std::optional<HidrawNodeInfo> DescribeHidrawNode(const fs::path& sysRoot, const std::string& name) {
    std::error_code ec;
    // Resolving the link lets ReadUsbParents walk the actual device path; a missing link or device
    // ends the description with nullopt.
    const fs::path hidDevice = fs::canonical(sysRoot / "class" / "hidraw" / name / "device", ec);
    if (ec)
        return std::nullopt;
    HidrawNodeInfo node;
    node.Name = name;
    if (!ReadHidId(hidDevice, node))
        return std::nullopt;
    if (node.Bus == kBusUsb)
        ReadUsbParents(hidDevice, node);
    // An unreadable descriptor leaves Descriptor empty instead of dropping the node.
    if (const auto bytes = ReadAttribute(hidDevice / "report_descriptor")) {
        node.Descriptor = ParseReportDescriptor(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    }
    return node;
}

std::vector<std::string> BuildHardwareIds(const HidrawNodeInfo& node,
                                          const TopLevelCollection* collection,
                                          std::size_t collectionNumber,
                                          std::size_t collectionCount) {
    // Vendor 0x046D, product 0xC52B, revision 0x1203, interface 1, collection 2 of 3 with usage
    // page 1 and usage 2 give "HID\VID_046D&PID_C52B&REV_1203&MI_01&Col02", the same without
    // &REV_1203, "HID\VID_046D&UP:0001_U:0002", "HID_DEVICE_UP:0001_U:0002" and "HID_DEVICE".
    const std::string vidPid =
        "HID\\VID_" + Hex(node.VendorID, 4) + "&PID_" + Hex(node.ProductID, 4);
    std::string suffix;
    if (node.InterfaceNumber)
        suffix += "&MI_" + Hex(*node.InterfaceNumber, 2);
    if (collectionCount > 1)
        suffix += "&Col" + Hex(static_cast<unsigned>(collectionNumber), 2);

    std::vector<std::string> ids;
    if (node.Revision)
        ids.push_back(vidPid + "&REV_" + Hex(*node.Revision, 4) + suffix);
    ids.push_back(vidPid + suffix);
    // Usage-based IDs carry neither the interface nor the collection suffix, and are left out when
    // no collection is known.
    if (collection) {
        const std::string usage =
            "UP:" + Hex(collection->UsagePage, 4) + "_U:" + Hex(collection->Usage, 4);
        ids.push_back("HID\\VID_" + Hex(node.VendorID, 4) + "&" + usage);
        ids.push_back("HID_DEVICE_" + usage);
    }
    ids.push_back("HID_DEVICE");
    return ids;
}

namespace {

std::optional<HidUsage> UsageOf(const TopLevelCollection* collection) {
    if (!collection)
        return std::nullopt;
    return HidUsage{collection->UsagePage, collection->Usage};
}

} // namespace

std::vector<HidInterfaceInfo> InterfacesOfNode(const fs::path& devRoot,
                                               const HidrawNodeInfo& node) {
    const std::string nodePath = (devRoot / node.Name).string();
    std::vector<HidInterfaceInfo> interfaces;
    // A missing descriptor and a descriptor with no collections both count as zero collections.
    const std::size_t count = node.Descriptor ? node.Descriptor->Collections.size() : 0;
    // Zero or one collection yields a single interface at the plain node path with no &Col part;
    // only zero collections also drop the usage IDs and usage.
    if (count <= 1) {
        const TopLevelCollection* only = count == 1 ? &node.Descriptor->Collections[0] : nullptr;
        interfaces.push_back({nodePath, BuildHardwareIds(node, only, 1, 1), UsageOf(only)});
        return interfaces;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const TopLevelCollection& collection = node.Descriptor->Collections[i];
        // Several collections yield one interface each, numbered from 1: the third on /dev/hidraw3
        // is "/dev/hidraw3#col03".
        interfaces.push_back({nodePath + "#col" + Hex(static_cast<unsigned>(i + 1), 2),
                              BuildHardwareIds(node, &collection, i + 1, count),
                              UsageOf(&collection)});
    }
    return interfaces;
}

std::optional<HidrawInterfacePath> ParseInterfacePath(const std::string& path) {
    // The last "#col" is used, so an earlier occurrence stays in the node path.
    const auto mark = path.rfind("#col");
    if (mark == std::string::npos)
        return path.empty() ? std::nullopt : std::optional(HidrawInterfacePath{path, 1});
    const std::string_view digits = std::string_view(path).substr(mark + 4);
    // Exactly two hex digits after the mark and a nonempty node part are required:
    // "/dev/hidraw3#col0A" gives collection 10, while "#col1" and "#col001" are refused here and
    // "#col00" just below.
    if (digits.size() != 2 || mark == 0)
        return std::nullopt;
    const auto number = ParseNumber<std::uint32_t>(digits, 16);
    if (!number || *number == 0)
        return std::nullopt;
    return HidrawInterfacePath{path.substr(0, mark), *number};
}

bool HidrawNameLess(const std::string& a, const std::string& b) {
    // Shorter names sort first and equal lengths compare as text, so "hidraw2" precedes
    // "hidraw10"; this works because every listed name starts with "hidraw".
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

std::vector<std::string> ListHidrawNames(const fs::path& sysRoot) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error opening or advancing the folder ends the listing quietly with the names gathered so
    // far.
    for (fs::directory_iterator it(sysRoot / "class" / "hidraw", ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("hidraw", 0) == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), HidrawNameLess);
    return names;
}

} // namespace qv
