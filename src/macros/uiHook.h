// The keyboard recorder: watches every key of the system through the hook
// library and turns the key events into a single key, a combination or a
// recorded macro. One per recording window, created and destroyed with it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "macros/HookRecords.h"
#include "platform/hook/HookLibrary.h"

namespace qv {

class TuiHook {
public:
    // Loads the library for the process (a missing library is reported once
    // through the library's messages). The library must outlive the recorder.
    explicit TuiHook(HookLibrary& ALibrary);
    // The same over a library this recorder owns (a per-window capture).
    explicit TuiHook(std::unique_ptr<HookLibrary> ALibrary);
    // Removes any hook this recorder installed and gives up its load.
    ~TuiHook();
    TuiHook(const TuiHook&) = delete;
    TuiHook& operator=(const TuiHook&) = delete;

    // The library and all four entry points were there at creation.
    bool DLLLoaded() const { return FDLLLoaded; }

    // Every key event; the handler may set ABlocked to withhold the key.
    std::function<void(int Key, std::uint32_t ScanKey, int AState, int AKeyExtended,
                       const std::string& SingleKeyString, bool& ABlocked)>
        OnRecordKeyboardSingleKey;
    // Every accepted press of a combination.
    std::function<void(int Key1, int Key1Extended, int Key2, int Key2Extended, int Modifier,
                       const std::string& ComboKeyString)>
        OnRecordKeyboardComboKey;
    // Every recorded key event of a macro (gaps are not reported).
    std::function<void(int MacroType, int Key1, int AState, int Extended, double Time,
                       std::uint32_t TotalTime, const std::string& MacroKeyString,
                       const std::string& MacroKeyStateString, const TMacroKeyList& KeyList)>
        OnRecordKeyboardMacroKeyEx;
    // The recorded events when macro recording stops.
    std::function<void(const TMacroKeyList& KeyoboardRecordList)> OnStopRecordKeyboardMacroKey;

    void RecordKeyboardSingleKey();
    void StopRecordKeyboardSingleKey();
    void RecordKeyboardComboKey();
    void StopRecordKeyboardComboKey();
    void RecordKeyboardMacroKeyEx();
    void StopRecordKeyboardMacroKeyEx();

    // Read-only views for the windows and the tests.
    const TMacroKeyList& MacroKeyList() const { return FMacroKeyList; }
    const TCOMBOKEY& ComboKeyInfo() const { return FComboKeyInfo; }
    const std::string& ComboKeyString() const { return FComboKeyString; }

    // A macro recording takes events while its list holds at most this many.
    static constexpr std::size_t kMacroListLimit = 500;
    // Two presses at most this far apart make one combination.
    static constexpr std::uint32_t kComboWindowMs = 100;
    // The longest gap one entry holds.
    static constexpr std::uint32_t kMaxGapMs = 65535;

    // Milliseconds from AEarlier to ALater on the library's 32-bit counter:
    // a wrap of the counter gives the true small difference; a stamp that runs
    // backwards (a difference of half the counter's range or more) gives 0.
    static std::uint32_t Elapsed(std::uint32_t AEarlier, std::uint32_t ALater);

private:
    static void SingleKeyRecorder(void* AContext, int ACode, std::uint32_t AMessage,
                                  const TKBDLLHOOKSTRUCT* AEvent, std::uint8_t* ABlocked);
    static void ComboKeyRecorder(void* AContext, int ACode, std::uint32_t AMessage,
                                 const TKBDLLHOOKSTRUCT* AEvent, std::uint8_t* ABlocked);
    static void MacroKeyExRecorder(void* AContext, int ACode, std::uint32_t AMessage,
                                   const TKBDLLHOOKSTRUCT* AEvent, std::uint8_t* ABlocked);

    void SingleKey(const TKBDLLHOOKSTRUCT& AEvent, std::uint8_t& ABlocked);
    void ComboKey(const TKBDLLHOOKSTRUCT& AEvent, std::uint8_t& ABlocked);
    void MacroKey(const TKBDLLHOOKSTRUCT& AEvent, std::uint8_t& ABlocked);
    // A macro records: a handler is set and the list is not full.
    bool MacroRecording() const;
    void StartHook(HookCallback ACallback);
    void StopHook();
    std::uint16_t HeldModifiers(std::string& APrefix) const;

    std::unique_ptr<HookLibrary> FOwnedLibrary;
    HookLibrary& FLibrary;
    bool FDLLLoaded = false;
    bool FHookInstalled = false;
    TCOMBOKEY FComboKeyInfo;
    std::string FComboKeyString;
    TMacroKeyList FMacroKeyList;
    std::uint32_t FLastTimeKeyboardCombo = 0;
    std::uint32_t FTotalMacroTime = 0;
    TKBDLLHOOKSTRUCT FLastMacroKey;
    std::array<std::uint8_t, 256> FAllKeyState{};
};

} // namespace qv
