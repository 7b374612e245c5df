// Our own reader of HID report descriptors: the top-level collections with
// their usages and report lengths, and the input fields that carry button
// usages. Descriptors come from devices and are treated as hostile: every
// read is bounds-checked and anything absurd is refused.
#pragma once

#include "platform/hid/HidPlatform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qv {

enum class DescriptorError {
    None,
    Truncated,      // an item runs past the end
    TooLarge,       // descriptor, report size, report count or report length out of range
    BadReportId,    // report ID 0 or above 255
    StackOverflow,  // push or collection nesting too deep
    StackUnderflow, // pop without push
    Unbalanced,     // end collection without collection, or collections left open
    NoCollection,   // no top-level collection at all
};

// Limits that no real device comes near.
inline constexpr std::size_t kMaxDescriptorBytes = 65535;
inline constexpr std::size_t kMaxPushDepth = 8;
inline constexpr std::size_t kMaxCollectionDepth = 32;
inline constexpr std::uint32_t kMaxReportSizeBits = 256;
inline constexpr std::uint32_t kMaxReportCount = 12288;
inline constexpr std::size_t kMaxReportBytes = 16384; // report-ID byte included
inline constexpr std::size_t kMaxLocalUsages = 4096;

// An inclusive range of usages on one page; a single usage has First == Last.
struct HidUsageRange {
    std::uint16_t UsagePage = 0;
    std::uint16_t First = 0;
    std::uint16_t Last = 0;
};

// One input field whose usages are buttons: a variable field of 1-bit
// elements, or an array field whose elements name usages.
struct ButtonField {
    std::uint8_t ReportId = 0;
    std::uint32_t BitOffset = 0; // from the first byte after the report ID
    std::uint16_t BitSize = 0;
    std::uint16_t Count = 0;
    bool IsArray = false;
    std::int64_t LogicalMin = 0;
    std::int64_t LogicalMax = 0;
    std::vector<HidUsageRange> Usages;
};

enum class ReportKind : std::size_t { Input = 0, Output = 1, Feature = 2 };

struct TopLevelCollection {
    std::uint16_t UsagePage = 0;
    std::uint16_t Usage = 0;
    // For each kind, which report IDs this collection has (ID 0 when the
    // descriptor uses no IDs).
    std::array<std::array<bool, 256>, 3> HasReport{};
    std::vector<ButtonField> ButtonFields;
    // As Windows gives them: the longest report of each kind, plus one byte
    // for the report ID (0 when IDs are not used); 0 without such reports.
    std::uint16_t InputReportByteLength = 0;
    std::uint16_t OutputReportByteLength = 0;
    std::uint16_t FeatureReportByteLength = 0;
};

struct ReportDescriptor {
    bool UsesReportIds = false;
    std::vector<TopLevelCollection> Collections;
};

// Parses a descriptor; nullopt (with the reason in `error`) when it is broken
// or out of range.
std::optional<ReportDescriptor> ParseReportDescriptor(std::span<const std::uint8_t> bytes,
                                                      DescriptorError* error = nullptr);

// The most button usages that one input report of the collection can have on.
std::size_t MaxUsageListLength(const TopLevelCollection& collection);

// The button usages that are on in an input report (report ID first, as read
// with the ID byte even when the descriptor uses no IDs), in field order.
std::vector<HidUsage> ButtonUsagesOf(const TopLevelCollection& collection,
                                     std::span<const std::uint8_t> report);

} // namespace qv
