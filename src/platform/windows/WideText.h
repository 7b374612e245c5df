// UTF-8, the program's text, to and from the UTF-16 of the Windows API.
// Invalid sequences become U+FFFD, as the system's own conversion does.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qv::win {

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

} // namespace qv::win
