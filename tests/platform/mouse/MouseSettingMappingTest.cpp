/*
 * Tests the pure mappings behind the desktop backends and how backends are combined. It covers
 * each setting's clamp range, the GNOME speed scale and each acceleration preset's window, GNOME
 * and X11 forms. It also covers the desktop choice from a desktop name list, session type and
 * display, and the ranking that merges results. RecordingMouseSettings records every call and
 * answers one fixed result. This lets the last two tests check that DesktopMouseSettings forwards
 * each value to every backend and that ApplySystemMouseSettings calls setters in a fixed order.
 */
#include "platform/mouse/MouseSettingMapping.h"
#include "platform/mouse/DesktopMouseSettings.h"
#include "platform/mouse/RecordingMouseSettings.h"

#include <gtest/gtest.h>

#include <climits>

namespace qv {
namespace {

using Result = MouseSettingResult;
using Setting = RecordingMouseSettings::Setting;
using Call = RecordingMouseSettings::Call;

// Each clamp is probed at INT_MIN and INT_MAX, at one past each end, at both ends and at 65535. So
// no clamp may overflow or let an extreme value through.
TEST(MouseSettingClamp, EveryValueIsKeptInItsRange) {
    struct Case {
        int (*Clamp)(int);
        int Min, Max;
    };
    const Case cases[] = {
        {ClampPointerSpeed, 1, 20},
        {ClampAccelerationPreset, 0, 3},
        {ClampWheelScrollLines, 1, 10},
        {ClampDoubleClickTime, 200, 900},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Clamp(INT_MIN), c.Min);
        EXPECT_EQ(c.Clamp(c.Min - 1), c.Min);
        EXPECT_EQ(c.Clamp(c.Min), c.Min);
        EXPECT_EQ(c.Clamp(c.Max), c.Max);
        EXPECT_EQ(c.Clamp(c.Max + 1), c.Max);
        EXPECT_EQ(c.Clamp(65535), c.Max) << "a stored word beyond the range";
        EXPECT_EQ(c.Clamp(INT_MAX), c.Max);
    }
}

// After clamping to 1..20, the expected values follow (speed - 10) / 9 below the midpoint and
// (speed - 10) / 10 above it. So 4 gives -6/9 = -2/3 and 11 gives 0.1, while 0 and -50 act as 1
// and give -1.
TEST(GnomePointerSpeed, MiddleIsTheDefaultAndEndsReachTheLimits) {
    const std::pair<int, double> cases[] = {
        {1, -1.0}, {4, -2.0 / 3}, {9, -1.0 / 9}, {10, 0.0}, {11, 0.1},    {15, 0.5},
        {20, 1.0}, {0, -1.0},     {-50, -1.0},   {21, 1.0}, {65535, 1.0},
    };
    for (const auto& [speed, gnome] : cases)
        EXPECT_DOUBLE_EQ(GnomePointerSpeed(speed), gnome) << "speed " << speed;
}

TEST(AccelerationPresets, WindowPresetsAndTheirDesktopForms) {
    struct Case {
        int Preset;
        TAccelerationPreset Window;
        const char* Gnome;
        TX11PointerControl X11;
    };
    // Out-of-range presets are clamped first, so -1 gets preset 0's forms and 4 gets preset 3's;
    // only preset 0 is flat for GNOME.
    const Case cases[] = {
        {0, {0, 0, 0}, "flat", {1, 1, 0}},     {1, {7, 0, 1}, "adaptive", {2, 1, 7}},
        {2, {4, 6, 2}, "adaptive", {4, 1, 6}}, {3, {4, 0, 1}, "adaptive", {2, 1, 4}},
        {-1, {0, 0, 0}, "flat", {1, 1, 0}},    {4, {4, 0, 1}, "adaptive", {2, 1, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AccelerationPresetOf(c.Preset), c.Window) << "preset " << c.Preset;
        EXPECT_STREQ(GnomeAccelProfile(c.Preset), c.Gnome) << "preset " << c.Preset;
        EXPECT_EQ(X11PointerControlOf(c.Preset), c.X11) << "preset " << c.Preset;
    }
}

TEST(ChooseDesktops, ByCurrentDesktopSessionAndDisplay) {
    struct Case {
        const char* Desktop;
        const char* Session;
        bool Display;
        TDesktopChoice Expected; // Gnome, Kde, X11
    };
    // Names match as whole colon-separated entries in any letter case. So "kde" selects KDE,
    // "::KDE:" finds KDE among empty entries, and "GNOMEISH:KDEX" matches nothing. X11 is chosen
    // only with a display and a session other than wayland, and never alongside GNOME.
    const Case cases[] = {
        {"GNOME", "wayland", true, {true, false, false}},
        {"ubuntu:GNOME", "x11", true, {true, false, false}},
        {"GNOME-Classic:GNOME", "x11", true, {true, false, false}},
        {"gnome-flashback", "x11", false, {true, false, false}},
        {"Unity", "x11", true, {true, false, false}},
        {"KDE", "wayland", true, {false, true, false}},
        {"KDE", "x11", true, {false, true, true}},
        {"kde", "", true, {false, true, true}},
        {"XFCE", "x11", true, {false, false, true}},
        {"", "", true, {false, false, true}},
        {"", "", false, {false, false, false}},
        {"sway", "wayland", true, {false, false, false}},
        {"GNOMEISH:KDEX", "x11", false, {false, false, false}},
        {"::KDE:", "tty", false, {false, true, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseDesktops(c.Desktop, c.Session, c.Display), c.Expected)
            << c.Desktop << " / " << c.Session << " / " << c.Display;
}

// Failed outranks Applied, which outranks Unsupported. Each pair is checked in both orders, so the
// result must not depend on argument order.
TEST(CombineMouseSettingResults, FailureOutranksSuccessWhichOutranksAbsence) {
    const std::tuple<Result, Result, Result> cases[] = {
        {Result::Unsupported, Result::Unsupported, Result::Unsupported},
        {Result::Unsupported, Result::Applied, Result::Applied},
        {Result::Applied, Result::Applied, Result::Applied},
        {Result::Applied, Result::Failed, Result::Failed},
        {Result::Unsupported, Result::Failed, Result::Failed},
    };
    for (const auto& [a, b, combined] : cases) {
        EXPECT_EQ(CombineMouseSettingResults(a, b), combined);
        EXPECT_EQ(CombineMouseSettingResults(b, a), combined);
    }
}

// The raw pointers stay valid after the vector takes ownership because both owns the recorders
// until the test ends. One Applied and one Unsupported combine to Applied.
TEST(DesktopMouseSettings, EveryDesktopGetsEveryValue) {
    auto* first = new RecordingMouseSettings(Result::Applied);
    auto* second = new RecordingMouseSettings(Result::Unsupported);
    std::vector<std::unique_ptr<SystemMouseSettings>> desktops;
    desktops.emplace_back(first);
    desktops.emplace_back(second);
    DesktopMouseSettings both(std::move(desktops));

    EXPECT_EQ(both.SetPointerSpeed(12), Result::Applied);
    EXPECT_EQ(both.SetAcceleration(1), Result::Applied);
    EXPECT_EQ(both.SetWheelScrollLines(5), Result::Applied);
    EXPECT_EQ(both.SetDoubleClickTime(450), Result::Applied);
    const std::vector<Call> expected{{Setting::PointerSpeed, 12},
                                     {Setting::Acceleration, 1},
                                     {Setting::WheelScrollLines, 5},
                                     {Setting::DoubleClickTime, 450}};
    EXPECT_EQ(first->Calls(), expected);
    EXPECT_EQ(second->Calls(), expected);

    // With no backends at all, every setter reports Unsupported.
    DesktopMouseSettings none({});
    EXPECT_EQ(none.SetPointerSpeed(12), Result::Unsupported);
}

TEST(ApplySystemMouseSettings, AccelerationThenSpeedThenWheelLinesWithTheWorstResult) {
    for (const Result answer : {Result::Applied, Result::Unsupported, Result::Failed}) {
        RecordingMouseSettings desktop(answer);
        // The calls show that {7, 4, 3} hold speed, wheel lines and acceleration, yet acceleration
        // is set first and double-click time never. When every call answers the same result, that
        // result is returned.
        EXPECT_EQ(ApplySystemMouseSettings(desktop, {7, 4, 3}), answer);
        EXPECT_EQ(desktop.Calls(), (std::vector<Call>{{Setting::Acceleration, 3},
                                                      {Setting::PointerSpeed, 7},
                                                      {Setting::WheelScrollLines, 4}}));
    }
    // Value-initialized settings applied to NullMouseSettings still come out Unsupported.
    NullMouseSettings nothing;
    EXPECT_EQ(ApplySystemMouseSettings(nothing, {}), Result::Unsupported);
    EXPECT_EQ(nothing.SetDoubleClickTime(500), Result::Unsupported);
}

} // namespace
} // namespace qv
