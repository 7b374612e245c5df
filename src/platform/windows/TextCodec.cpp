// The translation file's and the records' UTF-16LE text on Windows, where
// wchar_t is that same UTF-16.
#include "localisation/TextCodec.h"

#include "platform/windows/WideText.h"

namespace qv {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::u16string Utf8ToUtf16(std::string_view text) {
    const std::wstring wide = win::Widen(text);
    return std::u16string(wide.begin(), wide.end());
}

std::string Utf16ToUtf8(std::u16string_view text) {
    return win::Narrow(std::wstring_view(reinterpret_cast<const wchar_t*>(text.data()), text.size()));
}

} // namespace qv
