// How the macro manager turns a keyboard recording into macro actions, and
// which rows it shows while the recording runs.
#pragma once

#include "macros/HookRecords.h"
#include "profiles/pubunit_larkspur.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

// One recording yields at most this many actions (and rows while it runs).
inline constexpr int kRecordedActionLimit = 127;
// Recorded and typed delays lie in this range.
inline constexpr int kMinMacroDelay = 10;
inline constexpr int kMaxMacroDelay = 65535;
// Gaps this long or longer get no row while recording (they still become
// delays of the macro).
inline constexpr std::uint32_t kLiveDelayRowLimit = 10000;

// The recording options of the manager.
struct TRecordOptions {
    bool AutoDelay = true;    // "Record delays between action"
    bool CustomDelay = false; // "Insert default delay"
    int FixedDelay = kMinMacroDelay;
};

// The actions of a recording, at most 127: a gap becomes a delay (only with
// AutoDelay; the fixed delay instead of the gap with CustomDelay; never below
// 10 ms, never above 65535), a key event a key press or release, except when
// it repeats the previous kept key event exactly (same key, extended flag and
// state; gaps in between do not matter).
std::vector<TMACROKEY> ConvertRecording(const TMacroKeyList& ARecording,
                                        const TRecordOptions& AOptions);

// The delay row shown before a recorded key while recording, when there is
// one: with AutoDelay, after the first row, for gaps under 10 s that are
// not 0 (any gap with CustomDelay). It shows the delay the macro will get.
std::optional<int> LiveDelayRow(const TRecordOptions& AOptions, bool AListEmpty,
                                std::uint32_t ATotalTime);

} // namespace qv
