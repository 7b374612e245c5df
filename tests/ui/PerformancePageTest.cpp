// The CPI levels, pointer tracks, report rate, light and lift-off controls.
#include "WindowTestKit.h"
#include "ui/LightSwatches.h"

#include <gtest/gtest.h>

#include <set>

namespace qv {
namespace {

using test::WindowFixture;

// Runs the main window's rules over the shared fixture. SetUp initialises the window before each
// test, so the page exists and shows the profile.
class PerformancePageTest : public ::testing::Test, protected WindowFixture {
protected:
    void SetUp() override { rules.InitialiseWindow(); }
    TPerformancePage& Page() { return rules.Performance(); }
    const TCPIRowControls& Row(int level) { return Page().Controls().CPIRows[level]; }

    // Levels as (enabled, X, Y, linked), shown on the page as at start.
    void SetLevels(std::array<int, 4> enabled, bool linked = false) {
        // Level i gets X and Y of 400 × (i + 1), which gives 400, 800, 1200 and 1600. The linked
        // flag goes into UseDiffentXY, where 1 makes the axes move together in the tests below.
        // ReflectProfile then shows all of it on the page.
        for (int i = 0; i < 4; ++i) {
            Config().CPIState[i] = {static_cast<std::uint16_t>(400 * (i + 1)),
                                    static_cast<std::uint16_t>(400 * (i + 1)),
                                    static_cast<std::uint16_t>(enabled[i])};
            Config().UseDiffentXY[i] = linked ? 1 : 0;
        }
        rules.ReflectProfile();
    }
};

TEST_F(PerformancePageTest, TurningLevelsOffAndOn) {
    SetLevels({1, 0, 1, 0});
    Config().CurrentCPIIndex = 0;

    // Levels 0 and 2 start on, with 0 current. Turning 0 off leaves its button pressed in the off
    // style and moves current to 2, the next level that is on. Clicking 2, now the only one on, is
    // refused: it stays enabled and its button springs back. Turning 1 and then 0 on makes the
    // first enabled level, 0, current.
    Page().CPILevelClicked(0); // off: level 2 is still on and becomes current
    EXPECT_EQ(Config().CPIState[0].Enabled, 0);
    EXPECT_EQ(Config().CurrentCPIIndex, 2);
    EXPECT_TRUE(Row(0).LevelPressed);
    EXPECT_EQ(Row(0).Style(), kLevelOffStyle);

    Page().CPILevelClicked(2); // the last level that is on springs back
    EXPECT_EQ(Config().CPIState[2].Enabled, 1);
    EXPECT_FALSE(Row(2).LevelPressed);
    EXPECT_EQ(Row(2).Style(), kLevelOnStyle);
    EXPECT_EQ(Config().CurrentCPIIndex, 2);

    Page().CPILevelClicked(1); // on: the first level that is on is current
    Page().CPILevelClicked(0);
    EXPECT_EQ(Config().CurrentCPIIndex, 0);
    EXPECT_EQ(Config().CPILevel, 4);
    EXPECT_TRUE(rules.Shared().SettingsChanged);
}

TEST_F(PerformancePageTest, LinkedAndUnlinkedTracks) {
    SetLevels({1, 1, 1, 1});
    // With UseDiffentXY at 0, moving X leaves Y at its start value of 400, and both texts follow
    // the stored numbers.
    Page().CPITrackMoved(0, TCPIAxis::X, 1600); // unlinked: only X
    EXPECT_EQ(Config().CPIState[0].CPIX, 1600);
    EXPECT_EQ(Config().CPIState[0].CPIY, 400);
    EXPECT_EQ(Row(0).XText, 1600);
    EXPECT_EQ(Row(0).YText, 400);

    // Ticking link on level 1 keeps Y at 800 until a track moves. Then the X move to 1600 is
    // copied to Y, to its track position and to its text.
    Page().LinkToggled(1, true); // ticking does not equalise yet
    EXPECT_EQ(Config().UseDiffentXY[1], 1);
    EXPECT_EQ(Config().CPIState[1].CPIY, 800);
    Page().CPITrackMoved(1, TCPIAxis::X, 1600);
    EXPECT_EQ(Config().CPIState[1].CPIX, 1600);
    EXPECT_EQ(Config().CPIState[1].CPIY, 1600);
    EXPECT_EQ(Row(1).Y.Position(), 1600);
    EXPECT_EQ(Row(1).YText, 1600);
}

TEST_F(PerformancePageTest, TracksSnapToFiftyWithinTheirRange) {
    SetLevels({1, 1, 1, 1});
    const struct {
        double moved;
        int stored;
    } cases[] = {{1234, 1250}, {20, 50}, {9000, 8200}, {8176, 8200}, {74, 50}};
    for (const auto& c : cases) {
        Page().CPITrackMoved(3, TCPIAxis::Y, c.moved);
        EXPECT_EQ(Config().CPIState[3].CPIY, c.stored) << c.moved;
    }
}

TEST_F(PerformancePageTest, ReflectingALinkedLevelEndsWithYOnBothAxes) {
    // A linked level read with X 800 and Y 1600 ends with Y's value, 1600, stored and shown on
    // both axes.
    Config().CPIState[0] = {800, 1600, 1};
    Config().UseDiffentXY[0] = 1;
    rules.ReflectProfile();
    EXPECT_EQ(Config().CPIState[0].CPIX, 1600);
    EXPECT_EQ(Config().CPIState[0].CPIY, 1600);
    EXPECT_EQ(Row(0).XText, 1600);
}

TEST_F(PerformancePageTest, DoubleClickTrackRunsInReverseAndActsAtOnce) {
    const struct {
        int position;
        int stored;
    } cases[] = {{200, 900}, {900, 200}, {650, 450}};
    for (const auto& c : cases) {
        effects.DoubleClickTimes.clear();
        // Moving one step away first makes the checked move a real change, whatever position the
        // previous case left.
        Page().PointerTrackMoved(TPointerTrack::DoubleClick, c.position + 1); // move away first
        Page().PointerTrackMoved(TPointerTrack::DoubleClick, c.position);
        EXPECT_EQ(Config().DoubleClickSpeed, c.stored) << c.position;
        ASSERT_FALSE(effects.DoubleClickTimes.empty());
        EXPECT_EQ(effects.DoubleClickTimes.back(), c.stored);
    }
}

// Each pointer track writes both the profile field and the matching desktop setting in
// Apply.SystemMouseSettings.
TEST_F(PerformancePageTest, PointerTracksFeedTheDesktopSettings) {
    Page().PointerTrackMoved(TPointerTrack::PointSpeed, 17);
    Page().PointerTrackMoved(TPointerTrack::Acceleration, 3);
    Page().PointerTrackMoved(TPointerTrack::ScrollSpeed, 8);
    EXPECT_EQ(Config().PointerSpeed, 17);
    EXPECT_EQ(Config().PointerAcceleration, 3);
    EXPECT_EQ(Config().VWheelSpeed, 8);
    const TSystemMouseSettings& system = rules.Shared().Apply.SystemMouseSettings;
    EXPECT_EQ(system.PointerSpeed, 17);
    EXPECT_EQ(system.AccelerationLevel, 3);
    EXPECT_EQ(system.WheelScrollLines, 8);
}

TEST_F(PerformancePageTest, AReportRateGoesIntoAllFiveProfiles) {
    // Radio 3 stores a report rate of 1000 in every stored profile and flags the change for Apply.
    Page().ReportRatePicked(3);
    EXPECT_TRUE(rules.Shared().Apply.ReportRateChanged);
    for (int profile = 0; profile < kStoredProfileCount; ++profile)
        EXPECT_EQ(Stored(profile)->ConfigInfo.ReportRate, 1000) << profile;

    // Picking the radio that is already selected does nothing.
    rules.Shared().Apply.ReportRateChanged = false;
    Page().ReportRatePicked(3);
    EXPECT_FALSE(rules.Shared().Apply.ReportRateChanged);
}

TEST_F(PerformancePageTest, ASwatchPreviewsTheInvertedColourOnTheMouse) {
    rules.Shared().LightSettingsCopy.BRIGHT_LEVEL = 2;
    Config().LEDConfig.BREATH_SECOND = 9;
    // Swatch 1 shows as 0xFE0000 on the page, but the preview block's first three values are 0xFF
    // minus each channel: red 0xFE gives 0x01, and green and blue 0x00 give 0xFF. Brightness and
    // breathing speed come from LightSettingsCopy, and the pick zeroes BREATH_SECOND.
    Page().SwatchClicked(1); // Rectangle37, #FFFE0000
    ASSERT_EQ(effects.Previews.size(), 1u);
    EXPECT_EQ(EncodeLightBlock(effects.Previews[0]),
              (TLightBlock{0x01, 0xFF, 0xFF, 2, rules.Shared().LightSettingsCopy.BREATH_SPEED, 0}));
    EXPECT_EQ(Config().LEDConfig.R, 0xFE);
    EXPECT_EQ(Config().LEDConfig.BREATH_SECOND, 0);
    EXPECT_EQ(Page().Controls().PreviewColour, 0xFE0000u);
    EXPECT_TRUE(Page().Controls().PreviewFilled);
}

TEST_F(PerformancePageTest, BrightnessAndBreathingWaitForApply) {
    Config().LEDConfig.BREATH_SECOND = 9;
    // Adding 1 modulo 4 picks a radio other than the current one among the four, so the pick is a
    // change.
    const int other = (Page().Controls().BrightnessRadio + 1) % 4;
    Page().BrightnessPicked(other);
    Page().BreathingPicked((Page().Controls().BreathingRadio + 1) % 4);
    EXPECT_TRUE(effects.Previews.empty());
    EXPECT_EQ(Config().LEDConfig.BRIGHT_LEVEL, other);
    EXPECT_EQ(Config().LEDConfig.BREATH_SECOND, 0);
    EXPECT_TRUE(rules.Shared().SettingsChanged);
}

TEST_F(PerformancePageTest, LiftOffGoesToTheMouseWithoutAnEdit) {
    // A slider value of 40 reaches the mouse and the profile as 32. SettingsChanged stays false
    // because the value is sent at once.
    Page().LiftOffChanged(40);
    EXPECT_EQ(effects.Lifts, (std::vector<std::uint8_t>{32}));
    EXPECT_EQ(Config().Sensorlift.SensorLift, 32);
    EXPECT_FALSE(rules.Shared().SettingsChanged);
}

// Rows must never go down and must stay below 5. Each name from Rectangle10 to Rectangle42 must
// appear exactly once: 33 names, matching 7 + 7 + 7 + 7 + 5.
TEST(LightSwatchTable, EverySwatchOnceInRowsOfSevenAndFive) {
    // Rectangle10 to Rectangle42, each exactly once, five rows of 7, 7, 7, 7 and 5.
    std::multiset<std::string_view> names;
    std::array<int, 5> perRow{};
    int lastRow = 0;
    for (const TLightSwatch& swatch : LightSwatches()) {
        names.insert(swatch.Name);
        ASSERT_GE(swatch.Row, lastRow) << swatch.Name;
        ASSERT_LT(swatch.Row, 5);
        lastRow = swatch.Row;
        ++perRow[static_cast<std::size_t>(swatch.Row)];
    }
    for (int n = 10; n <= 42; ++n)
        EXPECT_EQ(names.count("Rectangle" + std::to_string(n)), 1u) << n;
    EXPECT_EQ(perRow, (std::array<int, 5>{7, 7, 7, 7, 5}));
    EXPECT_EQ(LightSwatches()[0].Colour, 0xFFB90001u);
    // The last entry is Rectangle14, so the table is not in name order.
    EXPECT_EQ(LightSwatches()[kLightSwatchCount - 1].Name, "Rectangle14");
}

} // namespace
} // namespace qv
