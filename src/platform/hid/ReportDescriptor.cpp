#include "platform/hid/ReportDescriptor.h"

#include <algorithm>

namespace qv {
namespace {

struct Globals {
    std::uint16_t UsagePage = 0;
    std::int64_t LogicalMin = 0;
    std::int64_t LogicalMax = 0;
    std::uint32_t LogicalMaxRaw = 0;
    std::uint32_t ReportSize = 0;
    std::uint32_t ReportCount = 0;
    std::uint8_t ReportId = 0;
};

// A usage as written; its page is the global page in force at the main item
// unless the item itself carried one (a 4-byte usage).
struct LocalUsage {
    std::uint32_t Value = 0;
    bool Extended = false;
};

struct Locals {
    std::vector<std::pair<LocalUsage, LocalUsage>> Ranges;
    std::optional<LocalUsage> Min;
    std::optional<LocalUsage> Max;
};

struct Item {
    std::uint8_t Type = 0;
    std::uint8_t Tag = 0;
    std::uint8_t Size = 0;
    std::uint32_t Value = 0;
};

std::int64_t SignedValue(const Item& item) {
    switch (item.Size) {
    case 1:
        return static_cast<std::int8_t>(item.Value);
    case 2:
        return static_cast<std::int16_t>(item.Value);
    case 4:
        return static_cast<std::int32_t>(item.Value);
    default:
        return 0;
    }
}

HidUsageRange Resolve(const LocalUsage& first, const LocalUsage& last, std::uint16_t page) {
    HidUsageRange range;
    range.UsagePage = first.Extended ? static_cast<std::uint16_t>(first.Value >> 16) : page;
    range.First = static_cast<std::uint16_t>(first.Value);
    range.Last = static_cast<std::uint16_t>(last.Value);
    if (range.Last < range.First)
        std::swap(range.First, range.Last);
    return range;
}

class Parser {
public:
    std::optional<ReportDescriptor> Run(std::span<const std::uint8_t> bytes,
                                        DescriptorError& error);

private:
    DescriptorError Main(const Item& item);
    DescriptorError Global(const Item& item);
    void Local(const Item& item);
    DescriptorError AddField(ReportKind kind, std::uint32_t flags);
    void Finish();

    ReportDescriptor result_;
    Globals globals_;
    std::vector<Globals> stack_;
    Locals locals_;
    std::size_t depth_ = 0;
    std::optional<std::size_t> current_; // the open top-level collection
    std::array<std::array<std::uint32_t, 256>, 3> bits_{};
};

std::optional<ReportDescriptor> Parser::Run(std::span<const std::uint8_t> bytes,
                                            DescriptorError& error) {
    if (bytes.size() > kMaxDescriptorBytes) {
        error = DescriptorError::TooLarge;
        return std::nullopt;
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::uint8_t prefix = bytes[at];
        if (prefix == 0xFE) { // long item: skipped whole
            if (bytes.size() - at < 3 || bytes.size() - at - 3 < bytes[at + 1]) {
                error = DescriptorError::Truncated;
                return std::nullopt;
            }
            at += 3 + static_cast<std::size_t>(bytes[at + 1]);
            continue;
        }
        Item item;
        item.Size = static_cast<std::uint8_t>((prefix & 3) == 3 ? 4 : prefix & 3);
        item.Type = static_cast<std::uint8_t>((prefix >> 2) & 3);
        item.Tag = static_cast<std::uint8_t>(prefix >> 4);
        if (bytes.size() - at - 1 < item.Size) {
            error = DescriptorError::Truncated;
            return std::nullopt;
        }
        for (std::size_t i = 0; i < item.Size; ++i)
            item.Value |= static_cast<std::uint32_t>(bytes[at + 1 + i]) << (8 * i);
        at += 1 + item.Size;

        DescriptorError step = DescriptorError::None;
        if (item.Type == 0)
            step = Main(item);
        else if (item.Type == 1)
            step = Global(item);
        else if (item.Type == 2)
            Local(item);
        if (step != DescriptorError::None) {
            error = step;
            return std::nullopt;
        }
    }
    if (depth_ != 0) {
        error = DescriptorError::Unbalanced;
        return std::nullopt;
    }
    if (result_.Collections.empty()) {
        error = DescriptorError::NoCollection;
        return std::nullopt;
    }
    Finish();
    error = DescriptorError::None;
    return std::move(result_);
}

DescriptorError Parser::Main(const Item& item) {
    DescriptorError outcome = DescriptorError::None;
    switch (item.Tag) {
    case 0x8:
        outcome = AddField(ReportKind::Input, item.Value);
        break;
    case 0x9:
        outcome = AddField(ReportKind::Output, item.Value);
        break;
    case 0xB:
        outcome = AddField(ReportKind::Feature, item.Value);
        break;
    case 0xA: // collection
        if (depth_ >= kMaxCollectionDepth)
            return DescriptorError::StackOverflow;
        if (depth_ == 0) {
            TopLevelCollection collection;
            if (!locals_.Ranges.empty()) {
                const HidUsageRange usage = Resolve(
                    locals_.Ranges.front().first, locals_.Ranges.front().first, globals_.UsagePage);
                collection.UsagePage = usage.UsagePage;
                collection.Usage = usage.First;
            }
            result_.Collections.push_back(std::move(collection));
            current_ = result_.Collections.size() - 1;
        }
        ++depth_;
        break;
    case 0xC: // end collection
        if (depth_ == 0)
            return DescriptorError::Unbalanced;
        if (--depth_ == 0)
            current_.reset();
        break;
    default:
        break;
    }
    locals_ = Locals{};
    return outcome;
}

DescriptorError Parser::AddField(ReportKind kind, std::uint32_t flags) {
    const std::size_t k = static_cast<std::size_t>(kind);
    std::uint32_t& bits = bits_[k][globals_.ReportId];
    const std::uint32_t offset = bits;
    const std::uint64_t total =
        std::uint64_t{bits} + std::uint64_t{globals_.ReportSize} * globals_.ReportCount;
    if (total > (kMaxReportBytes - 1) * 8)
        return DescriptorError::TooLarge;
    bits = static_cast<std::uint32_t>(total);
    if (!current_)
        return DescriptorError::None;
    TopLevelCollection& collection = result_.Collections[*current_];
    collection.HasReport[k][globals_.ReportId] = true;

    const bool constant = (flags & 1) != 0;
    const bool array = (flags & 2) == 0;
    if (kind != ReportKind::Input || constant || locals_.Ranges.empty() ||
        globals_.ReportCount == 0)
        return DescriptorError::None;
    if (array ? globals_.ReportSize == 0 || globals_.ReportSize > 32 : globals_.ReportSize != 1)
        return DescriptorError::None;

    ButtonField field;
    field.ReportId = globals_.ReportId;
    field.BitOffset = offset;
    field.BitSize = static_cast<std::uint16_t>(globals_.ReportSize);
    field.Count = static_cast<std::uint16_t>(globals_.ReportCount);
    field.IsArray = array;
    field.LogicalMin = globals_.LogicalMin;
    // A maximum written without its sign bit in mind (0xFF as one byte) is
    // meant unsigned.
    field.LogicalMax =
        globals_.LogicalMax < globals_.LogicalMin ? globals_.LogicalMaxRaw : globals_.LogicalMax;
    for (const auto& [first, last] : locals_.Ranges)
        field.Usages.push_back(Resolve(first, last, globals_.UsagePage));
    collection.ButtonFields.push_back(std::move(field));
    return DescriptorError::None;
}

DescriptorError Parser::Global(const Item& item) {
    switch (item.Tag) {
    case 0x0:
        globals_.UsagePage = static_cast<std::uint16_t>(item.Value);
        break;
    case 0x1:
        globals_.LogicalMin = SignedValue(item);
        break;
    case 0x2:
        globals_.LogicalMax = SignedValue(item);
        globals_.LogicalMaxRaw = item.Value;
        break;
    case 0x7:
        if (item.Value > kMaxReportSizeBits)
            return DescriptorError::TooLarge;
        globals_.ReportSize = item.Value;
        break;
    case 0x8:
        if (item.Value == 0 || item.Value > 255)
            return DescriptorError::BadReportId;
        globals_.ReportId = static_cast<std::uint8_t>(item.Value);
        result_.UsesReportIds = true;
        break;
    case 0x9:
        if (item.Value > kMaxReportCount)
            return DescriptorError::TooLarge;
        globals_.ReportCount = item.Value;
        break;
    case 0xA:
        if (stack_.size() >= kMaxPushDepth)
            return DescriptorError::StackOverflow;
        stack_.push_back(globals_);
        break;
    case 0xB:
        if (stack_.empty())
            return DescriptorError::StackUnderflow;
        globals_ = stack_.back();
        stack_.pop_back();
        break;
    default:
        break;
    }
    return DescriptorError::None;
}

void Parser::Local(const Item& item) {
    const LocalUsage usage{item.Value, item.Size == 4};
    if (locals_.Ranges.size() >= kMaxLocalUsages)
        return;
    switch (item.Tag) {
    case 0x0:
        locals_.Ranges.emplace_back(usage, usage);
        break;
    case 0x1:
        locals_.Min = usage;
        break;
    case 0x2:
        locals_.Max = usage;
        break;
    default:
        return;
    }
    if (locals_.Min && locals_.Max) {
        locals_.Ranges.emplace_back(*locals_.Min, *locals_.Max);
        locals_.Min.reset();
        locals_.Max.reset();
    }
}

void Parser::Finish() {
    for (TopLevelCollection& collection : result_.Collections) {
        std::array<std::uint16_t*, 3> lengths{&collection.InputReportByteLength,
                                              &collection.OutputReportByteLength,
                                              &collection.FeatureReportByteLength};
        for (std::size_t k = 0; k < 3; ++k) {
            std::uint32_t longest = 0;
            for (std::size_t id = 0; id < 256; ++id) {
                if (collection.HasReport[k][id])
                    longest = std::max(longest, (bits_[k][id] + 7) / 8 + 1);
            }
            *lengths[k] = static_cast<std::uint16_t>(longest);
        }
    }
}

// Element `index` of a field, little-endian bit order; nullopt past the end
// of the report.
std::optional<std::uint32_t> Element(const ButtonField& field, std::size_t index,
                                     std::span<const std::uint8_t> data) {
    const std::uint64_t start =
        std::uint64_t{field.BitOffset} + std::uint64_t{index} * field.BitSize;
    if (start + field.BitSize > std::uint64_t{data.size()} * 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (std::uint32_t bit = 0; bit < field.BitSize; ++bit) {
        const std::uint64_t at = start + bit;
        if ((data[at / 8] >> (at % 8)) & 1)
            value |= std::uint32_t{1} << bit;
    }
    return value;
}

// The usage at a position of a field's usage list. Past the end a variable
// field repeats the last usage; an array names nothing.
std::optional<HidUsage> UsageAt(const std::vector<HidUsageRange>& ranges, std::uint64_t index,
                                bool repeatLast) {
    for (const HidUsageRange& range : ranges) {
        const std::uint64_t span = std::uint64_t{range.Last} - range.First + 1;
        if (index < span)
            return HidUsage{range.UsagePage, static_cast<std::uint16_t>(range.First + index)};
        index -= span;
    }
    if (repeatLast && !ranges.empty())
        return HidUsage{ranges.back().UsagePage, ranges.back().Last};
    return std::nullopt;
}

} // namespace

std::optional<ReportDescriptor> ParseReportDescriptor(std::span<const std::uint8_t> bytes,
                                                      DescriptorError* error) {
    DescriptorError local = DescriptorError::None;
    Parser parser;
    std::optional<ReportDescriptor> result = parser.Run(bytes, local);
    if (error)
        *error = local;
    return result;
}

std::size_t MaxUsageListLength(const TopLevelCollection& collection) {
    std::size_t total = 0;
    for (const ButtonField& field : collection.ButtonFields)
        total += field.Count;
    return total;
}

std::vector<HidUsage> ButtonUsagesOf(const TopLevelCollection& collection,
                                     std::span<const std::uint8_t> report) {
    std::vector<HidUsage> usages;
    if (report.empty())
        return usages;
    const std::uint8_t id = report[0];
    const std::span<const std::uint8_t> data = report.subspan(1);
    for (const ButtonField& field : collection.ButtonFields) {
        if (field.ReportId != id)
            continue;
        for (std::size_t i = 0; i < field.Count; ++i) {
            const std::optional<std::uint32_t> element = Element(field, i, data);
            if (!element)
                break;
            std::optional<HidUsage> usage;
            if (!field.IsArray) {
                if (*element != 0)
                    usage = UsageAt(field.Usages, i, true);
            } else {
                std::int64_t value = *element;
                // Sign-extend when the field can hold negative values.
                if (field.LogicalMin < 0 && field.BitSize < 32 &&
                    (value >> (field.BitSize - 1)) != 0)
                    value -= std::int64_t{1} << field.BitSize;
                if (value >= field.LogicalMin && value <= field.LogicalMax)
                    usage = UsageAt(field.Usages,
                                    static_cast<std::uint64_t>(value - field.LogicalMin), false);
            }
            if (usage && usage->Usage != 0)
                usages.push_back(*usage);
        }
    }
    return usages;
}

} // namespace qv
