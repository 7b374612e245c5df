/*
 * Receives keyboard events from a HookLibrary and turns them into one of three results: a single
 * key reported as it comes, a combination of up to two keys plus held modifiers, or a macro list
 * of keys and time gaps. Each Record method installs one static recorder with this object as
 * context, after removing any earlier hook. That recorder checks its pointers and forwards to the
 * matching member. The Stop methods remove the hook, and the destructor removes a still-installed
 * hook before unloading. Combination state carries over between presses, while macro state is
 * reset each time a macro recording starts.
 */
#include "macros/uiHook.h"

#include <utility>

#include "device/KeyTables.h"
#include "device/VirtualKeys.h"

namespace qv {
namespace {

// The codes from kVirtualKeyLeftShift through kVirtualKeyRightAlt, plus both Win keys; these never
// become a key of a combination.
bool IsModifierKey(std::uint32_t vk) {
    return (vk >= kVirtualKeyLeftShift && vk <= kVirtualKeyRightAlt) || vk == kVirtualKeyLeftWin ||
           vk == kVirtualKeyRightWin;
}

bool IsRelease(const TKBDLLHOOKSTRUCT& e) { return (e.flags & kHookFlagReleased) != 0; }
int ExtendedOf(const TKBDLLHOOKSTRUCT& e) { return (e.flags & kHookFlagExtended) != 0 ? 1 : 0; }

// Virtual-key codes index the recorder's 256-entry key state; 0 means "none"
// in the recorder's state, so such events are never recorded.
bool Recordable(const TKBDLLHOOKSTRUCT* e) { return e && e->vkCode != 0 && e->vkCode < 256; }

} // namespace

TuiHook::TuiHook(HookLibrary& ALibrary) : FLibrary(ALibrary) {
    // FDLLLoaded gates every later hook call, so with a failed load StartHook, StopHook and the
    // destructor do nothing.
    FDLLLoaded = FLibrary.LoadHookLibrary();
}

TuiHook::TuiHook(std::unique_ptr<HookLibrary> ALibrary)
    : FOwnedLibrary(std::move(ALibrary)), FLibrary(*FOwnedLibrary) {
    FDLLLoaded = FLibrary.LoadHookLibrary();
}

TuiHook::~TuiHook() {
    if (!FDLLLoaded)
        return;
    if (FHookInstalled)
        FLibrary.DisableKeyboardHook();
    FLibrary.UnloadHookLibrary();
}

std::uint32_t TuiHook::Elapsed(std::uint32_t AEarlier, std::uint32_t ALater) {
    const std::uint32_t d = ALater - AEarlier; // modulo 2^32: a wrap stays small
    // Differences of 2^31 or more count as time running backwards. With AEarlier 0xFFFFFFF0 and
    // ALater 0x10 the result is 32 ms; with AEarlier 100 and ALater 90 it is 0.
    return d >= 0x80000000u ? 0 : d;
}

void TuiHook::StartHook(HookCallback ACallback) {
    if (!FDLLLoaded)
        return;
    // Any earlier hook of this object is removed first, so changing mode does not stack a second
    // recorder.
    FLibrary.DisableKeyboardHook();
    FLibrary.EnableKeyboardHook(ACallback, this, 0);
    FHookInstalled = true;
}

void TuiHook::StopHook() {
    if (!FDLLLoaded)
        return;
    FLibrary.DisableKeyboardHook();
    FHookInstalled = false;
}

void TuiHook::RecordKeyboardSingleKey() { StartHook(&TuiHook::SingleKeyRecorder); }

void TuiHook::StopRecordKeyboardSingleKey() { StopHook(); }

void TuiHook::RecordKeyboardComboKey() {
    StartHook(&TuiHook::ComboKeyRecorder);
    // A zero time stands for no earlier press, so the first press after starting always opens a
    // new combination.
    FLastTimeKeyboardCombo = 0;
}

void TuiHook::StopRecordKeyboardComboKey() {
    StopHook();
    FLastTimeKeyboardCombo = 0;
}

void TuiHook::RecordKeyboardMacroKeyEx() {
    // The macro state is cleared before the hook goes in, so the first event sees an empty list,
    // no previous key and no key marked down.
    FLastMacroKey = TKBDLLHOOKSTRUCT{};
    FTotalMacroTime = 0;
    FAllKeyState.fill(0);
    FMacroKeyList.clear();
    StartHook(&TuiHook::MacroKeyExRecorder);
}

void TuiHook::StopRecordKeyboardMacroKeyEx() {
    StopHook();
    // The handler gets the list by reference just before it is cleared, so it must copy whatever
    // it keeps.
    if (OnStopRecordKeyboardMacroKey)
        OnStopRecordKeyboardMacroKey(FMacroKeyList);
    FMacroKeyList.clear();
}

void TuiHook::SingleKeyRecorder(void* AContext, int, std::uint32_t,
                                const TKBDLLHOOKSTRUCT* AEvent, std::uint8_t* ABlocked) {
    // Events with a null pointer or an unrecordable code pass through without a change to
    // ABlocked.
    if (AContext && ABlocked && Recordable(AEvent))
        static_cast<TuiHook*>(AContext)->SingleKey(*AEvent, *ABlocked);
}

void TuiHook::ComboKeyRecorder(void* AContext, int, std::uint32_t,
                               const TKBDLLHOOKSTRUCT* AEvent, std::uint8_t* ABlocked) {
    if (AContext && ABlocked && Recordable(AEvent))
        static_cast<TuiHook*>(AContext)->ComboKey(*AEvent, *ABlocked);
}

void TuiHook::MacroKeyExRecorder(void* AContext, int, std::uint32_t,
                                 const TKBDLLHOOKSTRUCT* AEvent, std::uint8_t* ABlocked) {
    if (!AContext || !ABlocked || !AEvent)
        return;
    auto* self = static_cast<TuiHook*>(AContext);
    if (Recordable(AEvent))
        self->MacroKey(*AEvent, *ABlocked);
    else if (self->MacroRecording())
        *ABlocked = 1; // a key without a name is not recorded, but kept back all the same
}

bool TuiHook::MacroRecording() const {
    return OnRecordKeyboardMacroKeyEx && FMacroKeyList.size() <= kMacroListLimit;
}

void TuiHook::SingleKey(const TKBDLLHOOKSTRUCT& AEvent, std::uint8_t& ABlocked) {
    if (!OnRecordKeyboardSingleKey)
        return;
    const int ext = ExtendedOf(AEvent);
    // The handler works on a bool; its result is written back as 1 or 0, and a handler that leaves
    // it alone keeps the library's preset.
    bool blocked = ABlocked != 0;
    OnRecordKeyboardSingleKey(static_cast<int>(AEvent.vkCode), AEvent.scanCode,
                              IsRelease(AEvent) ? 0 : 1, ext,
                              KeyDescriptionOf(static_cast<int>(AEvent.vkCode), ext), blocked);
    ABlocked = blocked ? 1 : 0;
}

std::uint16_t TuiHook::HeldModifiers(std::string& APrefix) const {
    struct Modifier {
        std::uint32_t left, right;
        std::uint16_t bit;
        const char* text;
    };
    // The order of the text: Ctrl, Alt, Win, Shift.
    static constexpr Modifier kModifiers[] = {
        {kVirtualKeyLeftControl, kVirtualKeyRightControl, kModifierCtrl, "Ctrl+"},
        {kVirtualKeyLeftAlt, kVirtualKeyRightAlt, kModifierAlt, "Alt+"},
        {kVirtualKeyLeftWin, kVirtualKeyRightWin, kModifierWin, "Win+"},
        {kVirtualKeyLeftShift, kVirtualKeyRightShift, kModifierShift, "Shift+"},
    };
    std::uint16_t bits = 0;
    for (const Modifier& m : kModifiers) {
        // Either side of a modifier counts. Left Ctrl with right Shift gives
        // kModifierCtrl|kModifierShift and the prefix "Ctrl+Shift+".
        if (FLibrary.KeyDown(static_cast<int>(m.left)) ||
            FLibrary.KeyDown(static_cast<int>(m.right))) {
            bits |= m.bit;
            APrefix += m.text;
        }
    }
    return bits;
}

void TuiHook::ComboKey(const TKBDLLHOOKSTRUCT& AEvent, std::uint8_t& ABlocked) {
    // Releases and lone modifier presses change nothing and are not withheld; modifiers matter
    // only through HeldModifiers at the next key press.
    if (IsRelease(AEvent) || IsModifierKey(AEvent.vkCode))
        return;
    TCOMBOKEY& c = FComboKeyInfo;
    FComboKeyString.clear();
    c.nModifier = 0;
    // A complete pair is cleared, so a further press within the window becomes the first key of a
    // new pair.
    if (c.nKeyValue1 != 0 && c.nKeyValue2 != 0) {
        c.nKeyValue1 = c.nKeyValue1Extended = 0;
        c.nKeyValue2 = c.nKeyValue2Extended = 0;
    }
    c.nModifier = HeldModifiers(FComboKeyString);

    const auto key = static_cast<std::uint16_t>(AEvent.vkCode);
    const auto ext = static_cast<std::uint16_t>(ExtendedOf(AEvent));
    // A counter running backwards gives 0 from Elapsed, which would wrongly
    // join the keys; the raw difference modulo 2^32 is large then instead.
    const std::uint32_t d = AEvent.time - FLastTimeKeyboardCombo;
    // Within kComboWindowMs of the last accepted press, the key fills the first slot when it is
    // empty or holds the same key, and otherwise the second. A at t=1000 then B at t=1050 gives
    // A+B; B at t=1200 instead starts over with B alone.
    if (FLastTimeKeyboardCombo != 0 && d <= kComboWindowMs) {
        if (c.nKeyValue1 == 0 || c.nKeyValue1 == key) {
            c.nKeyValue1 = key;
            c.nKeyValue1Extended = ext;
            c.nScanKey1 = AEvent.scanCode;
        } else {
            c.nKeyValue2 = key;
            c.nKeyValue2Extended = ext;
            c.nScanKey2 = AEvent.scanCode;
        }
    } else {
        c.nKeyValue1 = key;
        c.nKeyValue1Extended = ext;
        c.nScanKey1 = AEvent.scanCode;
        c.nKeyValue2 = c.nKeyValue2Extended = 0;
        c.nScanKey2 = 0;
    }
    // The window is measured from the latest accepted press, so auto-repeat of the first key keeps
    // extending it.
    FLastTimeKeyboardCombo = AEvent.time;

    if (c.nKeyValue1 != 0) {
        std::string keys = KeyDescriptionOf(c.nKeyValue1, c.nKeyValue1Extended);
        if (c.nKeyValue2 != 0)
            keys += "+" + KeyDescriptionOf(c.nKeyValue2, c.nKeyValue2Extended);
        // keys is empty only when the first key has no description and there is no second key;
        // then nothing is reported, though the string keeps the modifier prefix.
        if (!keys.empty()) {
            FComboKeyString += keys;
            if (OnRecordKeyboardComboKey)
                OnRecordKeyboardComboKey(c.nKeyValue1, c.nKeyValue1Extended, c.nKeyValue2,
                                         c.nKeyValue2Extended, c.nModifier, FComboKeyString);
        }
    }
    // Every non-modifier press is withheld while combinations are recorded, whether or not it was
    // reported.
    ABlocked = 1;
}

void TuiHook::MacroKey(const TKBDLLHOOKSTRUCT& AEvent, std::uint8_t& ABlocked) {
    if (!MacroRecording())
        return;
    const bool release = IsRelease(AEvent);
    const int press = release ? 0 : 1;
    const int ext = ExtendedOf(AEvent);
    // Same key means the same code and the same extended and released bits; other flag bits are
    // ignored.
    const bool sameAsLast = AEvent.vkCode == FLastMacroKey.vkCode &&
                            ((AEvent.flags ^ FLastMacroKey.flags) &
                             (kHookFlagExtended | kHookFlagReleased)) == 0;

    bool gapDue = false;
    // The first event of a recording has no predecessor, so it adds no gap.
    if (FLastMacroKey.vkCode == 0) {
        FLastMacroKey = AEvent;
        FTotalMacroTime = 0;
    } else if (!release && sameAsLast) {
        // Auto-repeat of a held key: its time belongs to the next gap.
        FTotalMacroTime = Elapsed(FLastMacroKey.time, AEvent.time);
    } else {
        // Any other event closes the gap since the last reference event and becomes the new
        // reference; a release also clears the key's down mark, so its next press is recorded
        // again.
        FTotalMacroTime = Elapsed(FLastMacroKey.time, AEvent.time);
        FLastMacroKey = AEvent;
        if (release)
            FAllKeyState[AEvent.vkCode] = 0;
        gapDue = true;
    }
    // A zero gap adds no entry; longer gaps are capped to fit 16 bits, so 70000 ms is stored as
    // 65535.
    if (gapDue && FTotalMacroTime > 0) {
        if (FTotalMacroTime > kMaxGapMs)
            FTotalMacroTime = kMaxGapMs;
        FMacroKeyList.push_back(
            {kMacroHookGap, 0, static_cast<std::uint16_t>(FTotalMacroTime), 0});
    }
    // A key already marked down is not recorded again, so auto-repeats add nothing; a release
    // always finds its mark cleared and is recorded.
    if (FAllKeyState[AEvent.vkCode] == 0) {
        if (!release)
            FAllKeyState[AEvent.vkCode] = 1;
        FMacroKeyList.push_back({kMacroHookKey, static_cast<std::uint16_t>(press),
                                 static_cast<std::uint16_t>(AEvent.vkCode),
                                 static_cast<std::uint16_t>(ext)});
        // MacroRecording at the top ensures this handler is set.
        OnRecordKeyboardMacroKeyEx(1, static_cast<int>(AEvent.vkCode), press, ext,
                                   static_cast<double>(AEvent.time), FTotalMacroTime,
                                   KeyDescriptionOf(static_cast<int>(AEvent.vkCode), ext),
                                   release ? "Up" : "Down", FMacroKeyList);
    }
    // Every event seen while recording is withheld from the system, recorded or not.
    ABlocked = 1;
}

} // namespace qv
