/*
 * Applies ICU's default Unicode case folding to one code point or to a whole UTF-8 string.
 */
#include "platform/text/CaseFold.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <climits>

namespace qv {

char32_t FoldCodePoint(char32_t c) {
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

std::optional<std::string> FoldUtf8(std::string_view text) {
    // ICU indexes with signed 32-bit lengths, so longer text is refused.
    if (text.size() > INT32_MAX)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::string folded;
    folded.reserve(text.size());
    std::int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // An ill-formed UTF-8 sequence makes the whole result nullopt rather than being replaced.
        if (c < 0)
            return std::nullopt;
        c = u_foldCase(c, U_FOLD_CASE_DEFAULT);
        std::uint8_t encoded[U8_MAX_LENGTH];
        std::int32_t n = 0;
        // Folding can change a code point's encoded length, so each folded value is re-encoded
        // before appending.
        U8_APPEND_UNSAFE(encoded, n, c);
        folded.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(n));
    }
    return folded;
}

} // namespace qv
