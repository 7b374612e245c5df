// The inih build of the config.ini reader and the library's process-wide
// options.
#include "app/IniFile.h"

#include <gtest/gtest.h>
#include <ini.h>

namespace qv {
namespace {

// The parser's options are process-wide; a parse must leave them as it found
// them for any other user of the library.
TEST(IniFile, LeavesTheParsersGlobalOptionsAsItFoundThem) {
    const bool inlineComments = ini_allow_inline_comments;
    const bool multiline = ini_allow_multiline;
    const bool useStack = ini_use_stack;
    const int maxLine = ini_max_line;
    const char* startComments = ini_start_comment_prefixes;
    IniFile::Parse("[S]\nk=v ; c\n");
    EXPECT_EQ(ini_allow_inline_comments, inlineComments);
    EXPECT_EQ(ini_allow_multiline, multiline);
    EXPECT_EQ(ini_use_stack, useStack);
    EXPECT_EQ(ini_max_line, maxLine);
    EXPECT_EQ(ini_start_comment_prefixes, startComments);
}

} // namespace
} // namespace qv
