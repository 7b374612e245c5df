// The tray menu's per-application entries for each state of the monitor,
// in English and through the translations.
#include "ui/AppProfileMenu.h"

#include "localisation/uiLanguage.h"
#include "platform/locale/FixedLocale.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using Action = TAppProfileMenuAction;

// Entry and Notice differ in the fourth field: true for an actionable entry, false for a notice. A
// notice is also disabled, unchecked and carries Action::None.
TAppProfileMenuEntry Entry(Action AAction, std::string AText, bool AEnabled, bool AChecked) {
    return {AAction, std::move(AText), AEnabled, true, AChecked};
}
TAppProfileMenuEntry Notice(std::string AText) {
    return {Action::None, std::move(AText), false, false, false};
}

// An X11 state with the second field true, which the DisplayNotOpened case shows the entries need.
// The rules file path is fixed, and the program, rule slot and fault are supplied by the caller.
TAppProfileMenuState Following(std::optional<std::string> AProgram, std::optional<int> ASlot = {},
                               std::optional<TRulesError> AFault = {}) {
    return {TDesktopSession::X11, true,
            std::move(AProgram),  ASlot,
            std::move(AFault),    "/home/u/.config/quorvane/app-profiles.json"};
}

struct MenuCase {
    const char* name;
    TAppProfileMenuState state;
    std::vector<TAppProfileMenuEntry> entries;
};

// Each case pairs a monitor state with the exact list of entries the menu must produce.
class MenuEntries : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuEntries, ShowWhatCanBeDoneForTheProgramInFront) {
    EXPECT_EQ(AppProfileMenuEntries(GetParam().state), GetParam().entries);
}

// Cases: Wayland gives its notice even with a program known. A default state and an X11 state with
// the second field false both give the X11 notice. With no program, the entries use a generic name
// and are disabled. A rule's slot 1 checks the second entry. A broken file disables both entries
// and adds a notice naming rule 3.
INSTANTIATE_TEST_SUITE_P(
    States, MenuEntries,
    ::testing::Values(
        MenuCase{"Wayland",
                 {TDesktopSession::Wayland, false, "firefox", 0, {}, ""},
                 {Notice("Per-application profiles are not available on Wayland")}},
        MenuCase{"NoSession", {}, {Notice("Per-application profiles need an X11 session")}},
        MenuCase{"DisplayNotOpened",
                 {TDesktopSession::X11, false, {}, {}, {}, ""},
                 {Notice("Per-application profiles need an X11 session")}},
        MenuCase{"NoProgramYet",
                 Following({}),
                 {Entry(Action::UseSlot0, "Use Profile 1 for the program in front", false, false),
                  Entry(Action::UseSlot1, "Use Profile 2 for the program in front", false, false)}},
        MenuCase{"ProgramWithoutRule",
                 Following("firefox"),
                 {Entry(Action::UseSlot0, "Use Profile 1 for firefox", true, false),
                  Entry(Action::UseSlot1, "Use Profile 2 for firefox", true, false)}},
        MenuCase{"ProgramWithRule",
                 Following("SuperTuxKart", 1),
                 {Entry(Action::UseSlot0, "Use Profile 1 for SuperTuxKart", true, false),
                  Entry(Action::UseSlot1, "Use Profile 2 for SuperTuxKart", true, true)}},
        MenuCase{"BrokenFile",
                 Following("firefox", {}, TRulesError{TRulesFault::BadRule, 3}),
                 {Entry(Action::UseSlot0, "Use Profile 1 for firefox", false, false),
                  Entry(Action::UseSlot1, "Use Profile 2 for firefox", false, false),
                  Notice("The rules file is not used: Rule 3 needs a program of at most 255 "
                         "bytes and a profile of 1 or 2.")}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each slot action maps to its profile index, and None maps to no slot.
TEST(AppProfileMenu, ActionsNameTheirSlots) {
    EXPECT_EQ(SlotOfAction(Action::UseSlot0), 0);
    EXPECT_EQ(SlotOfAction(Action::UseSlot1), 1);
    EXPECT_EQ(SlotOfAction(Action::None), std::nullopt);
}

// %n takes the nth argument, counting from 1. The result is not scanned again, so "%2" inside an
// argument stays literal.
TEST(AppProfileMenu, FillsPlaceholdersOnceAndLeavesOthers) {
    EXPECT_EQ(FillPlaceholders("%2 before %1", {"a", "b"}), "b before a");
    EXPECT_EQ(FillPlaceholders("%1", {"%2", "x"}), "%2"); // an argument is not filled again
    // A placeholder with no matching argument, a percent before a space and a trailing percent all
    // stay as they are.
    EXPECT_EQ(FillPlaceholders("100% of %3 %", {"a"}), "100% of %3 %");
    EXPECT_EQ(FillPlaceholders("%1%1", {"ab"}), "abab");
}

struct FaultCase {
    TRulesError error;
    const char* text;
};

// The number in each error appears in the text where the fault uses one, such as a size limit, a
// depth, a byte offset, a version, a rule number or a count. The string fills Unreadable,
// DuplicateKey and NotWritten.
TEST(AppProfileMenu, SaysWhatIsWrongWithTheFile) {
    const FaultCase cases[] = {
        {{TRulesFault::Unreadable, 0, "Permission denied"},
         "The file cannot be read: Permission denied"},
        {{TRulesFault::TooLarge, 262144}, "The file is larger than 262144 bytes."},
        {{TRulesFault::TooDeep, 64}, "The file nests values more than 64 levels deep."},
        {{TRulesFault::NotJson, 17}, "The file is not valid JSON (byte 17)."},
        {{TRulesFault::DuplicateKey, 0, "rules"}, "The key rules appears twice in one object."},
        {{TRulesFault::Layout}, "The file is not an object with a list of rules."},
        {{TRulesFault::NewerVersion, 2},
         "The file is of version 2, newer than this program reads."},
        {{TRulesFault::DuplicateProgram, 4}, "Rule 4 names the same program as an earlier rule."},
        {{TRulesFault::BadRule, 2},
         "Rule 2 needs a program of at most 255 bytes and a profile of 1 or 2."},
        {{TRulesFault::TooManyRules, 1000}, "The file has more than 1000 rules."},
        {{TRulesFault::BadProgramName}, "The program's name cannot be used in a rule."},
        {{TRulesFault::NotWritten, 0, "No space left on device"},
         "The file cannot be written: No space left on device"},
    };
    for (const FaultCase& c : cases)
        EXPECT_EQ(RulesFaultText(c.error), c.text);
    // RuleNotSavedText prefixes the fault text with its own lead-in.
    EXPECT_EQ(RuleNotSavedText({TRulesFault::NotJson, 5}),
              "The rule was not saved: The file is not valid JSON (byte 5).");
    // The notice names the file; the menu's line is kept short.
    EXPECT_EQ(RulesFileNotUsedText("/home/u/rules.json", {TRulesFault::Layout}),
              "The rules file /home/u/rules.json is not used: The file is not an object with a "
              "list of rules.");
}

// Every text of the entries has a translation in each shipped language.
TEST(AppProfileMenu, EveryTextIsTranslated) {
    // A fixed locale with an empty map, and translations loaded from the QUORVANE_UI_LOCAL folder.
    // Texts start out in English.
    TuiLanguage language(
        std::make_unique<FixedLocale>("0409", std::map<std::string, std::string>{}),
        QUORVANE_UI_LOCAL);
    // Chosen to produce every distinct entry text: both notices, the generic entries, the named
    // entries, and the rules-file notice from a fault.
    const std::vector<TAppProfileMenuState> states{
        {TDesktopSession::Wayland, false, {}, {}, {}, ""},
        {TDesktopSession::None, false, {}, {}, {}, ""},
        Following({}),
        Following("firefox", 0, TRulesError{TRulesFault::Layout})};
    // The English texts are collected in a fixed order. The loop per language must produce texts
    // in the same order, so that english[i++] lines up.
    std::vector<std::string> english;
    for (const auto& state : states)
        for (const auto& entry : AppProfileMenuEntries(state))
            english.push_back(entry.Text);
    // Walks every fault from 0 through NotWritten, which requires the enum values to be contiguous
    // from 0 with NotWritten last.
    for (int fault = 0; fault <= static_cast<int>(TRulesFault::NotWritten); ++fault)
        english.push_back(RuleNotSavedText({static_cast<TRulesFault>(fault), 1, "x"}));
    english.push_back(RulesFileNotUsedText("f", {TRulesFault::Layout}));

    // A translated text equal to the English one counts as untranslated. A leftover '%' means some
    // placeholder was not filled.
    for (const char* id : {"0804", "0404", "0419"}) {
        language.SetLang(id);
        // If SetLang did not take, every comparison below would run in the wrong language.
        ASSERT_EQ(language.Lang(), id);
        std::size_t i = 0;
        for (const auto& state : states)
            for (const auto& entry : AppProfileMenuEntries(state))
                EXPECT_NE(entry.Text, english[i++]) << id;
        for (int fault = 0; fault <= static_cast<int>(TRulesFault::NotWritten); ++fault) {
            const std::string text = RuleNotSavedText({static_cast<TRulesFault>(fault), 1, "x"});
            EXPECT_NE(text, english[i++]) << id;
            EXPECT_EQ(text.find('%'), std::string::npos) << id << ": " << text;
        }
        EXPECT_NE(RulesFileNotUsedText("f", {TRulesFault::Layout}), english[i++]) << id;
    }
    // Switching back restores English, and the program's name is still placed in the entry.
    language.SetLang(kEnglishShortID);
    EXPECT_EQ(AppProfileMenuEntries(Following("gimp"))[0].Text, "Use Profile 1 for gimp");
}

} // namespace
} // namespace qv
