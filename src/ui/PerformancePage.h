// The rules of the controls for everything in a profile except the button
// functions: the four CPI levels (the DPI page), the desktop's pointer speed,
// acceleration, wheel lines and double-click time and the report rate (the
// MAIN page), the light (the LIGHT page) and the hidden lift-off box.
//
// The class keeps the controls' values as the widgets show them. A user
// event goes to its handler; the reflecting commands set the controls from
// the profile, and, as a widget does, a control whose value changes runs its
// change handler (so a linked CPI level ends with Y on both axes, and a
// report rate that differs is copied into every stored profile).
#pragma once

#include "platform/mouse/SystemMouseSettings.h"
#include "profiles/DMUnit.h"
#include "ui/TrackBar.h"
#include "ui/WindowShared.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace qv {

inline constexpr int kCPIRowCount = 4;
inline constexpr double kCPIMin = 50;
inline constexpr double kCPIMax = 8200;
inline constexpr double kCPIStep = 50;
inline constexpr int kLiftOffMax = 32;

// The styles of a level button: the level on, the level off.
inline constexpr std::string_view kLevelOnStyle = "MYDPIBTNA";
inline constexpr std::string_view kLevelOffStyle = "MYDPIBTN";

enum class TCPIAxis : std::uint8_t { X = 0, Y = 1 };
enum class TPointerTrack : std::uint8_t { PointSpeed, Acceleration, ScrollSpeed, DoubleClick };

struct TCPIRowControls {
    bool LevelPressed = false; // a pressed level button means the level is off
    bool ControlsEnabled = true;
    bool Linked = false; // "Link XY"
    TTrackBar X{kCPIMin, kCPIMax, kCPIStep, kCPIMin};
    TTrackBar Y{kCPIMin, kCPIMax, kCPIStep, kCPIMin};
    int XText = static_cast<int>(kCPIMin);
    int YText = static_cast<int>(kCPIMin);
    std::string_view Style() const { return ControlsEnabled ? kLevelOnStyle : kLevelOffStyle; }
};

struct TPerformanceControls {
    std::array<TCPIRowControls, kCPIRowCount> CPIRows;
    TTrackBar PointSpeed{kPointerSpeedMin, kPointerSpeedMax, 1, 10};
    TTrackBar Acceleration{kAccelerationPresetMin, kAccelerationPresetMax, 1, 0};
    TTrackBar ScrollSpeed{kWheelScrollLinesMin, kWheelScrollLinesMax, 0, 3};
    // Runs in reverse: the further right, the shorter the double-click time.
    TTrackBar DoubleClick{kDoubleClickTimeMin, kDoubleClickTimeMax, 1, kDoubleClickTimeMin};
    int ReportRadio = 1;      // tag 0..3: 125, 250, 500, 1000 Hz; 250 Hz in the design
    int BrightnessRadio = -1; // tag 0..3, -1 none
    int BreathingRadio = -1;
    // The on-screen preview: outline and glow colour (0xRRGGBB), whether the
    // outline is filled (after a swatch), and the custom picker's colour.
    std::uint32_t PreviewColour = 0xFF0000;
    bool PreviewFilled = false;
    std::uint32_t PickerColour = 0xFF0000;
    int LiftOff = 0; // hidden
};

// The double-click time the track's position stands for, and the position
// of a time.
int DoubleClickTimeOf(const TTrackBar& ATrack);
int DoubleClickPositionOf(int ATime);

// The report rate of a radio tag (125, 250, 500, 1000), 0 outside 0..3; and
// the tag of a rate, -1 for any other rate.
int ReportRateOfTag(int ATag);
int ReportRateTag(int ARate);

class TPerformancePage {
public:
    TPerformancePage(TDM& ADM, TMainWindowShared& AShared, TWindowEffects& AEffects);

    const TPerformanceControls& Controls() const { return FControls; }

    // User events.
    void CPILevelClicked(int ALevel);
    void LinkToggled(int ALevel, bool ATicked);
    void CPITrackMoved(int ALevel, TCPIAxis AAxis, double AValue);
    void PointerTrackMoved(TPointerTrack ATrack, double AValue);
    void ReportRatePicked(int ATag);
    void SwatchClicked(int ASwatch); // position in LightSwatches()
    void CustomColourPicked(std::uint32_t ARgb);
    void BrightnessPicked(int ATag);
    void BreathingPicked(int ATag);
    void LiftOffChanged(int AValue);

    // The reflecting commands: the controls from the current profile.
    void SetCPI();
    void SetMouseParam();
    void SetReport();
    void SetLED();

private:
    TMOUSECONFIGINFO& Config();
    void Store();
    void EnableLevel(int ALevel, bool AEnable);
    void SetCPITrack(int ALevel, TCPIAxis AAxis, double AValue);
    void CPITrackChanged(int ALevel, TCPIAxis AAxis);
    void SetPointerTrack(TPointerTrack ATrack, double AValue);
    void PointerTrackChanged(TPointerTrack ATrack);
    void SelectReportRadio(int ATag);
    void ReportRateChanged();
    void SelectBrightness(int ATag);
    void SelectBreathing(int ATag);
    void ShowColour(std::uint32_t ARgb);
    void TakeLightColour(std::uint32_t ARgb);

    TDM& FDM;
    TMainWindowShared& FShared;
    TWindowEffects& FEffects;
    TPerformanceControls FControls;
};

} // namespace qv
