/*
 * Splits a UTF-16 command line into UTF-8 arguments by the system's quoting rules and drops the
 * program's name; ProgramArguments feeds it this process's own command line.
 */
#include "platform/windows/WinCommandLine.h"

#include "platform/windows/WideText.h"

#include <windows.h>

#include <shellapi.h>

namespace qv::win {

std::vector<std::string> ArgumentsOf(std::wstring_view commandLine) {
    // An empty text would stand for this program's path alone.
    if (commandLine.empty())
        return {};
    const std::wstring text(commandLine);
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(text.c_str(), &count);
    if (split == nullptr)
        return {};
    std::vector<std::string> arguments;
    // Index 0 is the program's name, so the loop starts at 1.
    for (int i = 1; i < count; ++i)
        arguments.push_back(Narrow(split[i]));
    LocalFree(split);
    return arguments;
}

std::vector<std::string> ProgramArguments() {
    return ArgumentsOf(GetCommandLineW());
}

} // namespace qv::win
