// What sysfs tells about a hidraw node without opening it: the device's IDs,
// its USB interface, and its report descriptor. From these the interfaces are
// built as Windows presents them: one per top-level collection, each with the
// hardware IDs Windows would list for it.
//
// Every function takes the sysfs root as a parameter, so that a folder laid
// out like /sys can stand in for it.
//
// Interface paths: a node with one top-level collection is "<dev>/hidrawN";
// a node with several gives "<dev>/hidrawN#colKK" for each, KK being the
// collection's number (01 for the first) in two upper-case hex digits, the
// same number as the "&ColKK" of its hardware IDs.
#pragma once

#include "platform/hid/HidPlatform.h"
#include "platform/hid/ReportDescriptor.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qv {

struct HidrawNodeInfo {
    std::string Name; // "hidraw3"
    std::uint16_t Bus = 0;
    std::uint16_t VendorID = 0;
    std::uint16_t ProductID = 0;
    std::optional<std::uint16_t> Revision;       // USB bcdDevice
    std::optional<std::uint8_t> InterfaceNumber; // only for composite USB devices
    std::optional<ReportDescriptor> Descriptor;  // nullopt when unreadable or broken
};

// Reads <sysRoot>/class/hidraw/<name>/device and its USB parents; nullopt
// when the node has no HID device behind it.
std::optional<HidrawNodeInfo> DescribeHidrawNode(const std::filesystem::path& sysRoot,
                                                 const std::string& name);

// The hardware IDs of one top-level collection, most specific first.
// `collection` is null when the descriptor is unknown; `collectionNumber` is
// 1-based and appears only when `collectionCount` is above 1.
std::vector<std::string> BuildHardwareIds(const HidrawNodeInfo& node,
                                          const TopLevelCollection* collection,
                                          std::size_t collectionNumber,
                                          std::size_t collectionCount);

// The interfaces of one node, one per top-level collection.
std::vector<HidInterfaceInfo> InterfacesOfNode(const std::filesystem::path& devRoot,
                                               const HidrawNodeInfo& node);

// Splits an interface path into the node's path and the 1-based collection
// number (1 when the path names no collection).
struct HidrawInterfacePath {
    std::string NodePath;
    std::size_t CollectionNumber = 1;
};
std::optional<HidrawInterfacePath> ParseInterfacePath(const std::string& path);

// The hidraw node names under <sysRoot>/class/hidraw, in number order.
std::vector<std::string> ListHidrawNames(const std::filesystem::path& sysRoot);

// Orders "hidraw2" before "hidraw10".
bool HidrawNameLess(const std::string& a, const std::string& b);

} // namespace qv
