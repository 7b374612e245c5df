#include "emulator/VirtualMouseDescriptor.h"
#include "platform/hid/ReportDescriptor.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// The descriptor kept as a file and the virtual mouse's own must describe the
// same collections, so that the file's tests speak for the virtual mouse.
TEST(VirtualMouseDescriptor, AgreesWithTheKeptFile) {
    const auto file = ParseReportDescriptor(
        test::ReadFileBytes(std::filesystem::path(QUORVANE_TEST_DATA) / "hid/virtual-mouse.bin"));
    const auto own = ParseReportDescriptor(VirtualMouseReportDescriptor());
    ASSERT_TRUE(file);
    ASSERT_TRUE(own);
    ASSERT_EQ(own->Collections.size(), file->Collections.size());
    for (std::size_t i = 0; i < own->Collections.size(); ++i) {
        const TopLevelCollection& a = own->Collections[i];
        const TopLevelCollection& b = file->Collections[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(a.UsagePage, b.UsagePage);
        EXPECT_EQ(a.Usage, b.Usage);
        EXPECT_EQ(a.InputReportByteLength, b.InputReportByteLength);
        EXPECT_EQ(a.OutputReportByteLength, b.OutputReportByteLength);
        EXPECT_EQ(a.FeatureReportByteLength, b.FeatureReportByteLength);
        EXPECT_EQ(a.HasReport, b.HasReport);
        EXPECT_EQ(MaxUsageListLength(a), MaxUsageListLength(b));
    }
    // And the lengths it announces are the ones the parser finds.
    const HidCaps vendor = VirtualCollectionCaps(VirtualCollection::Vendor);
    EXPECT_EQ(own->Collections[1].FeatureReportByteLength, vendor.FeatureReportByteLength);
    const HidCaps mouse = VirtualCollectionCaps(VirtualCollection::Mouse);
    EXPECT_EQ(own->Collections[0].InputReportByteLength, mouse.InputReportByteLength);
}

} // namespace
} // namespace qv
