// Folding through the system's invariant lower-case mapping, character by
// character, so that a code point never becomes two.
#include "platform/text/CaseFold.h"

#include <windows.h>

#include <climits>

namespace qv {

namespace {

// One code point as UTF-16; false for surrogates and values beyond Unicode.
bool Encode(char32_t c, wchar_t (&units)[2], int& count) {
    // Surrogate values and anything above U+10FFFF have no UTF-16 form, so FoldCodePoint hands
    // them back unchanged.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return false;
    if (c < 0x10000) {
        units[0] = static_cast<wchar_t>(c);
        count = 1;
    } else {
        // Above the BMP a code point becomes a pair: U+1F600 minus 0x10000 is 0xF600, giving
        // 0xD800+0x3D=0xD83D and 0xDC00+0x200=0xDE00.
        units[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        count = 2;
    }
    return true;
}

} // namespace

char32_t FoldCodePoint(char32_t c) {
    wchar_t units[2];
    int count = 0;
    if (!Encode(c, units, count))
        return c;
    wchar_t lower[2];
    // Only a mapping of the same unit count is taken; any other result, failure (0) included,
    // keeps the code point as it was.
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, units, count, lower, 2, nullptr,
                      nullptr, 0) != count)
        return c;
    if (count == 1)
        return lower[0];
    // Reverses the pair encoding of Encode, so 0xD83D, 0xDE00 comes back as U+1F600.
    return 0x10000 + ((static_cast<char32_t>(lower[0]) - 0xD800) << 10) +
           (static_cast<char32_t>(lower[1]) - 0xDC00);
}

std::optional<std::string> FoldUtf8(std::string_view text) {
    if (text.empty())
        return std::string();
    // Keeps the length within the int that the conversion calls take.
    if (text.size() > INT_MAX / 2)
        return std::nullopt;
    const int size = static_cast<int>(text.size());
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    // With MB_ERR_INVALID_CHARS invalid UTF-8 yields 0 here, which becomes nullopt instead of
    // U+FFFD replacements.
    if (length <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    // Per character: a mapping of the whole text could join or split them.
    std::wstring folded;
    folded.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        // A high surrogate with a unit after it is mapped as one pair; the check on i + 1 keeps
        // the read inside the text.
        const bool pair = wide[i] >= 0xD800 && wide[i] <= 0xDBFF && i + 1 < wide.size();
        const int count = pair ? 2 : 1;
        wchar_t lower[2] = {wide[i], pair ? wide[i + 1] : L'\0'};
        wchar_t mapped[2];
        if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, lower, count, mapped, 2, nullptr,
                          nullptr, 0) == count)
            folded.append(mapped, static_cast<std::size_t>(count));
        else
            folded.append(lower, static_cast<std::size_t>(count));
        // Steps over the low surrogate just handled with its pair.
        i += static_cast<std::size_t>(count - 1);
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, folded.data(), static_cast<int>(folded.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, folded.data(), static_cast<int>(folded.size()), out.data(),
                        bytes, nullptr, nullptr);
    return out;
}

} // namespace qv
