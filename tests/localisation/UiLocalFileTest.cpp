/*
 * Checks reading, encoding and decoding of ui.local images. ReadUiLocalFile returns a status
 * together with the decoded content. EncodeUiLocal and DecodeUiLocal convert between content and
 * bytes and must round-trip. A TuiLanguage built from a broken file must behave as if no file
 * existed. SplitLines must treat each line ending alike.
 */
#include "LocalisationTestData.h"
#include "TempDir.h"

#include "localisation/UiLocalFile.h"
#include "localisation/uiLanguage.h"
#include "platform/locale/FixedLocale.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace qv {
namespace {

using test::LocalisationData;
using ::testing::ElementsAre;

// The locale is fixed to 0409 with an empty map, so the results do not depend on the machine's
// settings.
std::unique_ptr<Locale> TestLocale() {
    return std::make_unique<FixedLocale>("0409", std::map<std::string, std::string>{});
}

// The fixture undoes the process-wide translation state that SetLang changes, after each file.
class BrokenUiLocal : public test::TranslationStateTest,
                      public ::testing::WithParamInterface<const char*> {};

TEST_P(BrokenUiLocal, ReadsAsNoFile) {
    const auto path = LocalisationData("broken") / (std::string(GetParam()) + ".ui.local");
    // A missing data file would read as Missing rather than Malformed and would not exercise the
    // decoder, so its absence fails at once.
    ASSERT_TRUE(std::filesystem::exists(path)) << path;

    EXPECT_EQ(ReadUiLocalFile(path).Status, UiLocalStatus::Malformed);
    TuiLanguage language(TestLocale(), path);
    EXPECT_TRUE(language.Languages().empty());
    EXPECT_TRUE(language.SourceTexts().empty());
    // Even with a language set, Translate returns the source text unchanged.
    language.SetLang("0409");
    EXPECT_EQ(Translate("Apply"), "Apply");
}

// Each name is a data file under broken/ with one specific fault in its counts or lengths.
INSTANTIATE_TEST_SUITE_P(Files, BrokenUiLocal,
                         ::testing::Values("empty_file", "cut_in_source_count",
                                           "negative_source_count", "source_count_past_end",
                                           "huge_source_count", "odd_byte_length",
                                           "no_language_count", "negative_language_count",
                                           "language_count_past_end", "no_translation_text",
                                           "cut_in_translation_text"));

TEST(UiLocalFile, ReadsLanguagesInFileOrderAndIgnoresTrailingBytes) {
    for (const char* name : {"two_languages.ui.local", "trailing_bytes.ui.local"}) {
        SCOPED_TRACE(name);
        const UiLocalReadResult file = ReadUiLocalFile(LocalisationData(name));
        ASSERT_EQ(file.Status, UiLocalStatus::Loaded);
        // Texts keep their CRLF endings, and bytes after the last language do not make the file
        // Malformed.
        EXPECT_EQ(file.Content.SourceText, "Apply\r\nWarning\r\nCancel\r\n");
        ASSERT_EQ(file.Content.Languages.size(), 2u);
        EXPECT_EQ(file.Content.Languages[0].ShortID, "0409");
        EXPECT_EQ(file.Content.Languages[0].TranslationText, "Apply=\r\nWarning=\r\nCancel=\r\n");
        EXPECT_EQ(file.Content.Languages[1].ShortID, "0804");
        EXPECT_EQ(file.Content.Languages[1].TranslationText,
                  "Apply=应用\r\nWarning=警告\r\nCancel=取消\r\n");
    }
}

TEST(UiLocalFile, EncodesWhatItDecodes) {
    // The content includes a character beyond U+FFFF and an entry with an empty identifier and
    // empty text, to show that both round-trip.
    const UiLocalContent content{"Apply\r\nMouse \U0001F5B1\r\n",
                                 {{"0409", "Apply=\r\n"}, {"0804", "Apply=应用\r\n"}, {"", ""}}};
    const auto image = EncodeUiLocal(content);
    ASSERT_TRUE(image);
    const auto decoded = DecodeUiLocal(*image);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->SourceText, content.SourceText);
    ASSERT_EQ(decoded->Languages.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(decoded->Languages[i].ShortID, content.Languages[i].ShortID);
        EXPECT_EQ(decoded->Languages[i].TranslationText, content.Languages[i].TranslationText);
    }
    // The image of the two-language data file, built independently.
    const UiLocalContent twoLanguages{"Apply\r\nWarning\r\nCancel\r\n",
                                      {{"0409", "Apply=\r\nWarning=\r\nCancel=\r\n"},
                                       {"0804", "Apply=应用\r\nWarning=警告\r\nCancel=取消\r\n"}}};
    // Matching the checked-in file ties the encoder to the bytes the reader is tested on.
    EXPECT_EQ(EncodeUiLocal(twoLanguages),
              test::ReadFileBytes(LocalisationData("two_languages.ui.local")));
}

TEST(UiLocalFile, RefusesImagesOverTheSizeLimit) {
    UiLocalContent content;
    // A source text of half the limit alone already makes the image too large, so encoding returns
    // nothing.
    content.SourceText.assign(kMaxUiLocalSize / 2, 'a');
    EXPECT_FALSE(EncodeUiLocal(content));

    const test::TempDir folder;
    const auto path = folder / "ui.local";
    test::WriteFileBytes(path, {});
    // The empty file is grown to one byte past the limit, so the size check alone must give
    // TooLarge.
    std::filesystem::resize_file(path, kMaxUiLocalSize + 1);
    EXPECT_EQ(ReadUiLocalFile(path).Status, UiLocalStatus::TooLarge);
}

TEST(UiLocalFile, TellsMissingAndUnreadableFiles) {
    const test::TempDir folder;
    EXPECT_EQ(ReadUiLocalFile(folder / "ui.local").Status, UiLocalStatus::Missing);
    // A directory exists but cannot be read as a file, which must give Unreadable rather than
    // Missing.
    EXPECT_EQ(ReadUiLocalFile(folder.path()).Status, UiLocalStatus::Unreadable);
}

TEST(UiLocalFile, SplitsLinesAtEveryLineEnding) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // CRLF, LF and a lone CR each end a line. A last line without an ending still counts, while a
    // final ending adds no empty line. "\r\r\n" gives two empty lines, so CR followed by LF is one
    // ending.
    for (const Case& c : std::vector<Case>{
             {"", {}},
             {"a\r\n", {"a"}},
             {"a\r\nb", {"a", "b"}},
             {"a\nb\rc\r\n", {"a", "b", "c"}},
             {"a\r\n\r\nb\r\n", {"a", "", "b"}},
             {"\r\r\n", {"", ""}},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitLines(c.text), c.lines);
    }
}

} // namespace
} // namespace qv
