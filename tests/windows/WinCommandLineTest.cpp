// The program's arguments from the UTF-16 command line.
#include "platform/windows/WinCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::win {
namespace {

struct CommandLineCase {
    const wchar_t* commandLine;
    std::vector<std::string> arguments;
};

class ArgumentsOfCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(ArgumentsOfCommandLine, AreSplitAfterTheProgramAndKeptWhole) {
    EXPECT_EQ(ArgumentsOf(GetParam().commandLine), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ArgumentsOfCommandLine,
    ::testing::Values(
        CommandLineCase{L"", {}},
        CommandLineCase{L"quorvanectl.exe", {}},
        CommandLineCase{L"\"C:\\Program Files\\q.exe\" apply", {"apply"}},
        // Outside any ANSI code page: Cyrillic, CJK and a character beyond the BMP.
        CommandLineCase{L"q.exe profile export \"\u041F\u0440\u043E\u0444\u0438\u043B\u044C "
                        L"\u8A2D\u5B9A \U0001F5B1.pfd\"",
                        {"profile", "export",
                         "\u041F\u0440\u043E\u0444\u0438\u043B\u044C \u8A2D\u5B9A \U0001F5B1.pfd"}},
        CommandLineCase{L"q.exe a\\\"b \"\" \"c d\"", {"a\"b", "", "c d"}}));

} // namespace
} // namespace qv::win
