#include "platform/hid/ReportDescriptor.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

std::vector<std::uint8_t> Descriptor(const std::string& name) {
    return test::ReadFileBytes(std::filesystem::path(QUORVANE_TEST_DATA) / "hid" / name);
}

struct ExpectedCollection {
    std::uint16_t UsagePage, Usage, Input, Output, Feature;
    std::size_t MaxUsages;
};

struct FileCase {
    const char* File;
    bool UsesReportIds;
    std::vector<ExpectedCollection> Collections;
};

class DescriptorFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(DescriptorFiles, GivesCollectionsWithWindowsReportLengths) {
    const FileCase& c = GetParam();
    const std::vector<std::uint8_t> bytes = Descriptor(c.File);
    ASSERT_FALSE(bytes.empty()) << c.File << " is missing";
    DescriptorError error = DescriptorError::Truncated;
    const auto parsed = ParseReportDescriptor(bytes, &error);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(error, DescriptorError::None);
    EXPECT_EQ(parsed->UsesReportIds, c.UsesReportIds);
    ASSERT_EQ(parsed->Collections.size(), c.Collections.size());
    for (std::size_t i = 0; i < c.Collections.size(); ++i) {
        const TopLevelCollection& got = parsed->Collections[i];
        const ExpectedCollection& want = c.Collections[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(got.UsagePage, want.UsagePage);
        EXPECT_EQ(got.Usage, want.Usage);
        EXPECT_EQ(got.InputReportByteLength, want.Input);
        EXPECT_EQ(got.OutputReportByteLength, want.Output);
        EXPECT_EQ(got.FeatureReportByteLength, want.Feature);
        EXPECT_EQ(MaxUsageListLength(got), want.MaxUsages);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DescriptorFiles,
                         ::testing::Values(
                             // Without report IDs the lengths still count the (zero) ID byte.
                             FileCase{"plain-mouse.bin", false, {{0x0001, 0x0002, 5, 0, 0, 3}}},
                             FileCase{"composite-keyboard.bin",
                                      true,
                                      {{0x0001, 0x0006, 9, 2, 0, 14},
                                       {0x000C, 0x0001, 3, 0, 0, 1},
                                       {0x0001, 0x0080, 2, 0, 0, 1}}},
                             FileCase{
                                 "virtual-mouse.bin",
                                 true,
                                 {{0x0001, 0x0002, 5, 0, 0, 3}, {0xFFA0, 0x0001, 0, 0, 4096, 0}}}));

struct UsageCase {
    const char* File;
    std::size_t Collection;
    std::vector<std::uint8_t> Report;
    std::vector<HidUsage> Expected;
};

class ButtonUsages : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ButtonUsages, ListsTheUsagesThatAreOn) {
    const UsageCase& c = GetParam();
    const auto parsed = ParseReportDescriptor(Descriptor(c.File));
    ASSERT_TRUE(parsed);
    ASSERT_LT(c.Collection, parsed->Collections.size());
    EXPECT_EQ(ButtonUsagesOf(parsed->Collections[c.Collection], c.Report), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ButtonUsages,
    ::testing::Values(
        UsageCase{"plain-mouse.bin", 0, {0, 0x05, 1, 2, 3}, {{9, 1}, {9, 3}}},
        UsageCase{"plain-mouse.bin", 0, {0, 0xF8, 1, 2, 3}, {}}, // padding bits only
        UsageCase{"plain-mouse.bin", 0, {0}, {}},                // cut short
        UsageCase{"plain-mouse.bin", 0, {}, {}},
        UsageCase{"virtual-mouse.bin", 0, {1, 0x02, 0, 0, 0}, {{9, 2}}},
        UsageCase{"virtual-mouse.bin", 0, {2, 0x02, 0, 0, 0}, {}}, // another report
        UsageCase{"composite-keyboard.bin",
                  0,
                  {1, 0x02, 0, 0x04, 0x00, 0x05, 0, 0, 0},
                  {{7, 0xE1}, {7, 0x04}, {7, 0x05}}},
        UsageCase{"composite-keyboard.bin", 0, {1, 0, 0, 0x66, 0, 0, 0, 0, 0}, {}}, // past max
        UsageCase{"composite-keyboard.bin", 1, {2, 0xE9, 0x00}, {{0x0C, 0xE9}}},
        UsageCase{"composite-keyboard.bin", 2, {3, 0x02}, {{1, 0x82}}},
        UsageCase{"composite-keyboard.bin", 2, {3, 0x00}, {}})); // below the logical minimum

struct HostileCase {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    DescriptorError Expected;
};

class HostileDescriptors : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileDescriptors, AreRefusedWithTheReason) {
    const HostileCase& c = GetParam();
    DescriptorError error = DescriptorError::None;
    EXPECT_FALSE(ParseReportDescriptor(c.Bytes, &error));
    EXPECT_EQ(error, c.Expected);
}

std::vector<std::uint8_t> DeepPush(std::size_t pushes) {
    std::vector<std::uint8_t> bytes{0x05, 0x01, 0x09, 0x02, 0xA1, 0x01};
    bytes.insert(bytes.end(), pushes, 0xA4);
    bytes.push_back(0xC0);
    return bytes;
}

std::vector<std::uint8_t> DeepCollections(std::size_t depth) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < depth; ++i) {
        bytes.push_back(0xA1);
        bytes.push_back(0x00);
    }
    bytes.insert(bytes.end(), depth, 0xC0);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, HostileDescriptors,
    ::testing::Values(
        HostileCase{"Empty", {}, DescriptorError::NoCollection},
        HostileCase{"ShortItemCut",
                    {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x26, 0xFF},
                    DescriptorError::Truncated},
        HostileCase{"FourByteItemCut", {0x07, 0x01, 0x00}, DescriptorError::Truncated},
        HostileCase{"LongItemCut", {0xFE, 0x10, 0x01, 0x00}, DescriptorError::Truncated},
        HostileCase{"LongItemHeaderCut", {0xFE, 0x10}, DescriptorError::Truncated},
        HostileCase{"HugeReportCount",
                    {0xA1, 0x01, 0x75, 0x08, 0x97, 0xFF, 0xFF, 0xFF, 0x7F, 0x81, 0x02, 0xC0},
                    DescriptorError::TooLarge},
        HostileCase{"HugeReportSize",
                    {0xA1, 0x01, 0x77, 0x00, 0x00, 0x01, 0x00, 0x95, 0x01, 0x81, 0x02, 0xC0},
                    DescriptorError::TooLarge},
        // Each main item is in range, but together the report outgrows any buffer.
        HostileCase{"ReportTooLong",
                    {0xA1, 0x01, 0x75, 0x08, 0x96, 0x00, 0x30, 0xB1, 0x02, 0xB1, 0x02, 0xC0},
                    DescriptorError::TooLarge},
        HostileCase{"ReportIdZero", {0xA1, 0x01, 0x85, 0x00, 0xC0}, DescriptorError::BadReportId},
        HostileCase{
            "ReportIdWide", {0xA1, 0x01, 0x86, 0x00, 0x01, 0xC0}, DescriptorError::BadReportId},
        HostileCase{"DeepPush", DeepPush(kMaxPushDepth + 1), DescriptorError::StackOverflow},
        HostileCase{"PopWithoutPush", {0xB4}, DescriptorError::StackUnderflow},
        HostileCase{"DeepCollections", DeepCollections(kMaxCollectionDepth + 1),
                    DescriptorError::StackOverflow},
        HostileCase{"EndWithoutCollection", {0xC0}, DescriptorError::Unbalanced},
        HostileCase{"CollectionLeftOpen", {0x09, 0x02, 0xA1, 0x01}, DescriptorError::Unbalanced},
        HostileCase{"OnlyGlobals", {0x05, 0x01, 0x75, 0x08}, DescriptorError::NoCollection}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ReportDescriptor, AcceptsLimitsThatRealDevicesReach) {
    EXPECT_TRUE(ParseReportDescriptor(DeepPush(kMaxPushDepth)));
    EXPECT_TRUE(ParseReportDescriptor(DeepCollections(kMaxCollectionDepth)));
    // A long item is skipped whole, whatever its bytes look like.
    std::vector<std::uint8_t> withLongItem{0xFE, 0x02, 0x01, 0xC0, 0xC0};
    const std::vector<std::uint8_t> mouse = Descriptor("plain-mouse.bin");
    withLongItem.insert(withLongItem.end(), mouse.begin(), mouse.end());
    const auto parsed = ParseReportDescriptor(withLongItem);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Collections.size(), 1u);
}

TEST(ReportDescriptor, AFourByteUsageCarriesItsOwnPage) {
    // Usage (0xFFA0:0001) with no usage page item at all.
    const std::vector<std::uint8_t> bytes{0x0B, 0x01, 0x00, 0xA0, 0xFF, 0xA1, 0x01, 0x75,
                                          0x08, 0x95, 0x0F, 0x85, 0x02, 0xB1, 0x02, 0xC0};
    const auto parsed = ParseReportDescriptor(bytes);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->Collections.size(), 1u);
    EXPECT_EQ(parsed->Collections[0].UsagePage, 0xFFA0);
    EXPECT_EQ(parsed->Collections[0].Usage, 0x0001);
    EXPECT_EQ(parsed->Collections[0].FeatureReportByteLength, 16);
}

} // namespace
} // namespace qv
