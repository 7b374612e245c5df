/*
 * Converts with ICU's preflight pattern. A first call with no buffer reports the needed length,
 * the string is sized to it, and a second call fills it, with kSubstitute replacing invalid
 * sequences.
 */
#include "localisation/TextCodec.h"

#include <unicode/ustring.h>

namespace qv {

namespace {
constexpr UChar32 kSubstitute = 0xFFFD;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    if (text.empty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()),
                         kSubstitute, nullptr, &status);
    std::u16string out(static_cast<std::size_t>(length), u'\0');
    // The preflight leaves status at U_BUFFER_OVERFLOW_ERROR, and ICU calls return at once on a
    // failing status, so it must be reset.
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), length, nullptr, text.data(),
                         static_cast<int32_t>(text.size()), kSubstitute, nullptr, &status);
    // A failure in the second call yields an empty string, never a partial one.
    return U_SUCCESS(status) ? out : std::u16string{};
}

std::string Utf16ToUtf8(std::u16string_view text) {
    if (text.empty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strToUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()),
                       kSubstitute, nullptr, &status);
    std::string out(static_cast<std::size_t>(length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), length, nullptr, text.data(), static_cast<int32_t>(text.size()),
                       kSubstitute, nullptr, &status);
    return U_SUCCESS(status) ? out : std::string{};
}

} // namespace qv
