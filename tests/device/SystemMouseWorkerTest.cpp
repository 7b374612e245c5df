/*
 * Checks the twelve-byte image of the system mouse settings and the handoff of those settings to a
 * worker that applies them. The image holds the record's three fields as 32-bit little-endian
 * integers in record order, and only a slice of exactly twelve bytes reads back. Handing off
 * applies acceleration first, then pointer speed, then wheel lines, and a null target starts
 * nothing.
 */
#include "device/SystemMouseWorker.h"

#include "platform/mouse/RecordingMouseSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace qv {
namespace {

using namespace std::chrono_literals;
using Setting = RecordingMouseSettings::Setting;

TEST(SystemMouseSettingsImage, LittleEndianIntegersInRecordOrder) {
    struct Case {
        TSystemMouseSettings Settings;
        TSystemMouseSettingsImage Image;
    };
    // Extreme values keep their two's-complement bytes: -1 gives four 0xFF bytes and INT_MIN ends
    // in 0x80.
    const Case cases[] = {
        {{10, 3, 0}, {10, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}},
        {{20, 10, 3}, {20, 0, 0, 0, 10, 0, 0, 0, 3, 0, 0, 0}},
        {{-1, 0x01020304, INT_MIN}, {0xFF, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1, 0, 0, 0, 0x80}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemMouseSettingsImage(c.Settings), c.Image);
        EXPECT_EQ(SystemMouseSettingsFromImage(c.Image), c.Settings);
    }
}

// Sizes 11 and 13 both fail, so a trailing extra byte is not ignored.
TEST(SystemMouseSettingsImage, OnlyAWholeRecordIsRead) {
    const std::vector<std::uint8_t> bytes(13, 1);
    for (std::size_t size : {0u, 4u, 11u, 13u})
        EXPECT_FALSE(SystemMouseSettingsFromImage(std::span(bytes).first(size))) << size;
}

TEST(HandSystemMouseSettingsToWorker, AppliesAccelerationThenSpeedThenWheelLines) {
    auto desktop = std::make_shared<RecordingMouseSettings>();
    ASSERT_TRUE(HandSystemMouseSettingsToWorker(desktop, {17, 6, 2}));
    ASSERT_TRUE(desktop->WaitForCalls(3, 5s));
    using Call = RecordingMouseSettings::Call;
    EXPECT_EQ(desktop->Calls(), (std::vector<Call>{{Setting::Acceleration, 2},
                                                   {Setting::PointerSpeed, 17},
                                                   {Setting::WheelScrollLines, 6}}));
}

TEST(HandSystemMouseSettingsToWorker, NoTargetStartsNothing) {
    EXPECT_FALSE(HandSystemMouseSettingsToWorker(nullptr, {}));
}

} // namespace
} // namespace qv
