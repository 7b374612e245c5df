// What the main window's pages share: the unsaved-changes flag, the state an
// Apply reads, and the window's copy of the light settings; and the effects
// that reach outside the profile at once.
#pragma once

#include "app/ApplyService.h"
#include "profiles/pubunit_larkspur.h"

#include <cstdint>

namespace qv {

struct TMainWindowShared {
    // Set by every edit; cleared at the end of start-up and by Apply.
    bool SettingsChanged = false;
    // ReportRateChanged, the last profile notice, the desktop settings.
    TApplyWindowState Apply;
    // R, G, B, brightness and breathing speed of the current profile; the
    // sixth byte (breathing seconds) is never loaded and stays 0.
    TLEDCONFIG LightSettingsCopy{};
    // Counts the user's report-rate picks, so that an Apply running on a
    // worker can tell whether another pick came while it ran.
    int ReportRatePicks = 0;
};

// What the pages do outside the profile, at once.
class TWindowEffects {
public:
    virtual ~TWindowEffects() = default;
    // The mouse shows the colour, brightness and breathing speed now.
    virtual void PreviewLight(const TLEDCONFIG& ALight) = 0;
    virtual void SendSensorLift(std::uint8_t ALift) = 0;
    // The desktop's double-click time, in milliseconds.
    virtual void SetDoubleClickTime(int AMilliseconds) = 0;
};

} // namespace qv
