/*
 * Tests how TuiHIDData picks HID interfaces for each kind of request and what it sends to them. A
 * request walks the platform's interfaces in turn and skips any that fail to open or lack
 * attributes or caps. It keeps those whose caps carry the wanted usage and page and whose hardware
 * IDs pass that request's rules, then transfers to each one kept. Feature sets and gets, writes
 * and by-HID writes each check their length against the caps before sending. The configured ID
 * list comes from numbered keys of one settings section.
 */
#include "device/uiHIDData.h"
#include "device/HidDeviceListConfig.h"

#include "FakeHidPlatform.h"

#include <gtest/gtest.h>

#include <map>

namespace qv {
namespace {

using test::FakeHidPlatform;
using test::FakeInterface;
using test::FakeTransfer;
using test::VendorCaps;

// kIdA and kIdC name the same device and differ only in the collection suffix, while kIdB names
// another vendor.
const std::string kIdA = "HID\\VID_3F0E&PID_0A51&MI_00&Col02";
const std::string kIdB = "HID\\VID_1111&PID_2222&Col01";
const std::string kIdC = "HID\\VID_3F0E&PID_0A51&MI_00&Col01";

// Two interfaces with the vendor collection and one generic mouse beside them.
void AddStandardInterfaces(FakeHidPlatform& platform) {
    // Interface "c" carries caps other than kMouseUsageAndPage, so no selection rule below ever
    // picks it, even when its ID is given.
    platform.Interfaces = {
        {"a", {kIdA, "HID_DEVICE"}, VendorCaps(4096, 65)},
        {"b", {kIdB, "HID_DEVICE"}, VendorCaps(4096, 65)},
        {"c", {kIdC, "HID_DEVICE"}, HidCaps{0x0001, 0x0002, 5, 0, 0}},
    };
}

// Fills DATAReally with i + 1 at index i, so the last byte sent shows how many data bytes went
// out: a 2048-byte set carries the report ID plus DATAReally[0..2046], ending in 2047, cut to
// 0xFF.
std::unique_ptr<THIDDataParam> Param(const std::string& deviceId, std::uint8_t reportId,
                                     std::uint32_t size) {
    auto param = std::make_unique<THIDDataParam>();
    param->UsageAndPage = kMouseUsageAndPage;
    param->DeviceID = deviceId;
    param->Data.ReportID = reportId;
    param->Data.DATASIZE = size;
    for (std::size_t i = 0; i < param->Data.DATAReally.size(); ++i)
        param->Data.DATAReally[i] = static_cast<std::uint8_t>(i + 1);
    return param;
}

std::vector<std::string> PathsOf(const std::vector<FakeTransfer>& transfers) {
    std::vector<std::string> paths;
    for (const FakeTransfer& t : transfers)
        paths.push_back(t.Path);
    return paths;
}

struct SelectionCase {
    const char* Name;
    std::vector<std::string> Configured;
    std::string DeviceID;
    std::vector<std::string> Expected;
};

class StandardSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(StandardSelection, PicksTheInterfacesThatGetTheTransfer) {
    const SelectionCase& c = GetParam();
    FakeHidPlatform platform;
    AddStandardInterfaces(platform);
    TuiHIDData hid(platform, c.Configured);
    auto param = Param(c.DeviceID, 2, 16);

    // IsDeviceExist selects interfaces the same way as the set, but sends nothing.
    EXPECT_EQ(hid.IsDeviceExist(*param), !c.Expected.empty());
    EXPECT_TRUE(platform.Transfers.empty());
    const std::uint32_t result = hid.HidFindAndSetFeatureReport(*param);
    EXPECT_EQ(PathsOf(platform.Transfers), c.Expected);
    EXPECT_EQ(result, c.Expected.empty() ? hid_error::kDeviceNotFound : hid_error::kSuccess);
}

// A given ID is matched whole, in any letter case, against an interface's hardware IDs and
// overrides the list. An empty ID or "*" falls back to the configured list, or takes every vendor
// interface when the list is empty. A list entry hits when it equals any one hardware ID, again
// ignoring case, so "hid_device" matches both vendor interfaces.
INSTANTIATE_TEST_SUITE_P(
    Rules, StandardSelection,
    ::testing::Values(
        SelectionCase{
            "GivenIdWinsOverTheList", {kIdB}, "hid\\vid_3f0e&pid_0a51&mi_00&col02", {"a"}},
        SelectionCase{"StarWithEmptyListTakesAll", {}, "*", {"a", "b"}},
        SelectionCase{"EmptyWithEmptyListTakesAll", {}, "", {"a", "b"}},
        SelectionCase{"EmptyUsesTheList", {kIdB}, "", {"b"}},
        SelectionCase{"StarUsesTheList", {kIdB}, "*", {"b"}},
        SelectionCase{"AnyListEntryMayHit", {"HID\\VID_9999", "hid_device"}, "", {"a", "b"}},
        SelectionCase{"PrefixNeverMatches", {"HID\\VID_3F0E&PID_0A51"}, "", {}},
        SelectionCase{"LongerIdNeverMatches", {}, kIdA + "&X", {}},
        SelectionCase{"OtherCollectionIsPassedBy", {}, kIdC, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

class ByHidSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(ByHidSelection, LooksOnlyAtTheDeviceId) {
    const SelectionCase& c = GetParam();
    FakeHidPlatform platform;
    AddStandardInterfaces(platform);
    TuiHIDData hid(platform, c.Configured);
    EXPECT_EQ(hid.HidFindAndWriteDeviceBYHID(*Param(c.DeviceID, 1, 8)), !c.Expected.empty());
    EXPECT_EQ(PathsOf(platform.Transfers), c.Expected);
}

// By-HID writes never consult the configured list: an empty ID or "*" takes every vendor
// interface.
INSTANTIATE_TEST_SUITE_P(
    Rules, ByHidSelection,
    ::testing::Values(SelectionCase{"EmptyIgnoresTheList", {kIdB}, "", {"a", "b"}},
                      SelectionCase{"StarIgnoresTheList", {kIdB}, "*", {"a", "b"}},
                      SelectionCase{"GivenId", {kIdB}, kIdA, {"a"}}),
    [](const auto& info) { return std::string(info.param.Name); });

class ReaderSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(ReaderSelection, StartsAReaderOnEachSelectedInterface) {
    const SelectionCase& c = GetParam();
    FakeHidPlatform platform;
    AddStandardInterfaces(platform);
    TuiHIDData hid(platform, c.Configured);
    hid.HidFindAndReadDevice(kMouseUsageAndPage, c.DeviceID);
    std::vector<std::string> opened;
    // Interface "c" is left out, so only the vendor interfaces are compared.
    for (const std::string& path : platform.Opened) {
        if (path != "c")
            opened.push_back(path);
    }
    EXPECT_EQ(opened, c.Expected);
    hid.HidStopRead();
}

// Reading follows other rules. An empty list takes every vendor interface even when an ID is
// named. With a list, an empty ID selects nothing, while "*" uses the list.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReaderSelection,
    ::testing::Values(SelectionCase{"EmptyListTakesAllEvenWhenNamed", {}, kIdB, {"a", "b"}},
                      SelectionCase{"StarUsesTheList", {kIdB}, "*", {"b"}},
                      SelectionCase{"EmptyIdMustBeAmongTheIds", {kIdB}, "", {}},
                      SelectionCase{"GivenIdWinsOverTheList", {kIdB}, kIdA, {"a"}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct LengthCase {
    const char* Name;
    enum Operation { Set, Get, Write, WriteByHid } What;
    std::uint16_t FeatureLength;
    std::uint16_t OutputLength;
    std::uint32_t DataSize;
    std::size_t Transferred; // 0: nothing may reach the device
};

class TransferLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(TransferLengths, AreCheckedAgainstTheCapsAndExact) {
    const LengthCase& c = GetParam();
    FakeHidPlatform platform;
    platform.Interfaces = {{"a", {kIdA}, VendorCaps(c.FeatureLength, c.OutputLength)}};
    TuiHIDData hid(platform, {});
    auto param = Param("", 5, c.DataSize);
    switch (c.What) {
    case LengthCase::Set:
        hid.HidFindAndSetFeatureReport(*param);
        break;
    case LengthCase::Get:
        hid.HidFindAndGetFeatureReport(*param);
        break;
    case LengthCase::Write:
        hid.HidFindAndWriteDevice(*param);
        break;
    case LengthCase::WriteByHid:
        hid.HidFindAndWriteDeviceBYHID(*param);
        break;
    }
    if (c.Transferred == 0) {
        EXPECT_TRUE(platform.Transfers.empty());
        return;
    }
    ASSERT_EQ(platform.Transfers.size(), 1u);
    const std::vector<std::uint8_t>& bytes = platform.Transfers[0].Bytes;
    ASSERT_EQ(bytes.size(), c.Transferred);
    EXPECT_EQ(bytes[0], 5); // the report ID leads
    // Only outgoing reports are checked for Param's counting pattern.
    if (c.What != LengthCase::Get) {
        EXPECT_EQ(bytes.back(), static_cast<std::uint8_t>(c.Transferred - 1));
    }
}

// Feature reports send DATASIZE bytes, report ID included, and send nothing past the caps' feature
// length. Write checks DATASIZE against the output length yet sends DATASIZE + 1 bytes, so 64 fits
// an output length of 64 and goes out as 65. By-HID writes send exactly DATASIZE. A zero-size get
// sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransferLengths,
    ::testing::Values(LengthCase{"SetExact", LengthCase::Set, 4096, 0, 2048, 2048},
                      LengthCase{"SetAtTheLimit", LengthCase::Set, 4096, 0, 4096, 4096},
                      LengthCase{"SetTooLong", LengthCase::Set, 2048, 0, 2049, 0},
                      LengthCase{"GetExact", LengthCase::Get, 4096, 0, 64, 64},
                      LengthCase{"GetTooLong", LengthCase::Get, 4096, 0, 4097, 0},
                      LengthCase{"GetEmpty", LengthCase::Get, 4096, 0, 0, 0},
                      LengthCase{"GetPastTheRecord", LengthCase::Get, 65535, 0, 65537, 0},
                      LengthCase{"WriteOneMore", LengthCase::Write, 0, 64, 64, 65},
                      LengthCase{"WriteTooLong", LengthCase::Write, 0, 63, 64, 0},
                      LengthCase{"WritePastTheRecord", LengthCase::Write, 0, 65535, 65536, 0},
                      LengthCase{"ByHidExact", LengthCase::WriteByHid, 0, 64, 64, 64},
                      LengthCase{"ByHidTooLong", LengthCase::WriteByHid, 0, 63, 64, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// Answers with the report ID followed by `marker` in every byte.
std::function<void(std::span<std::uint8_t>)> AnswerWith(std::uint8_t marker) {
    // report[0] is left alone, so the report ID the caller sent stays in front.
    return [marker](std::span<std::uint8_t> report) {
        std::fill(report.begin() + 1, report.end(), marker);
    };
}

TEST(TuiHIDData, WritesToEveryMatchAndKeepsTheLastRead) {
    FakeHidPlatform platform;
    platform.Interfaces = {{"a", {kIdA}, VendorCaps()}, {"b", {kIdB}, VendorCaps()}};
    platform.Interfaces[0].Answer = AnswerWith(0xAA);
    platform.Interfaces[1].Answer = AnswerWith(0xBB);
    TuiHIDData hid(platform, {});

    auto set = Param("", 2, 16);
    EXPECT_EQ(hid.HidFindAndSetFeatureReport(*set), hid_error::kSuccess);
    // Every match gets the report, in the platform's listing order.
    EXPECT_EQ(PathsOf(platform.Transfers), (std::vector<std::string>{"a", "b"}));

    auto get = Param("", 3, 64);
    EXPECT_EQ(hid.HidFindAndGetFeatureReport(*get), hid_error::kSuccess);
    EXPECT_EQ(get->Data.ReportID, 3);
    // A 64-byte get is the report ID plus 63 data bytes, copied to DATAReally[0..62]. With two
    // matches, the second interface's answer overwrites the first.
    EXPECT_EQ(get->Data.DATAReally[0], 0xBB);
    EXPECT_EQ(get->Data.DATAReally[62], 0xBB);
    EXPECT_EQ(get->Data.DATAReally[63], 64); // past DATASIZE: untouched
}

TEST(TuiHIDData, TheLastTransferDecidesTheOutcome) {
    FakeHidPlatform platform;
    platform.Interfaces = {{"a", {kIdA}, VendorCaps(4096, 8)}, {"b", {kIdB}, VendorCaps(4096, 8)}};
    platform.Interfaces[0].Answer = AnswerWith(0xAA);
    platform.Interfaces[1].TransferResult = hid_error::kGeneralFailure;
    TuiHIDData hid(platform, {});
    auto get = Param("", 3, 64);
    // The failing second interface sets the result, but its failed read does not wipe the first
    // interface's answer.
    EXPECT_EQ(hid.HidFindAndGetFeatureReport(*get), hid_error::kGeneralFailure);
    EXPECT_EQ(get->Data.DATAReally[0], 0xAA); // the good answer stays

    // With the failing interface first and the good one last, the set reports success.
    std::swap(platform.Interfaces[0], platform.Interfaces[1]);
    EXPECT_EQ(hid.HidFindAndSetFeatureReport(*get), hid_error::kSuccess);
    // A write succeeds when any of them took it.
    EXPECT_TRUE(hid.HidFindAndWriteDevice(*Param("", 1, 8)));
}

TEST(TuiHIDData, SkipsInterfacesThatFailAndRemembersWhy) {
    FakeHidPlatform platform;
    platform.Interfaces = {{"/dev/hidraw1", {kIdA}, VendorCaps()},
                           {"/dev/hidraw2", {kIdA}, VendorCaps()},
                           {"/dev/hidraw3", {kIdA}, VendorCaps()},
                           {"/dev/hidraw4", {kIdA}, VendorCaps()}};
    // An interface is skipped here in three ways: it cannot be opened, it has no attributes, or it
    // has no caps. Only the open error is remembered.
    platform.Interfaces[0].OpenError = HidOpenError::PermissionDenied;
    platform.Interfaces[1].NoAttributes = true;
    platform.Interfaces[2].NoCaps = true;
    TuiHIDData hid(platform, {});
    EXPECT_EQ(hid.HidFindAndSetFeatureReport(*Param("", 2, 16)), hid_error::kSuccess);
    EXPECT_EQ(PathsOf(platform.Transfers), std::vector<std::string>{"/dev/hidraw4"});
    ASSERT_TRUE(hid.LastOpenFailure());
    EXPECT_EQ(hid.LastOpenFailure()->Path, "/dev/hidraw1");
    EXPECT_EQ(hid.LastOpenFailure()->Error, HidOpenError::PermissionDenied);

    // Each search clears the remembered failure, so a search with no open error leaves none
    // behind.
    platform.Interfaces[0].OpenError = HidOpenError::None;
    EXPECT_TRUE(hid.IsDeviceExist(*Param("", 2, 16)));
    EXPECT_FALSE(hid.LastOpenFailure());
}

// A node that cannot be opened explains the mouse's absence only if it may be
// the mouse's collection: other devices' nodes are closed to users anyway.
TEST(TuiHIDData, RemembersOnlyRefusalsThatMayConcernTheWantedCollection) {
    const struct {
        const char* Name;
        std::vector<std::string> HardwareIds;
        bool Remembered;
    } cases[] = {
        {"another collection", {kIdB, "HID_DEVICE_UP:0001_U:0002", "HID_DEVICE"}, false},
        {"the wanted collection", {kIdA, "hid_device_up:ffa0_u:0001", "HID_DEVICE"}, true},
        {"a collection nobody knows", {kIdA, "HID_DEVICE"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FakeHidPlatform platform;
        platform.Interfaces = {{"/dev/hidraw1", c.HardwareIds, VendorCaps()}};
        platform.Interfaces[0].OpenError = HidOpenError::PermissionDenied;
        TuiHIDData hid(platform, {});
        EXPECT_FALSE(hid.IsDeviceExist(*Param("", 2, 16)));
        EXPECT_EQ(hid.LastOpenFailure().has_value(), c.Remembered);
    }
}

TEST(TuiHIDData, NothingToListIsNotFound) {
    FakeHidPlatform platform;
    // A listing that fails counts as no device, and every request reports not found.
    platform.EnumerationFails = true;
    TuiHIDData hid(platform, {});
    auto param = Param("", 2, 16);
    EXPECT_FALSE(hid.IsDeviceExist(*param));
    EXPECT_EQ(hid.HidFindAndSetFeatureReport(*param), hid_error::kDeviceNotFound);
    EXPECT_EQ(hid.HidFindAndGetFeatureReport(*param), hid_error::kDeviceNotFound);
    EXPECT_FALSE(hid.HidFindAndWriteDevice(*param));
}

TEST(TuiHIDData, KeepsItsUsageAndPageAndList) {
    FakeHidPlatform platform;
    TuiHIDData hid(platform, {kIdA, kIdB});
    // The usage and page start zeroed until they are set.
    EXPECT_EQ(hid.GetUsageAndPage(), USAGE_AND_PAGE{});
    hid.SetUsageAndPage(kMouseUsageAndPage);
    EXPECT_EQ(hid.GetUsageAndPage(), (USAGE_AND_PAGE{0x0001, 0xFFA0}));
    EXPECT_EQ(hid.GetHIDDeviceList(), (std::vector<std::string>{kIdA, kIdB}));
}

struct ListCase {
    const char* Name;
    std::map<std::string, std::string> Keys;
    std::vector<std::string> Expected;
};

class ConfiguredList : public ::testing::TestWithParam<ListCase> {};

TEST_P(ConfiguredList, StopsAtTheFirstMissingOrEmptyKey) {
    const ListCase& c = GetParam();
    const auto list = ReadIncludeHIDDeviceList(
        [&](const std::string& section, const std::string& key) -> std::string {
            if (section != "IncludeHIDDeviceList")
                return {};
            const auto it = c.Keys.find(key);
            return it == c.Keys.end() ? std::string{} : it->second;
        });
    EXPECT_EQ(list, c.Expected);
}

std::map<std::string, std::string> ManyKeys(int count) {
    std::map<std::string, std::string> keys;
    for (int i = 1; i <= count; ++i)
        keys["id" + std::to_string(i)] = "ID" + std::to_string(i);
    return keys;
}

// A value is kept whole, spaces included, and reading stops after id101 even when id102 exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfiguredList,
    ::testing::Values(ListCase{"InOrder", {{"id1", kIdA}, {"id2", kIdB}}, {kIdA, kIdB}},
                      ListCase{"FirstMissing", {{"id2", kIdB}}, {}},
                      ListCase{"GapEndsIt", {{"id1", kIdA}, {"id2", ""}, {"id3", kIdB}}, {kIdA}},
                      ListCase{"ValueKeptWhole", {{"id1", " a b "}}, {" a b "}},
                      ListCase{"StopsAfter101", ManyKeys(102),
                               [] {
                                   std::vector<std::string> ids;
                                   for (int i = 1; i <= 101; ++i)
                                       ids.push_back("ID" + std::to_string(i));
                                   return ids;
                               }()}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace qv
