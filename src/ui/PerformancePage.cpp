/*
 * Keeps the performance page's controls and the current profile's mouse settings in step: CPI
 * levels, pointer, wheel and double-click tracks, report rate, light colour, brightness, breathing
 * and lift-off. User events change a control and write the matching field of the working profile,
 * and Store then saves it back and marks the settings changed. The Set methods load a profile into
 * the controls through the same setters, so loading also stores whenever a control's value
 * actually changes. Some settings also go at once to the system settings held for Apply or to the
 * window's effects.
 */
#include "ui/PerformancePage.h"

#include "ui/LightSwatches.h"

#include <algorithm>
#include <memory>

namespace qv {
namespace {

// Tag n of the report radios stands for the n-th rate: tag 2 gives 500. A rate that is not in the
// list has no tag.
constexpr std::array<int, 4> kReportRates{125, 250, 500, 1000};

// The row count bounds both the rows and the CPIState indices used here.
bool InRow(int ALevel) {
    return ALevel >= 0 && ALevel < kCPIRowCount;
}
bool InTags(int ATag) {
    return ATag >= 0 && ATag < 4;
}

// Packs the light as 0xRRGGBB with no alpha, the form that the preview and the picker hold.
std::uint32_t RgbOf(const TLEDCONFIG& ALight) {
    return (std::uint32_t{ALight.R} << 16) | (std::uint32_t{ALight.G} << 8) | ALight.B;
}

} // namespace

// The track runs reversed: Max + Min - value. Example: with Min 200 and Max 900, a value of 300
// gives 800, so the far end is the shortest time.
int DoubleClickTimeOf(const TTrackBar& ATrack) {
    return static_cast<int>(ATrack.Max + ATrack.Min - ATrack.Value);
}

// The inverse for loading; it matches DoubleClickTimeOf when the track's Min and Max are these
// constants.
int DoubleClickPositionOf(int ATime) {
    return kDoubleClickTimeMax + kDoubleClickTimeMin - ATime;
}

int ReportRateOfTag(int ATag) {
    return InTags(ATag) ? kReportRates[static_cast<std::size_t>(ATag)] : 0;
}

int ReportRateTag(int ARate) {
    const auto found = std::find(kReportRates.begin(), kReportRates.end(), ARate);
    return found == kReportRates.end() ? -1 : static_cast<int>(found - kReportRates.begin());
}

TPerformancePage::TPerformancePage(TDM& ADM, TMainWindowShared& AShared, TWindowEffects& AEffects)
    : FDM(ADM), FShared(AShared), FEffects(AEffects) {}

TMOUSECONFIGINFO& TPerformancePage::Config() {
    return FDM.FCurrentProfileInfo.ConfigInfo;
}

// The working copy into the current store, and the edit noted.
void TPerformancePage::Store() {
    FDM.SaveBackToCurrentProfileInfo();
    FShared.SettingsChanged = true;
}

// --- CPI levels ---

void TPerformancePage::EnableLevel(int ALevel, bool AEnable) {
    // Callers pass a level that is already inside the rows.
    FControls.CPIRows[static_cast<std::size_t>(ALevel)].ControlsEnabled = AEnable;
}

void TPerformancePage::CPILevelClicked(int ALevel) {
    if (!InRow(ALevel))
        return;
    TCPIRowControls& row = FControls.CPIRows[static_cast<std::size_t>(ALevel)];
    TMOUSECONFIGINFO& config = Config();
    // The click toggles the sticky button first; the rule looks at its new state.
    row.LevelPressed = !row.LevelPressed;
    // Pressed means off: a button that comes up turns its level on again.
    if (!row.LevelPressed) {
        EnableLevel(ALevel, true);
        config.CPIState[ALevel].Enabled = 1;
    } else {
        bool anotherOn = false;
        // Example: with levels 0 and 2 on, pressing 2 turns it off; with only level 2 on, the
        // press is undone, so at least one level stays on.
        for (int level = 0; level < kCPIRowCount; ++level)
            anotherOn |= level != ALevel && config.CPIState[level].Enabled != 0;
        if (anotherOn) {
            EnableLevel(ALevel, false);
            config.CPIState[ALevel].Enabled = 0;
        } else {
            row.LevelPressed = false; // the last level that is on springs back
        }
    }
    // The current index moves to the lowest enabled level: with levels 1 and 3 on it becomes 1,
    // even if 3 was current.
    for (int level = 0; level < kCPIRowCount; ++level) {
        if (config.CPIState[level].Enabled == 1) {
            config.CurrentCPIIndex = level;
            break;
        }
    }
    // Set to the row count whatever it was before.
    config.CPILevel = kCPIRowCount;
    Store();
}

void TPerformancePage::LinkToggled(int ALevel, bool ATicked) {
    if (!InRow(ALevel))
        return;
    TCPIRowControls& row = FControls.CPIRows[static_cast<std::size_t>(ALevel)];
    // An unchanged tick does nothing, so loading an equal link state neither stores nor marks a
    // change.
    if (row.Linked == ATicked)
        return;
    row.Linked = ATicked;
    // A ticked link is stored as 1, which SetCPI reads back as linked.
    Config().UseDiffentXY[ALevel] = ATicked ? 1 : 0;
    Store();
}

void TPerformancePage::CPITrackMoved(int ALevel, TCPIAxis AAxis, double AValue) {
    if (InRow(ALevel))
        SetCPITrack(ALevel, AAxis, AValue);
}

void TPerformancePage::SetCPITrack(int ALevel, TCPIAxis AAxis, double AValue) {
    TCPIRowControls& row = FControls.CPIRows[static_cast<std::size_t>(ALevel)];
    TTrackBar& track = AAxis == TCPIAxis::X ? row.X : row.Y;
    // SetValue reports a change; only a change writes the profile, and this also ends the linked
    // axes' mutual update.
    if (track.SetValue(AValue))
        CPITrackChanged(ALevel, AAxis);
}

void TPerformancePage::CPITrackChanged(int ALevel, TCPIAxis AAxis) {
    TCPIRowControls& row = FControls.CPIRows[static_cast<std::size_t>(ALevel)];
    TCPILEVELINFO& level = Config().CPIState[ALevel];
    const int value = (AAxis == TCPIAxis::X ? row.X : row.Y).Position();
    if (row.Linked) {
        // The other axis takes the same position; its own change call then finds this axis already
        // there, so the update stops after one round.
        SetCPITrack(ALevel, AAxis == TCPIAxis::X ? TCPIAxis::Y : TCPIAxis::X, value);
        row.XText = row.YText = value;
        level.CPIX = level.CPIY = static_cast<std::uint16_t>(value);
    } else if (AAxis == TCPIAxis::X) {
        row.XText = value;
        level.CPIX = static_cast<std::uint16_t>(value);
    } else {
        row.YText = value;
        level.CPIY = static_cast<std::uint16_t>(value);
    }
    Store();
}

void TPerformancePage::SetCPI() {
    // The page has four rows; a profile from a file may name more levels.
    const int levels = std::min<int>(Config().CPILevel, kCPIRowCount);
    for (int i = 0; i < levels; ++i) {
        TCPIRowControls& row = FControls.CPIRows[static_cast<std::size_t>(i)];
        const TCPILEVELINFO stored = Config().CPIState[i];
        // Only Enabled == 1 counts as on; any other value loads as off.
        const bool on = stored.Enabled == 1;
        EnableLevel(i, on);
        row.LevelPressed = !on;
        // The link is set before the tracks, so on a linked level setting X drags Y along, and the
        // Y set that follows wins on both axes.
        LinkToggled(i, Config().UseDiffentXY[i] == 1);
        SetCPITrack(i, TCPIAxis::X, stored.CPIX);
        SetCPITrack(i, TCPIAxis::Y, stored.CPIY);
        // The texts show what the tracks hold, which for a linked level is
        // the stored Y on both axes.
        row.XText = row.X.Position();
        row.YText = row.Y.Position();
        // Saved back for every loaded row without marking the settings changed.
        FDM.SaveBackToCurrentProfileInfo();
    }
}

// --- Pointer and wheel ---

namespace {

// Any value not listed falls to the double-click track as well.
TTrackBar& PointerTrackOf(TPerformanceControls& AControls, TPointerTrack ATrack) {
    switch (ATrack) {
    case TPointerTrack::PointSpeed:
        return AControls.PointSpeed;
    case TPointerTrack::Acceleration:
        return AControls.Acceleration;
    case TPointerTrack::ScrollSpeed:
        return AControls.ScrollSpeed;
    case TPointerTrack::DoubleClick:
        break;
    }
    return AControls.DoubleClick;
}

} // namespace

void TPerformancePage::PointerTrackMoved(TPointerTrack ATrack, double AValue) {
    SetPointerTrack(ATrack, AValue);
}

void TPerformancePage::SetPointerTrack(TPointerTrack ATrack, double AValue) {
    if (PointerTrackOf(FControls, ATrack).SetValue(AValue))
        PointerTrackChanged(ATrack);
}

void TPerformancePage::PointerTrackChanged(TPointerTrack ATrack) {
    TMOUSECONFIGINFO& config = Config();
    // Each track goes into its profile field and, apart from double-click, into the system
    // settings held for Apply; the double-click time goes to the effects at once.
    TSystemMouseSettings& system = FShared.Apply.SystemMouseSettings;
    const TTrackBar& track = PointerTrackOf(FControls, ATrack);
    const int value = track.Position();
    switch (ATrack) {
    case TPointerTrack::ScrollSpeed:
        config.VWheelSpeed = static_cast<std::uint16_t>(value);
        system.WheelScrollLines = value;
        break;
    case TPointerTrack::PointSpeed:
        config.PointerSpeed = static_cast<std::uint16_t>(value);
        system.PointerSpeed = value;
        break;
    case TPointerTrack::DoubleClick: {
        // What is stored is the time, not the track position.
        const int time = DoubleClickTimeOf(track);
        config.DoubleClickSpeed = static_cast<std::uint16_t>(time);
        FEffects.SetDoubleClickTime(time);
        break;
    }
    case TPointerTrack::Acceleration:
        config.PointerAcceleration = static_cast<std::uint16_t>(value);
        system.AccelerationLevel = value;
        break;
    }
    Store();
}

void TPerformancePage::SetMouseParam() {
    // A copy, because the setters below store into the working profile while it is being read.
    const TMOUSECONFIGINFO config = Config();
    SetPointerTrack(TPointerTrack::ScrollSpeed, config.VWheelSpeed);
    SetPointerTrack(TPointerTrack::PointSpeed, config.PointerSpeed);
    SetPointerTrack(TPointerTrack::Acceleration, config.PointerAcceleration);
    // Set directly because the track set below reaches the effects only when its position changes.
    FEffects.SetDoubleClickTime(config.DoubleClickSpeed);
    SetPointerTrack(TPointerTrack::DoubleClick, DoubleClickPositionOf(config.DoubleClickSpeed));
}

// --- Report rate ---

void TPerformancePage::ReportRatePicked(int ATag) {
    SelectReportRadio(ATag);
}

void TPerformancePage::SelectReportRadio(int ATag) {
    if (!InTags(ATag) || FControls.ReportRadio == ATag)
        return; // only a radio that becomes selected acts
    FControls.ReportRadio = ATag;
    ReportRateChanged();
}

void TPerformancePage::ReportRateChanged() {
    const int rate = ReportRateOfTag(FControls.ReportRadio);
    Config().ReportRate = static_cast<std::uint16_t>(rate);
    // Flags the rate for Apply and counts the picks before the working profile is stored.
    FShared.Apply.ReportRateChanged = true;
    ++FShared.ReportRatePicks;
    Store();
    // The report rate is one setting for all stored profiles.
    auto stored = std::make_unique<TMouseProfileInfo>();
    for (int profile = 0; profile < kStoredProfileCount; ++profile) {
        // A stored profile that cannot be read is skipped.
        if (!FDM.ReadProfileInfo(*stored, profile))
            continue;
        stored->ConfigInfo.ReportRate = static_cast<std::uint16_t>(rate);
        FDM.WriteProfileInfo(*stored, profile);
    }
}

void TPerformancePage::SetReport() {
    // A stored rate that is not in the list gives tag -1, which SelectReportRadio ignores, leaving
    // the radio as it was.
    SelectReportRadio(ReportRateTag(Config().ReportRate));
}

// --- Light ---

void TPerformancePage::ShowColour(std::uint32_t ARgb) {
    // The alpha byte is dropped.
    FControls.PreviewColour = ARgb & 0xFFFFFF;
}

void TPerformancePage::TakeLightColour(std::uint32_t ARgb) {
    // The colour is edited in the shared copy, which is then copied whole into the profile, so
    // brightness and breathing travel with it.
    TLEDCONFIG& light = FShared.LightSettingsCopy;
    light.R = RedOf(ARgb);
    light.G = GreenOf(ARgb);
    light.B = BlueOf(ARgb);
    // The effects get the new light before the profile is stored.
    FEffects.PreviewLight(light);
    Config().LEDConfig = light;
    Store();
}

void TPerformancePage::SwatchClicked(int ASwatch) {
    const auto swatches = LightSwatches();
    if (ASwatch < 0 || static_cast<std::size_t>(ASwatch) >= swatches.size())
        return;
    // Swatch colours may carry an alpha byte, which is masked off here.
    const std::uint32_t rgb = swatches[static_cast<std::size_t>(ASwatch)].Colour & 0xFFFFFF;
    ShowColour(rgb);
    FControls.PreviewFilled = true;
    FControls.PickerColour = rgb;
    TakeLightColour(rgb);
}

void TPerformancePage::CustomColourPicked(std::uint32_t ARgb) {
    ARgb &= 0xFFFFFF;
    FControls.PickerColour = ARgb;
    ShowColour(ARgb);
    TakeLightColour(ARgb);
}

void TPerformancePage::BrightnessPicked(int ATag) {
    SelectBrightness(ATag);
}
void TPerformancePage::BreathingPicked(int ATag) {
    SelectBreathing(ATag);
}

void TPerformancePage::SelectBrightness(int ATag) {
    if (!InTags(ATag) || FControls.BrightnessRadio == ATag)
        return;
    FControls.BrightnessRadio = ATag;
    // The tag is stored as the level: tag n is brightness level n.
    FShared.LightSettingsCopy.BRIGHT_LEVEL = static_cast<std::uint8_t>(ATag);
    Config().LEDConfig = FShared.LightSettingsCopy; // reaches the mouse at Apply
    Store();
}

void TPerformancePage::SelectBreathing(int ATag) {
    if (!InTags(ATag) || FControls.BreathingRadio == ATag)
        return;
    FControls.BreathingRadio = ATag;
    FShared.LightSettingsCopy.BREATH_SPEED = static_cast<std::uint8_t>(ATag);
    Config().LEDConfig = FShared.LightSettingsCopy;
    Store();
}

void TPerformancePage::SetLED() {
    const TLEDCONFIG light = Config().LEDConfig;
    // Both selectors return early when their radio already shows the tag, and they ignore a stored
    // value of 4 or more.
    SelectBrightness(light.BRIGHT_LEVEL);
    SelectBreathing(light.BREATH_SPEED);
    ShowColour(RgbOf(light));
    FControls.PickerColour = RgbOf(light);
}

// --- Lift-off ---

void TPerformancePage::LiftOffChanged(int AValue) {
    // Example: -3 becomes 0, and anything above kLiftOffMax becomes kLiftOffMax.
    const int value = std::clamp(AValue, 0, kLiftOffMax);
    FControls.LiftOff = value;
    Config().Sensorlift.SensorLift = static_cast<std::uint8_t>(value);
    // The effects get the value at once; the profile field is written but neither stored back nor
    // marked as changed.
    FEffects.SendSensorLift(static_cast<std::uint8_t>(value));
}

} // namespace qv
