#include "ui/MacroRecording.h"

#include "macros/MacroRecord.h"

#include <algorithm>
#include <tuple>

namespace qv {
namespace {

constexpr std::uint16_t kGapEntry = 0;
constexpr std::uint16_t kKeyEntry = 1;

int DelayOf(const TRecordOptions& AOptions, int AGap) {
    const int value = AOptions.CustomDelay ? AOptions.FixedDelay : AGap;
    return std::clamp(value, kMinMacroDelay, kMaxMacroDelay);
}

} // namespace

std::vector<TMACROKEY> ConvertRecording(const TMacroKeyList& ARecording,
                                        const TRecordOptions& AOptions) {
    std::vector<TMACROKEY> actions;
    // The key, extended flag and state of the previous kept key event. They are
    // compared as they are: folding them into one number would let a press of
    // a standard key pass for the release of its extended twin.
    std::optional<std::tuple<std::uint16_t, std::uint16_t, std::uint16_t>> previous;
    for (const TMACROKEYHOOK& entry : ARecording) {
        if (static_cast<int>(actions.size()) >= kRecordedActionLimit)
            break;
        if (entry.nKeyType == kGapEntry) {
            if (AOptions.AutoDelay) {
                TMACROKEY delay =
                    MakeDelayAction(static_cast<std::uint16_t>(DelayOf(AOptions, entry.nKeyValue)));
                delay.nKeyState = entry.nKeyState;
                actions.push_back(delay);
            }
        } else if (entry.nKeyType == kKeyEntry) {
            const auto key = std::make_tuple(entry.nKeyValue, entry.nKeyValueExtended, entry.nKeyState);
            if (key == previous)
                continue;
            previous = key;
            actions.push_back(MakeKeyAction(static_cast<std::uint8_t>(entry.nKeyValue),
                                            entry.nKeyValueExtended != 0,
                                            entry.nKeyState == kMacroKeyDown));
        }
    }
    return actions;
}

std::optional<int> LiveDelayRow(const TRecordOptions& AOptions, bool AListEmpty,
                                std::uint32_t ATotalTime) {
    if (!AOptions.AutoDelay || AListEmpty || ATotalTime >= kLiveDelayRowLimit)
        return std::nullopt;
    if (ATotalTime == 0 && !AOptions.CustomDelay)
        return std::nullopt;
    return DelayOf(AOptions, static_cast<int>(ATotalTime));
}

} // namespace qv
