/*
 * Tests TuiLanguage, which loads a localisation file of languages and source texts, looks
 * languages up by index and short ID, and names them through a Locale. SetLang makes one
 * language's translation list the one the free Translate function reads, then walks every
 * registered LanguageClient so it can retranslate what it shows. When a language changes, the
 * expected snapshots show the old list being dropped in a backward walk before the new one is
 * applied in a forward walk. ParseTranslationText turns "key=value" lines into a TranslationList.
 */
#include "LocalisationTestData.h"

#include "localisation/uiLanguage.h"
#include "platform/locale/FixedLocale.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

using test::LocalisationData;
using ::testing::ElementsAre;

// The name table holds only 0407, 0419 and 0804, while the default ID comes from the argument, so
// GetOSDefaultLang can return an ID the table cannot name. 0804 is named here although
// german_russian has no such language, and the unknown-ID test relies on that.
std::unique_ptr<Locale> TestLocale(std::string defaultId = "0409") {
    return std::make_unique<FixedLocale>(
        std::move(defaultId), std::map<std::string, std::string>{{"0407", "Deutsch"},
                                                                 {"0419", "русский"},
                                                                 {"0804", "中文（简体）"}});
}

// A window that keeps only the texts it shows, as a drawn scene does, and
// records what it shows after every retranslation.
class FakeScene final : public LanguageClient {
public:
    explicit FakeScene(std::vector<std::string> texts) : FTexts(std::move(texts)) {}
    // Each walk translates the text currently held, not its source. So after German, Translate
    // must map "Anwenden" back before Russian is applied, or German would stay wherever Russian
    // has no line.
    void RetranslateTexts() override {
        for (std::string& text : FTexts)
            text = Translate(text);
        // One snapshot per walk, so a test can count the walks and check their order.
        Seen.push_back(FTexts);
    }
    std::vector<std::vector<std::string>> Seen;

private:
    std::vector<std::string> FTexts;
};

class TuiLanguageTest : public test::TranslationStateTest {};

TEST_F(TuiLanguageTest, LooksUpLanguagesByIndexAndShortID) {
    const TuiLanguage language(TestLocale(), LocalisationData("two_languages.ui.local"));
    ASSERT_EQ(language.LoadStatus(), UiLocalStatus::Loaded);
    struct Case {
        int index;
        std::string shortId;
    };
    // Index 2 is one past the two languages in the file. It, 5, -1 and INT_MIN all give an empty
    // ID rather than failing.
    for (const Case& c : std::vector<Case>{{0, "0409"},
                                           {1, "0804"},
                                           {5, ""},
                                           {-1, ""},
                                           {2, ""},
                                           {std::numeric_limits<int>::min(), ""}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(language.GetLanguageShortIDByIndex(c.index), c.shortId);
    }
    EXPECT_EQ(language.GetLanguageIndexByShortID("0804"), 1);
    EXPECT_EQ(language.GetLanguageIndexByShortID("0409"), 0);
    // 0419 is known to the locale but absent from this file, so it gets -1 like the empty ID.
    EXPECT_EQ(language.GetLanguageIndexByShortID("0419"), -1);
    EXPECT_EQ(language.GetLanguageIndexByShortID(""), -1);
    // Source texts come back in file order.
    EXPECT_THAT(language.SourceTexts(), ElementsAre("Apply", "Cancel", "Warning"));
}

TEST_F(TuiLanguageTest, TranslatesExactlyAndKeepsTextsWithoutTranslation) {
    TuiLanguage language(TestLocale(), LocalisationData("german_russian.ui.local"));
    language.SetLang("0407");
    struct Case {
        std::string text;
        std::string shown;
    };
    // Matching is exact, so a case change or a trailing space passes through unchanged. Warning's
    // empty translation shows the source rather than a blank, and an empty text stays empty.
    for (const Case& c : std::vector<Case>{{"Apply", "Anwenden"},
                                           {"apply", "apply"},
                                           {"Apply ", "Apply "},
                                           {"Warning", "Warning"}, // empty translation
                                           {"Cancel", "Abbrechen"},
                                           {"Not listed", "Not listed"},
                                           {"", ""}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Translate(c.text), c.shown);
    }
}

TEST_F(TuiLanguageTest, WindowsFollowEveryLanguageChangeAndReturnToEnglish) {
    FakeScene scene({"Apply", "Warning", "Cancel"});
    // Construction only registers the scene and does not walk it, which is why the first snapshot
    // belongs to 0407.
    TuiLanguage language(TestLocale(), LocalisationData("german_russian.ui.local"), &scene);

    language.SetLang("0407");
    // Russian has no line for Apply: the scene must show English, not German.
    language.SetLang("0419");
    // "en" becomes Lang() and leaves no list active. The next test shows that an ID missing from
    // the file keeps the old language instead.
    language.SetLang("en");

    // Five snapshots: one for the first change, which has nothing to drop, and two for each later
    // change.
    EXPECT_THAT(scene.Seen, ElementsAre(
                                // 0407: nothing active before, one forward walk
                                ElementsAre("Anwenden", "Warning", "Abbrechen"),
                                // 0419: German dropped backwards, then Russian
                                ElementsAre("Apply", "Warning", "Cancel"),
                                ElementsAre("Apply", "Предупреждение", "Отмена"),
                                // en: Russian dropped backwards, then no list
                                ElementsAre("Apply", "Warning", "Cancel"),
                                ElementsAre("Apply", "Warning", "Cancel")));
    EXPECT_FALSE(HasActiveTranslationList());
    EXPECT_EQ(language.Lang(), "en");
}

TEST_F(TuiLanguageTest, UnknownShortIDKeepsTheLanguageInForce) {
    FakeScene scene({"Cancel"});
    TuiLanguage language(TestLocale(), LocalisationData("german_russian.ui.local"), &scene);
    std::vector<std::pair<std::string, std::string>> raised;
    // The handler receives the component, the short ID in force and the locale's long name for it.
    language.OnLanguageChanged = [&](TuiLanguage& component, const std::string& shortId,
                                     const std::string& longName) {
        EXPECT_EQ(&component, &language);
        raised.emplace_back(shortId, longName);
    };

    // Each of the three calls, including the two with unknown IDs, walks the scene once and raises
    // the event with Russian still in force.
    language.SetLang("0419");
    language.SetLang("0804"); // in the locale table but not in the file
    language.SetLang("");

    EXPECT_EQ(language.Lang(), "0419");
    EXPECT_EQ(Translate("Cancel"), "Отмена");
    // The windows are walked again with the language in force.
    EXPECT_THAT(scene.Seen,
                ElementsAre(ElementsAre("Отмена"), ElementsAre("Отмена"), ElementsAre("Отмена")));
    const std::pair<std::string, std::string> russian{"0419", "русский"};
    EXPECT_THAT(raised, ElementsAre(russian, russian, russian));
}

TEST_F(TuiLanguageTest, NamesLanguagesThroughTheLocale) {
    const TuiLanguage language(TestLocale("0C0A"), LocalisationData("two_languages.ui.local"));
    EXPECT_EQ(language.GetOSDefaultLang(), "0C0A");
    EXPECT_EQ(language.GetLanguageLongNameByLangID("0407"), "Deutsch");
    EXPECT_EQ(language.GetLanguageLongNameByShortID("0804"), "中文（简体）");
    // Neither "0c0a" nor the empty ID is in the locale's name table, so both give an empty name.
    EXPECT_EQ(language.GetLanguageLongNameByShortID("0c0a"), "");
    EXPECT_EQ(language.GetLanguageLongNameByLangID(""), "");
}

TEST_F(TuiLanguageTest, OwnersCountWhileTheirManagerLives) {
    // Only managers given an owner window are counted, and even with a missing file. The unowned
    // one adds nothing, and leaving the block removes both counts.
    const int before = uiParentFormCount();
    FakeScene first({}), second({});
    {
        const TuiLanguage a(TestLocale(), LocalisationData("missing.ui.local"), &first);
        const TuiLanguage b(TestLocale(), LocalisationData("missing.ui.local"), &second);
        const TuiLanguage unowned(TestLocale(), LocalisationData("missing.ui.local"));
        EXPECT_EQ(uiParentFormCount(), before + 2);
    }
    EXPECT_EQ(uiParentFormCount(), before);
}

// A window that closes another while the language changes.
class ClosingScene final : public LanguageClient {
public:
    explicit ClosingScene(LanguageClient& other) : FOther(other) {}
    // Unregisters the other client from inside the walk, to show that the walk sees removals made
    // while it runs.
    void RetranslateTexts() override {
        UnregisterLanguageClient(FOther);
        ++Calls;
    }
    int Calls = 0;

private:
    LanguageClient& FOther;
};

TEST_F(TuiLanguageTest, AWindowClosedDuringTheWalkIsNotCalled) {
    FakeScene closed({"Apply"});
    ClosingScene closing(closed);
    // Registration order is closing, closed, closing again. The duplicate is not called a second
    // time, and closed is dropped before its turn, so its Seen stays empty.
    RegisterLanguageClient(closing);
    RegisterLanguageClient(closed);
    RegisterLanguageClient(closing); // twice: still called once per walk

    RetranslateLanguageClients();

    EXPECT_EQ(closing.Calls, 1);
    EXPECT_TRUE(closed.Seen.empty());
    // Closing is unregistered as often as it was registered, before both stack objects go.
    UnregisterLanguageClient(closing);
    UnregisterLanguageClient(closing);
}

TEST_F(TuiLanguageTest, MissingAndEmptyFilesTranslateNothing) {
    // A missing file and a file with empty lists behave alike. No languages exist, so
    // SetLang("0409") leaves Lang() empty, activates no list, and Translate returns its input.
    for (const char* name : {"missing.ui.local", "empty_lists.ui.local"}) {
        SCOPED_TRACE(name);
        TuiLanguage language(TestLocale(), LocalisationData(name));
        EXPECT_TRUE(language.Languages().empty());
        EXPECT_TRUE(language.SourceTexts().empty());
        language.SetLang("0409");
        EXPECT_FALSE(HasActiveTranslationList());
        EXPECT_EQ(Translate("Apply"), "Apply");
        EXPECT_EQ(language.Lang(), "");
    }
}

TEST(TranslationText, SplitsAtTheFirstEqualsSign) {
    // Lines split at CRLF, at a lone LF and at a lone CR, which is why "Last=x" stands alone. A
    // line without '=' and one with an empty key are dropped, and an empty value is kept. The
    // second Speed does not replace the first, and entries come out sorted by key.
    const TranslationList list = ParseTranslationText(
        "Speed=Tempo = schnell\r\nNo equals sign\r\n=orphan\r\nEmpty=\nSpeed=second\rLast=x");
    EXPECT_THAT(list,
                ElementsAre(std::pair<const std::string, std::string>{"Empty", ""},
                            std::pair<const std::string, std::string>{"Last", "x"},
                            std::pair<const std::string, std::string>{"Speed", "Tempo = schnell"}));
}

} // namespace
} // namespace qv
