// Case folding for names that compare without regard to case (registry
// names, the menu's first-letter keys). Simple folding keeps one code point
// per code point, as Windows' per-character comparison does ("ß" and "ss"
// stay different).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// The code point's simple case fold; other values come back unchanged.
char32_t FoldCodePoint(char32_t c);

// Every code point of `text` folded; nullopt when `text` is not valid UTF-8.
std::optional<std::string> FoldUtf8(std::string_view text);

} // namespace qv
