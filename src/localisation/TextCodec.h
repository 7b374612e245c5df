// Conversions between the UTF-8 text the program works in and the UTF-16LE
// text of stored records and ui.local. Invalid sequences become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace qv {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace qv
