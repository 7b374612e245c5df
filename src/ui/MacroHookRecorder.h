// The macro manager's recorder over the keyboard hook: a macro recording of
// the hook, whose key events and final recording go to the manager's rules.
#pragma once

#include "macros/uiHook.h"
#include "ui/MacroManagerRules.h"

namespace qv {

class TMacroHookRecorder final : public TMacroRecorder {
public:
    // AHook must outlive the recorder.
    explicit TMacroHookRecorder(TuiHook& AHook) : FHook(AHook) {
        FHook.OnRecordKeyboardMacroKeyEx = [this](int, int, int AState, int, double,
                                                  std::uint32_t ATotalTime,
                                                  const std::string& AKeyName, const std::string&,
                                                  const TMacroKeyList&) {
            if (OnKey)
                OnKey(AState, ATotalTime, AKeyName);
        };
        FHook.OnStopRecordKeyboardMacroKey = [this](const TMacroKeyList& ARecording) {
            if (OnStopped)
                OnStopped(ARecording);
        };
    }
    ~TMacroHookRecorder() override {
        FHook.OnRecordKeyboardMacroKeyEx = nullptr;
        FHook.OnStopRecordKeyboardMacroKey = nullptr;
    }

    void Start() override { FHook.RecordKeyboardMacroKeyEx(); }
    void Stop() override { FHook.StopRecordKeyboardMacroKeyEx(); }

private:
    TuiHook& FHook;
};

} // namespace qv
