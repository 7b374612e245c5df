/*
 * Checks the chain that turns per-language translation text files into a ui.local image.
 * ParseTranslationSource reads one file into numbered source and translation pairs, and
 * ParseKeptTexts reads the texts exempt from completeness. CompileUiLocal checks each language
 * against a reference file and returns an image, warnings or an error. CompileUiLocalFolder reads
 * one <id>.txt per identifier from a folder. The command-line tool is run through the shell to
 * check its exit code, stderr and output file. Images are compared byte for byte with a checked-in
 * expected file.
 */
#include "LocalisationTestData.h"
#include "TempDir.h"

#include "UiLocalCompiler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qv {
namespace {

using test::LocalisationData;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// These are the three languages whose files sit in the sources test folder; the tool tests pass
// the same identifiers in the same order.
const std::vector<std::string> kSourceLanguages{"0409", "0407", "0419"};

TEST(TranslationSource, ReadsLinesAndSkipsBlanksAndComments) {
    const auto parsed = ParseTranslationSource(
        "0407.txt", "\xEF\xBB\xBF# Main window\r\n\r\n  \t\nApply=Anwenden\r\nSpeed=a=b\nEmpty=");
    ASSERT_TRUE(parsed.Lines) << parsed.Error;
    ASSERT_EQ(parsed.Lines->size(), 3u);
    // Only the first '=' splits a line, so Speed keeps "a=b" as its translation, and an empty
    // translation is accepted.
    const std::vector<std::tuple<int, std::string, std::string>> expected{
        {4, "Apply", "Anwenden"}, {5, "Speed", "a=b"}, {6, "Empty", ""}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& line = (*parsed.Lines)[i];
        EXPECT_EQ(std::tie(line.LineNumber, line.Source, line.Translation), expected[i]);
    }
}

TEST(TranslationSource, RefusesFaultyLinesNamingFileAndLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // Each message begins with file:line for the faulty line, even after skipped lines, and
    // invalid UTF-8 is refused even inside a comment.
    for (const Case& c : std::vector<Case>{
             {"no equals sign", "Apply=\nWarning\n", "x.txt:2: no '='"},
             {"duplicate", "Apply=A\n\nApply=B\n", "x.txt:3: duplicate source text \"Apply\""},
             {"empty source", "=Anwenden\n", "x.txt:1: empty source text"},
             {"stray carriage return", "Apply=An\rwenden\n", "x.txt:1: carriage return"},
             {"cut sequence", "Apply=\xE4\xB8\n", "x.txt:1: invalid UTF-8"},
             {"lone continuation byte", "A=\x80\n", "x.txt:1: invalid UTF-8"},
             {"overlong slash", "A=\xC0\xAF\n", "x.txt:1: invalid UTF-8"},
             {"encoded surrogate", "A=\xED\xA0\x80\n", "x.txt:1: invalid UTF-8"},
             {"beyond U+10FFFF", "A=\xF4\x90\x80\x80\n", "x.txt:1: invalid UTF-8"},
             {"invalid in a comment", "A=\n# \xFF\n", "x.txt:2: invalid UTF-8"},
         }) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParseTranslationSource("x.txt", c.text);
        // Any error gives no lines at all, not a partial parse.
        EXPECT_FALSE(parsed.Lines);
        EXPECT_THAT(parsed.Error, StartsWith(c.error));
    }
}

TEST(UiLocalCompiler, WarnsAboutTextsMissingOrUnknownToEnglish) {
    const TranslationSourceFile english{"0409", "0409.txt", "Apply=\nWarning=\n"};
    const std::vector<TranslationSourceFile> languages{
        english, {"0407", "0407.txt", "Apply=Anwenden\nCancel=Abbrechen\n"}};
    // Without a kept list, gaps and unknown texts are only warnings and the image is still made.
    const UiLocalCompilation compiled = CompileUiLocal(english, languages);
    ASSERT_TRUE(compiled.Image) << compiled.Error;
    // An unknown text is reported at its own line in the language file, while a missing one names
    // the reference file and line.
    EXPECT_THAT(compiled.Warnings,
                ElementsAre(StartsWith("0407.txt:2: warning: \"Cancel\" is not listed"),
                            StartsWith("0407.txt: warning: lacks \"Warning\" (0409.txt line 2)")));
}

// With a list of kept texts every language must translate every other text.
TEST(UiLocalCompiler, RequiresCompleteTranslationsExceptTheKeptTexts) {
    const TranslationSourceFile english{"0409", "0409.txt", "Apply=\nDPI=\nWarning=\n"};
    const KeptTexts kept{"DPI"};
    struct Case {
        const char* name;
        std::string german;
        std::string error; // empty: compiles
    };
    // Kept texts may be left out or left empty; any other text left out or left empty is an error,
    // and no image is made.
    for (const Case& c : std::vector<Case>{
             {"complete", "Apply=Anwenden\nDPI=DPI\nWarning=Warnung\n", ""},
             {"kept text left out", "Apply=Anwenden\nWarning=Warnung\n", ""},
             {"kept text left empty", "Apply=Anwenden\nDPI=\nWarning=Warnung\n", ""},
             {"text left out", "Apply=Anwenden\nDPI=DPI\n",
              "0407.txt: lacks \"Warning\" (0409.txt line 3)"},
             {"text left empty", "Apply=\nDPI=DPI\nWarning=Warnung\n",
              "0407.txt: leaves empty \"Apply\" (0409.txt line 1)"},
         }) {
        SCOPED_TRACE(c.name);
        const std::vector<TranslationSourceFile> languages{english,
                                                           {"0407", "0407.txt", c.german}};
        const UiLocalCompilation compiled = CompileUiLocal(english, languages, &kept);
        // An empty Error means success, and Image is present exactly when Error is empty.
        EXPECT_EQ(compiled.Error, c.error);
        EXPECT_EQ(compiled.Image.has_value(), c.error.empty());
    }
    // A kept text that English does not list is a stale entry.
    const KeptTexts stale{"DPI", "Gone"};
    // Stale kept texts are refused even when the reference is the only language; DPI is listed, so
    // only Gone is named.
    EXPECT_EQ(CompileUiLocal(english, std::vector{english}, &stale).Error,
              "the kept text \"Gone\" is not listed in 0409.txt");
}

TEST(UiLocalCompiler, ReadsKeptTextLists) {
    // Comment and blank lines are skipped and the trailing carriage return is dropped, so "125Hz"
    // is read without it.
    const KeptTextsParse parsed = ParseKeptTexts("kept.list", "# comment\n\nDPI\r\n125Hz\n");
    ASSERT_TRUE(parsed.Texts) << parsed.Error;
    EXPECT_EQ(*parsed.Texts, (KeptTexts{"DPI", "125Hz"}));
    // Kept-list errors carry physical line numbers in the same file:line form as translation
    // sources.
    EXPECT_EQ(ParseKeptTexts("kept.list", "DPI\n\xFF\n").Error, "kept.list:2: invalid UTF-8");
}

TEST(UiLocalCompiler, FailsOnFaultyFilesAndRepeatedLanguages) {
    const TranslationSourceFile english{"0409", "0409.txt", "Apply=\n"};
    const TranslationSourceFile broken{"0407", "0407.txt", "Apply\n"};
    struct Case {
        const char* name;
        TranslationSourceFile reference;
        std::vector<TranslationSourceFile> languages;
        std::string error;
    };
    // A faulty reference fails even with no languages, and a language given twice is refused by
    // its short identifier.
    for (const Case& c : std::vector<Case>{
             {"faulty reference", broken, {}, "0407.txt:1:"},
             {"faulty language", english, {english, broken}, "0407.txt:1:"},
             {"language twice", english, {english, english}, "language 0409 is given twice"},
         }) {
        SCOPED_TRACE(c.name);
        const UiLocalCompilation compiled = CompileUiLocal(c.reference, c.languages);
        EXPECT_FALSE(compiled.Image);
        EXPECT_THAT(compiled.Error, StartsWith(c.error));
    }
}

TEST(UiLocalCompiler, CompilesTheSourceFolderToTheExpectedImage) {
    // Each identifier names a file <id>.txt inside the folder.
    const UiLocalCompilation compiled =
        CompileUiLocalFolder(LocalisationData("sources"), kSourceLanguages);
    ASSERT_TRUE(compiled.Image) << compiled.Error;
    // Comparing byte for byte means any change to the encoding or the language order makes this
    // test fail.
    EXPECT_EQ(*compiled.Image, test::ReadFileBytes(LocalisationData("sources.expected.ui.local")));
    EXPECT_THAT(compiled.Warnings, ElementsAre(HasSubstr("\"Cancel\" is not listed"),
                                               HasSubstr("lacks \"User Recorded\"")));
}

TEST(UiLocalCompiler, RefusesMissingFilesAndUnsafeNames) {
    struct Case {
        std::vector<std::string> languages;
        std::string error;
    };
    // An identifier is checked before it becomes a file name, so a path such as ../sources/0409 or
    // an empty string is refused rather than read.
    for (const Case& c : std::vector<Case>{
             {{"0409", "0411"}, "0411.txt: cannot read"},
             {{"../sources/0409"}, "\"../sources/0409\" is not a language short identifier"},
             {{""}, "\"\" is not a language short identifier"},
         }) {
        SCOPED_TRACE(c.error);
        const UiLocalCompilation compiled =
            CompileUiLocalFolder(LocalisationData("sources"), c.languages);
        EXPECT_FALSE(compiled.Image);
        EXPECT_THAT(compiled.Error, HasSubstr(c.error));
    }
    // With no files at all, the error names 0409.txt.
    const test::TempDir empty;
    EXPECT_THAT(CompileUiLocalFolder(empty.path(), kSourceLanguages).Error,
                HasSubstr("0409.txt: cannot read"));
}

// exitCode stays -1 when the tool did not exit normally.
struct ToolRun {
    int exitCode = -1;
    std::string errors;
};

// Runs the tool with std::system, discarding stdout and capturing stderr to a file in folder.
// Arguments are pasted into the shell command as given, so callers wrap paths in single quotes
// themselves.
ToolRun RunTool(const std::string& arguments, const test::TempDir& folder) {
    const auto errorFile = folder / "stderr.txt";
    const std::string command = std::string("'") + QUORVANE_UILOCAL_TOOL + "' " + arguments +
                                " >/dev/null 2>'" + errorFile.string() + "'";
    const int status = std::system(command.c_str());
    ToolRun run;
    // On POSIX, std::system returns a wait status, which these macros decode into the tool's exit
    // code.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errors(errorFile);
    std::ostringstream text;
    text << errors.rdbuf();
    run.errors = text.str();
    return run;
}

TEST(UiLocalTool, WritesTheExpectedImage) {
    const test::TempDir folder;
    const auto output = folder / "ui.local";
    // Warnings go to stderr but still leave exit code 0.
    const ToolRun run = RunTool("--sources '" + LocalisationData("sources").string() +
                                    "' --output '" + output.string() + "' 0409 0407 0419",
                                folder);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_THAT(run.errors, HasSubstr("lacks \"User Recorded\""));
    EXPECT_EQ(test::ReadFileBytes(output),
              test::ReadFileBytes(LocalisationData("sources.expected.ui.local")));
}

TEST(UiLocalTool, FailsWithFileAndLineAndWritesNothing) {
    const test::TempDir folder;
    test::WriteFileBytes(folder / "0409.txt", {'A', '=', '\n', 'B', '\n'});
    const auto output = folder / "ui.local";
    const ToolRun run = RunTool("--sources '" + folder.path().string() + "' --output '" +
                                    output.string() + "' 0409",
                                folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.errors, HasSubstr("0409.txt:2: no '='"));
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(UiLocalTool, RefusesAnIncompleteTranslationWhenAskedForACompleteOne) {
    const test::TempDir folder;
    const auto output = folder / "ui.local";
    // A kept list holding only a comment exempts nothing, so the missing "User Recorded",
    // otherwise only a warning, becomes an error.
    test::WriteFileBytes(folder / "kept.list", {'#', '\n'});
    const ToolRun run = RunTool("--sources '" + LocalisationData("sources").string() +
                                    "' --require-complete '" + (folder / "kept.list").string() +
                                    "' --output '" + output.string() + "' 0409 0407 0419",
                                folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.errors, HasSubstr("lacks \"User Recorded\""));
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(UiLocalTool, AnswersHelp) {
    const test::TempDir folder;
    EXPECT_EQ(RunTool("--help", folder).exitCode, 0);
    // Running with no arguments is a usage error and must give a nonzero exit.
    EXPECT_NE(RunTool("", folder).exitCode, 0);
}

} // namespace
} // namespace qv
