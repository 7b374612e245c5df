#include "platform/linux/IcuLocale.h"
#include "platform/linux/ShippedLanguageNames.h"
#include "platform/locale/FixedLocale.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <vector>

namespace qv {
namespace {

// Sets the locale variables for one test and puts back what was there.
class LocaleVariables {
public:
    LocaleVariables() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            FSaved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~LocaleVariables() {
        for (std::size_t i = 0; i < kNames.size(); ++i)
            Set(kNames[i], FSaved[i]);
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    static constexpr std::array<const char*, 3> kNames{"LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::vector<std::optional<std::string>> FSaved;
};

struct EnvironmentCase {
    const char* name;
    std::optional<std::string> lcAll, lcMessages, lang;
    std::string languageId;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) {
    *os << c.name;
}

class DefaultLanguage : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(DefaultLanguage, ComesFromTheFirstSetLocaleVariable) {
    const EnvironmentCase& c = GetParam();
    const LocaleVariables restore;
    LocaleVariables::Set("LC_ALL", c.lcAll);
    LocaleVariables::Set("LC_MESSAGES", c.lcMessages);
    LocaleVariables::Set("LANG", c.lang);
    EXPECT_EQ(IcuLocale().DefaultLanguageId(), c.languageId);
}

const std::nullopt_t unset = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Variables, DefaultLanguage,
    ::testing::Values(
        EnvironmentCase{"SimplifiedChinese", unset, unset, "zh_CN.UTF-8", "0804"},
        EnvironmentCase{"TraditionalChinese", unset, unset, "zh_TW", "0404"},
        EnvironmentCase{"Russian", unset, unset, "ru_RU", "0419"},
        EnvironmentCase{"German", unset, unset, "de_DE", "0407"},
        EnvironmentCase{"SpanishOfSpain", unset, unset, "es_ES.UTF-8", "0C0A"},
        EnvironmentCase{"ValencianModifier", unset, unset, "ca_ES@valencia", "0803"},
        EnvironmentCase{"BareGerman", unset, unset, "de", "0407"},
        EnvironmentCase{"BareEnglish", unset, unset, "en", "0409"},
        EnvironmentCase{"BareChinese", unset, unset, "zh", "0804"},
        EnvironmentCase{"PlainC", unset, unset, "C", "0409"},
        EnvironmentCase{"CWithCodeSet", unset, unset, "C.UTF-8", "0409"},
        EnvironmentCase{"Posix", unset, unset, "POSIX", "0409"},
        EnvironmentCase{"NothingSet", unset, unset, unset, "0409"},
        EnvironmentCase{"Empty", "", "", "", "0409"},
        EnvironmentCase{"UnknownLanguage", unset, unset, "xx_YY", "0409"},
        EnvironmentCase{"OverlongName", unset, unset, std::string(400, 'a'), "0409"},
        EnvironmentCase{"LcAllFirst", "ru_RU.UTF-8", "de_DE", "zh_CN", "0419"},
        EnvironmentCase{"LcMessagesBeforeLang", unset, "de_DE.UTF-8", "zh_CN", "0407"},
        // LC_ALL=C asks for the C locale, whatever LANG says.
        EnvironmentCase{"CInLcAllMeansEnglish", "C", unset, "zh_TW.UTF-8", "0409"},
        EnvironmentCase{"PosixInLcMessagesMeansEnglish", unset, "POSIX", "ru_RU", "0409"},
        EnvironmentCase{"EmptyCountsAsUnset", "", unset, "ru_RU", "0419"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageIdOfLocaleName, GivesAnIdentifierForScriptModifiers) {
    const auto serbianLatin = LanguageIdOfLocaleName("sr_RS@latin");
    ASSERT_TRUE(serbianLatin);
    EXPECT_EQ(serbianLatin->size(), 4u);
    EXPECT_FALSE(LanguageIdOfLocaleName("C.UTF-8"));
    EXPECT_FALSE(LanguageIdOfLocaleName(""));
}

struct NameCase {
    std::string languageId;
    std::string name;
};

const std::vector<NameCase> kNameCases{{"0409", "English"},
                                       {"0407", "Deutsch"},
                                       {"0419", "русский"},
                                       {"0804", "中文（简体）"},
                                       {"0404", "中文（繁體）"},
                                       {"0c0a", "español"},
                                       {"0000", ""},
                                       {"1234", ""},
                                       {"409", ""},
                                       {"04090", ""},
                                       {"zz09", ""},
                                       {"", ""}};

TEST(IcuLocale, NamesLanguagesInTheirOwnLanguage) {
    const IcuLocale locale;
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.languageId);
        EXPECT_EQ(locale.NativeLanguageName(c.languageId), c.name);
    }
}

// The system locale takes the shipped languages' names from the build's
// table and asks ICU for the others: the same names either way.
TEST(SystemLocale, NamesLanguagesAsIcuDoes) {
    const auto locale = CreateSystemLocale();
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.languageId);
        EXPECT_EQ(locale->NativeLanguageName(c.languageId), c.name);
    }
}

TEST(SystemLocale, TheShippedNamesAreIcusOwnInEitherCase) {
    const IcuLocale icu;
    const auto system = CreateSystemLocale();
    ASSERT_FALSE(ShippedLanguageNames().empty());
    for (const auto& [id, name] : ShippedLanguageNames()) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name, icu.NativeLanguageName(id));
        std::string lower(id);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(system->NativeLanguageName(lower), name);
    }
}

TEST(IcuLocale, TellsScriptsApartWhereALanguageHasSeveral) {
    const IcuLocale locale;
    EXPECT_NE(locale.NativeLanguageName("0804"), locale.NativeLanguageName("0404"));
    EXPECT_NE(locale.NativeLanguageName("081A"), locale.NativeLanguageName("0C1A"));
    EXPECT_FALSE(locale.NativeLanguageName("081A").empty());
}

TEST(FixedLocale, LooksUpIdentifiersInEitherCase) {
    const FixedLocale locale("0C0A", {{"0C0A", "español"}});
    EXPECT_EQ(locale.DefaultLanguageId(), "0C0A");
    EXPECT_EQ(locale.NativeLanguageName("0c0a"), "español");
    EXPECT_EQ(locale.NativeLanguageName("0409"), "");
}

TEST(LanguageIdText, WritesFourUpperCaseDigits) {
    EXPECT_EQ(LanguageIdText(0x0C0A), "0C0A");
    EXPECT_EQ(LanguageIdText(0x9), "0009");
    EXPECT_EQ(LanguageIdText(0x1FFFF), "FFFF");
}

} // namespace
} // namespace qv
