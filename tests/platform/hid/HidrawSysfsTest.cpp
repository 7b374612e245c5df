#include "platform/linux/HidrawSysfs.h"
#include "platform/linux/HidrawErrors.h"
#include "platform/linux/HidrawPlatform.h"

#include "FakeSysfs.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace qv {
namespace {

namespace fs = std::filesystem;

// The usage page and usage of an "HID_DEVICE_UP:FFA0_U:0001" ID.
std::optional<HidUsage> CollectionNamedBy(const std::vector<std::string>& ids) {
    constexpr std::string_view prefix = "HID_DEVICE_UP:";
    for (const std::string& id : ids) {
        // The fixed length accepts only four hex digits, "_U:" and four more; for
        // "HID_DEVICE_UP:FFA0_U:0001" the prefix is 14 long, page "FFA0" starts at 14 and usage
        // "0001" at 21, giving {0xFFA0, 0x0001}. The first matching ID wins.
        if (id.starts_with(prefix) && id.size() == prefix.size() + 11)
            return HidUsage{static_cast<std::uint16_t>(std::stoul(id.substr(14, 4), nullptr, 16)),
                            static_cast<std::uint16_t>(std::stoul(id.substr(21, 4), nullptr, 16))};
    }
    // IDs from a node with no readable descriptor have no usage ID, so its collection stays
    // unknown.
    return std::nullopt;
}

struct NodeCase {
    const char* Name;
    FakeNode Node;
    // Paths relative to the /dev stand-in, with their hardware IDs.
    std::vector<std::pair<std::string, std::vector<std::string>>> Interfaces;
};

// Each parameter names its case through the lambda passed to INSTANTIATE_TEST_SUITE_P.
class HidrawNodes : public ::testing::TestWithParam<NodeCase> {};

TEST_P(HidrawNodes, BecomeOneInterfacePerCollectionWithWindowsHardwareIds) {
    const NodeCase& c = GetParam();
    test::TempDir dev;
    test::TempDir sys;
    AddNode(sys.path(), c.Node);
    HidrawPlatform platform(dev.path(), sys.path());
    const auto interfaces = platform.EnumerateInterfaces();
    ASSERT_TRUE(interfaces);
    // The count must match exactly, so a broken node that yields no interface is checked by an
    // empty list.
    ASSERT_EQ(interfaces->size(), c.Interfaces.size());
    for (std::size_t i = 0; i < c.Interfaces.size(); ++i) {
        // A node with several collections gets one path per collection with a two-digit "#colNN"
        // suffix, and a node with one collection keeps its plain name.
        EXPECT_EQ((*interfaces)[i].Path, (dev.path() / c.Interfaces[i].first).string());
        EXPECT_EQ((*interfaces)[i].HardwareIds, c.Interfaces[i].second);
        // The collection is known, without opening the node, exactly when the
        // descriptor gave the IDs that name it.
        EXPECT_EQ((*interfaces)[i].Collection, CollectionNamedBy(c.Interfaces[i].second));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, HidrawNodes,
    ::testing::Values(
        NodeCase{
            "CompositeWithTwoCollections",
            {"hidraw3", "0003:00003F0E:00000A51", "0102", " 2", "00", "virtual-mouse.bin"},
            {{"hidraw3#col01",
              {"HID\\VID_3F0E&PID_0A51&REV_0102&MI_00&Col01", "HID\\VID_3F0E&PID_0A51&MI_00&Col01",
               "HID\\VID_3F0E&UP:0001_U:0002", "HID_DEVICE_UP:0001_U:0002", "HID_DEVICE"}},
             {"hidraw3#col02",
              {"HID\\VID_3F0E&PID_0A51&REV_0102&MI_00&Col02", "HID\\VID_3F0E&PID_0A51&MI_00&Col02",
               "HID\\VID_3F0E&UP:FFA0_U:0001", "HID_DEVICE_UP:FFA0_U:0001", "HID_DEVICE"}}}},
        NodeCase{"SingleInterfaceMouse",
                 {"hidraw0", "0003:0000046d:0000c077", "7200", " 1", "00", "plain-mouse.bin"},
                 {{"hidraw0",
                   {"HID\\VID_046D&PID_C077&REV_7200", "HID\\VID_046D&PID_C077",
                    "HID\\VID_046D&UP:0001_U:0002", "HID_DEVICE_UP:0001_U:0002", "HID_DEVICE"}}}},
        NodeCase{
            "CompositeKeyboardThirdCollection",
            {"hidraw5", "0003:000004D9:00001702", "0100", " 2", "01", "composite-keyboard.bin"},
            {{"hidraw5#col01",
              {"HID\\VID_04D9&PID_1702&REV_0100&MI_01&Col01", "HID\\VID_04D9&PID_1702&MI_01&Col01",
               "HID\\VID_04D9&UP:0001_U:0006", "HID_DEVICE_UP:0001_U:0006", "HID_DEVICE"}},
             {"hidraw5#col02",
              {"HID\\VID_04D9&PID_1702&REV_0100&MI_01&Col02", "HID\\VID_04D9&PID_1702&MI_01&Col02",
               "HID\\VID_04D9&UP:000C_U:0001", "HID_DEVICE_UP:000C_U:0001", "HID_DEVICE"}},
             {"hidraw5#col03",
              {"HID\\VID_04D9&PID_1702&REV_0100&MI_01&Col03", "HID\\VID_04D9&PID_1702&MI_01&Col03",
               "HID\\VID_04D9&UP:0001_U:0080", "HID_DEVICE_UP:0001_U:0080", "HID_DEVICE"}}}},
        // Not on USB: no revision and no interface number to tell.
        NodeCase{"Bluetooth",
                 {"hidraw1", "0005:0000046D:0000B01A", "7200", " 3", "02", "plain-mouse.bin"},
                 {{"hidraw1",
                   {"HID\\VID_046D&PID_B01A", "HID\\VID_046D&UP:0001_U:0002",
                    "HID_DEVICE_UP:0001_U:0002", "HID_DEVICE"}}}},
        // An unreadable descriptor still lists the node, with the IDs it can give.
        NodeCase{"NoDescriptor",
                 {"hidraw2", "0003:00001234:00005678", "0001", " 1", "00", std::nullopt},
                 {{"hidraw2",
                   {"HID\\VID_1234&PID_5678&REV_0001", "HID\\VID_1234&PID_5678", "HID_DEVICE"}}}},
        NodeCase{
            "BrokenUevent", {"hidraw4", "garbage", "0001", " 1", "00", "plain-mouse.bin"}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(HidrawPlatform, ListsNodesInNumberOrderWithoutOpeningThem) {
    test::TempDir dev;
    test::TempDir sys;
    // Added out of order so that directory order cannot produce the result; hidraw10 must come
    // after hidraw2, so nodes sort by number, not by text.
    for (const char* name : {"hidraw10", "hidraw2", "hidraw1"})
        AddNode(sys.path(),
                {name, "0003:00000001:00000002", "0001", " 1", "00", "plain-mouse.bin"});
    HidrawPlatform platform(dev.path(), sys.path());
    const auto interfaces = platform.EnumerateInterfaces();
    ASSERT_TRUE(interfaces);
    std::vector<std::string> paths;
    for (const HidInterfaceInfo& info : *interfaces)
        paths.push_back(fs::path(info.Path).filename().string());
    EXPECT_EQ(paths, (std::vector<std::string>{"hidraw1", "hidraw2", "hidraw10"}));
}

TEST(HidrawPlatform, AnEmptySysfsListsNothing) {
    test::TempDir dev;
    test::TempDir sys;
    HidrawPlatform platform(dev.path(), sys.path());
    const auto interfaces = platform.EnumerateInterfaces();
    // A sysfs without a class/hidraw folder still enumerates successfully, giving an empty list
    // rather than a failure.
    ASSERT_TRUE(interfaces);
    EXPECT_TRUE(interfaces->empty());
}

TEST(HidrawPlatform, OpenSaysWhyItFailed) {
    test::TempDir dev;
    test::TempDir sys;
    // A plain file stands in for the node so that open succeeds but the hidraw requests on it
    // fail.
    test::WriteFileText(dev / "hidraw7", "not a device node");
    HidrawPlatform platform(dev.path(), sys.path());
    struct Case {
        std::string Path;
        HidOpenError Expected;
    };
    // Collection 0 and a non-hex suffix are NotFound like a missing node, so bad paths are
    // rejected before any open.
    const Case cases[] = {
        {(dev / "hidraw9").string(), HidOpenError::NotFound},
        {(dev / "hidraw9#col02").string(), HidOpenError::NotFound},
        {(dev / "hidraw7#col00").string(), HidOpenError::NotFound},
        {(dev / "hidraw7#colzz").string(), HidOpenError::NotFound},
        {"", HidOpenError::NotFound},
        // Opens, but the hidraw ioctls refuse a plain file.
        {(dev / "hidraw7").string(), HidOpenError::Other},
    };
    for (const Case& c : cases) {
        // Preset to None so each case proves Open writes the error.
        HidOpenError error = HidOpenError::None;
        EXPECT_EQ(platform.Open(c.Path, error), nullptr) << c.Path;
        EXPECT_EQ(error, c.Expected) << c.Path;
    }
}

TEST(HidrawInterfacePath, SplitsNodeAndCollection) {
    struct Case {
        std::string Path;
        std::optional<std::string> Node;
        std::size_t Collection;
    };
    // The suffix must be "#col" and exactly two hex digits, with upper case accepted ("0A" is 10);
    // a path with no suffix is collection 1, and an empty node part is rejected.
    const Case cases[] = {
        {"/dev/hidraw3", "/dev/hidraw3", 1},        {"/dev/hidraw3#col02", "/dev/hidraw3", 2},
        {"/dev/hidraw3#col0A", "/dev/hidraw3", 10}, {"/dev/hidraw3#col2", std::nullopt, 0},
        {"/dev/hidraw3#col002", std::nullopt, 0},   {"#col01", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseInterfacePath(c.Path);
        ASSERT_EQ(parsed.has_value(), c.Node.has_value()) << c.Path;
        if (parsed) {
            EXPECT_EQ(parsed->NodePath, *c.Node);
            EXPECT_EQ(parsed->CollectionNumber, c.Collection);
        }
    }
}

TEST(HidrawErrors, MapErrnoOntoOutcomeCodes) {
    struct Case {
        int Errno;
        std::uint32_t Transfer;
        std::uint32_t Read;
        HidOpenError Open;
    };
    // EIO is a general failure for transfers but a disconnection for reads, and ENOENT fails an
    // open as NotFound yet a transfer only as a general failure.
    const Case cases[] = {
        {EACCES, hid_error::kAccessDenied, hid_error::kAccessDenied,
         HidOpenError::PermissionDenied},
        {EPERM, hid_error::kAccessDenied, hid_error::kAccessDenied, HidOpenError::PermissionDenied},
        {ENODEV, hid_error::kDeviceNotConnected, hid_error::kDeviceNotConnected,
         HidOpenError::NotFound},
        {ENXIO, hid_error::kDeviceNotConnected, hid_error::kDeviceNotConnected,
         HidOpenError::NotFound},
        {EPIPE, hid_error::kDeviceNotConnected, hid_error::kDeviceNotConnected,
         HidOpenError::Other},
        {ENOENT, hid_error::kGeneralFailure, hid_error::kGeneralFailure, HidOpenError::NotFound},
        {EIO, hid_error::kGeneralFailure, hid_error::kDeviceNotConnected, HidOpenError::Other},
        {EBADF, hid_error::kInvalidHandle, hid_error::kInvalidHandle, HidOpenError::Other},
        {EINVAL, hid_error::kInvalidParameter, hid_error::kInvalidParameter, HidOpenError::Other},
        {EBUSY, hid_error::kGeneralFailure, hid_error::kGeneralFailure, HidOpenError::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HidErrorFromErrno(c.Errno), c.Transfer) << c.Errno;
        EXPECT_EQ(HidReadErrorFromErrno(c.Errno), c.Read) << c.Errno;
        EXPECT_EQ(OpenErrorFromErrno(c.Errno), c.Open) << c.Errno;
    }
}

TEST(HidrawErrors, PermissionMessageNamesTheNodeAndTheRule) {
    // The message names the node without its "#col02" suffix, since permissions belong to the
    // node.
    EXPECT_EQ(DescribeHidOpenFailure("/dev/hidraw3#col02", HidOpenError::PermissionDenied),
              "permission denied on /dev/hidraw3: install the udev rule "
              "/etc/udev/rules.d/70-quorvane.rules");
    // No error gives an empty message.
    EXPECT_EQ(DescribeHidOpenFailure("/dev/hidraw3", HidOpenError::None), "");
}

} // namespace
} // namespace qv
