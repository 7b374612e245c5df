// The rules of the two key capture windows: what they show and what they
// hand back, driven by the keyboard recorder's events. The single key window
// takes every key event, press or release, and lets it through; the
// combination window takes the recorder's accepted combinations (which the
// recorder blocks). Both hand their value back whatever the result; the
// caller keeps it only when the window was confirmed.
#pragma once

#include "profiles/pubunit_larkspur.h"

#include <string>

namespace qv {

// The single key window, "Single Key Setting".
class TSingleKeyCapture {
public:
    explicit TSingleKeyCapture(const TSINGLEKEYINFO& AKey);

    // A key event: it becomes the shown and handed-back key. The event is
    // never blocked.
    void RecordedKey(int AKey, int AKeyExtended, const std::string& ASingleKeyString);

    const TSINGLEKEYINFO& Key() const { return FSingleKey; }
    const std::string& Text() const { return FText; } // TextSingle

private:
    TSINGLEKEYINFO FSingleKey;
    std::string FText;
};

// The combination window, "Combo Key Setting".
class TComboKeyCapture {
public:
    explicit TComboKeyCapture(const TCOMBOKEYINFO& ACombo);

    // An accepted combination replaces the shown and handed-back one.
    void RecordedCombo(int AKey1, int AKey1Extended, int AKey2, int AKey2Extended, int AModifier,
                       const std::string& AComboKeyString);

    const TCOMBOKEYINFO& Combo() const { return FComboKey; }
    const std::string& Text() const { return FText; } // TextCombo

private:
    TCOMBOKEYINFO FComboKey;
    std::string FText;
};

} // namespace qv
