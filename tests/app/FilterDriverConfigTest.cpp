/*
 * Checks the reading of filter driver settings from config.ini, either from a path or from an
 * already parsed IniFile. The DEVICE section overrides default driver names and flags one key at a
 * time, and the devicelist and usbdevicelist sections give ID lists read key by key from id1
 * upward. A file that cannot be read gives exactly the default-constructed settings.
 */
#include "app/FilterDriverConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

using Ids = std::vector<std::string>;

// All six default names share one value and the three flags are 0.
TEST(FilterDriverConfig, MissingFileGivesDefaultsAndEmptyLists) {
    const TFilterDriverSettings settings =
        ReadFilterDriverSettings(std::filesystem::path("/nonexistent/config.ini"));
    EXPECT_EQ(settings, TFilterDriverSettings{});
    const TDriverInfo& info = settings.DriverInfo;
    EXPECT_EQ(info.InfFileName, "usbxflt00001.inf");
    EXPECT_EQ(info.FileName, "usbxflt00001.sys");
    EXPECT_EQ(info.ServiceName, "usbxflt00001");
    EXPECT_EQ(info.ServiceNamex86, "usbxflt00001");
    EXPECT_EQ(info.ServiceNamex64, "usbxflt00001");
    EXPECT_EQ(info.DeviceName, "usbxflt00001");
    EXPECT_EQ(info.WHQL, 0);
    EXPECT_EQ(info.X32WHQL, 0);
    EXPECT_EQ(info.UpperFilter, 0);
}

// Lists are read by key number from id1 and stop at the first missing or empty key; the order of
// lines in the file does not matter, values are trimmed, and section and key names ignore case.
TEST(FilterDriverConfig, ListsStopAtTheFirstMissingOrEmptyKey) {
    struct Case {
        const char* Name;
        const char* Text;
        Ids DeviceList;
        Ids UsbDeviceList;
    };
    const Case cases[] = {
        {"keys 1 and 3 without 2", "[devicelist]\nid1=A\nid3=C\n", {"A"}, {}},
        {"no key 1", "[devicelist]\nid2=B\n[usbdevicelist]\nid2=B\n", {}, {}},
        {"an empty key stops", "[usbdevicelist]\nid1=A\nid2=\nid3=C\n", {}, {"A"}},
        {"keys out of order", "[usbdevicelist]\nid2=B\nid1=A\n", {}, {"A", "B"}},
        {"values kept whole", "[devicelist]\nid1= HID\\VID_3F0E&PID_0A51&Col01 \n",
         {"HID\\VID_3F0E&PID_0A51&Col01"}, {}},
        {"section names without case", "[DeviceList]\nID1=x\n[USBDEVICELIST]\nid1=y\n", {"x"},
         {"y"}},
    };
    for (const Case& c : cases) {
        const TFilterDriverSettings settings = ReadFilterDriverSettings(IniFile::Parse(c.Text));
        EXPECT_EQ(settings.HidDeviceList, c.DeviceList) << c.Name;
        EXPECT_EQ(settings.UsbDeviceList, c.UsbDeviceList) << c.Name;
    }
}

// Keys id1 to id105 are all present, yet the list takes only 101 entries.
TEST(FilterDriverConfig, ListsEndAtId101) {
    std::string text = "[devicelist]\n";
    for (int i = 1; i <= 105; ++i)
        text += "id" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
    const Ids list = ReadFilterDriverSettings(IniFile::Parse(text)).HidDeviceList;
    ASSERT_EQ(list.size(), 101u);
    EXPECT_EQ(list.back(), "v101");
}

TEST(FilterDriverConfig, DeviceSectionOverridesTheDefaults) {
    const TFilterDriverSettings settings = ReadFilterDriverSettings(IniFile::Parse(
        "[DEVICE]\nInfFileName=pkg.inf\nFileName=pkg.sys\nServiceName=pkgsvc\n"
        "ServiceNamex86=svc86\nServiceNamex64=svc64\nDeviceName=pkgctl\nWHQL=1\n"
        "X32WHQL=2abc\nUpperFilter=1\n"));
    // "2abc" reads as 2: leading digits are kept and the rest ignored.
    const TDriverInfo expected{"pkg.inf", "pkg.sys", "pkgsvc", "svc86", "svc64", "pkgctl", 1, 2, 1};
    EXPECT_EQ(settings.DriverInfo, expected);
}

// A present but empty name reads as "", not the default; empty and non-numeric flags read 0;
// absent keys keep their defaults.
TEST(FilterDriverConfig, PresentButEmptyValuesReadEmpty) {
    const TDriverInfo info = ReadFilterDriverSettings(
        IniFile::Parse("[DEVICE]\nDeviceName=\nWHQL=\nUpperFilter=x\n")).DriverInfo;
    EXPECT_EQ(info.DeviceName, "");
    EXPECT_EQ(info.WHQL, 0);
    EXPECT_EQ(info.UpperFilter, 0);
    EXPECT_EQ(info.ServiceName, "usbxflt00001");
}

// The shipped data file must match the built-in defaults exactly, so any change to either shows
// here.
TEST(FilterDriverConfig, TheShippedFileKeepsTheDefaults) {
    const TFilterDriverSettings settings =
        ReadFilterDriverSettings(std::filesystem::path(QUORVANE_SOURCE_DIR) / "data/config.ini");
    EXPECT_EQ(settings, TFilterDriverSettings{});
}

} // namespace
} // namespace qv
