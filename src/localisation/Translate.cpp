/*
 * Keeps the active list and the backward flag in one function-local static state, which Translate
 * reads on every call.
 */
#include "localisation/Translate.h"

namespace qv {

namespace {

// Used on the user-interface thread only, like the windows that read it.
struct TranslationState {
    std::optional<TranslationList> active;
    bool backward = false;
};

TranslationState& State() {
    static TranslationState state;
    return state;
}

} // namespace

std::string Translate(std::string_view text) {
    const TranslationState& state = State();
    if (text.empty() || !state.active)
        return std::string(text);
    if (state.backward) {
        // The backward scan runs in key order, so sources sharing one translation all map back to
        // the smallest source.
        for (const auto& [source, translation] : *state.active)
            if (translation == text)
                return source;
        return std::string(text);
    }
    // A line whose translation is empty counts as absent, and the text is returned unchanged.
    const auto line = state.active->find(text);
    if (line != state.active->end() && !line->second.empty())
        return line->second;
    return std::string(text);
}

void SetActiveTranslationList(std::optional<TranslationList> list) {
    State().active = std::move(list);
}

bool HasActiveTranslationList() {
    return State().active.has_value();
}

void SetBackwardTranslation(bool on) {
    State().backward = on;
}

} // namespace qv
