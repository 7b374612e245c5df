// A track bar's value as the window's rules see it: a value set on it snaps
// to the nearest multiple of its step (where it has one) and stays within
// its range; the rules run the track's change handler only when the value
// really changed, as a widget does when the program sets it.
#pragma once

#include <algorithm>
#include <cmath>

namespace qv {

struct TTrackBar {
    double Min = 0;
    double Max = 100;
    double Frequency = 0; // the step; 0: none
    double Value = 0;

    // True when the value changed.
    bool SetValue(double AValue) {
        if (Frequency > 0)
            AValue = std::round(AValue / Frequency) * Frequency;
        AValue = std::clamp(AValue, Min, Max);
        if (AValue == Value)
            return false;
        Value = AValue;
        return true;
    }
    // The position as the profile stores it: without fraction.
    int Position() const { return static_cast<int>(Value); }
};

} // namespace qv
