// The program's arguments as UTF-8. argv of main() holds them in the ANSI
// code page, which loses every character outside it (a file name in another
// script); the UTF-16 command line keeps them all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv::win {

// The arguments after the program's name in `commandLine`, split by the
// system's rules for quotes and backslashes, in UTF-8.
std::vector<std::string> ArgumentsOf(std::wstring_view commandLine);

// ArgumentsOf(GetCommandLineW()).
std::vector<std::string> ProgramArguments();

} // namespace qv::win
