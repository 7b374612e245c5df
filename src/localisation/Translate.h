// The process-wide translation look-up through which every shown text passes.
// The language manager sets the active list; everything else only calls
// Translate.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// Source text -> translation, compared exactly (case-sensitive), in source
// order. Lines with an empty translation are kept: they give no translation.
using TranslationList = std::map<std::string, std::string, std::less<>>;

// The translation of `text` in the active language; the text itself when no
// language is active or the language has no (non-empty) line for it. While a
// language is being deactivated the look-up runs backwards: a translated text
// yields its source text.
std::string Translate(std::string_view text);

// Makes `list` the active translation list, or drops it (nullopt).
void SetActiveTranslationList(std::optional<TranslationList> list);
bool HasActiveTranslationList();

// Turns the backward look-up on for the time a language is deactivated.
void SetBackwardTranslation(bool on);

} // namespace qv
