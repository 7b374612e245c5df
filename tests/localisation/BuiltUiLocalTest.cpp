// The ui.local that the build places beside the programs.
#include "localisation/uiLanguage.h"
#include "platform/locale/FixedLocale.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(BuiltUiLocal, HoldsTheLanguagesInTheirStoredOrder) {
    const TuiLanguage language(
        std::make_unique<FixedLocale>("0409", std::map<std::string, std::string>{}),
        QUORVANE_BUILT_UI_LOCAL);
    ASSERT_EQ(language.LoadStatus(), UiLocalStatus::Loaded);
    std::vector<std::string> shortIds;
    for (const auto& entry : language.Languages())
        shortIds.push_back(entry.ShortID);
    EXPECT_THAT(shortIds, ::testing::ElementsAre("0409", "0804", "0404", "0419"));
    // English lists every source text and translates none of them.
    EXPECT_THAT(language.SourceTexts(), ::testing::Contains("Apply"));
    for (const auto& [source, translation] :
         ParseTranslationText(language.Languages()[0].TranslationText))
        EXPECT_EQ(translation, "") << source;
}

} // namespace
} // namespace qv
