// Reading, changing and writing back the per-application rules, without
// touching the disk.
#include "app/AppProfileRules.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

// Fixture files: valid.json plus the broken-* inputs counted by EveryBrokenFileHasACase.
const std::filesystem::path kRulesData =
    std::filesystem::path(QUORVANE_TEST_DATA) / "app" / "app-profiles";

std::string TextOf(const std::string& AName) {
    const auto bytes = test::ReadFileBytes(kRulesData / AName);
    return {bytes.begin(), bytes.end()};
}

// Window number 7 and pid 0 are fixed because SlotFor is decided by the names alone.
TActiveWindow Window(std::string AInstance, std::string AClass) {
    return {7, std::move(AInstance), std::move(AClass), 0};
}

// Rules come back in file order. Slots are one less than the file's "profile", as
// ANewFileStartsWithItsVersion shows.
TEST(AppProfileRules, ReadsTheRulesOfAFile) {
    const TRulesRead read = TAppProfileRules::Parse(TextOf("valid.json"));
    ASSERT_FALSE(read.Error);
    EXPECT_EQ(read.Rules.Rules(),
              (std::vector<TAppProfileRule>{{"firefox", 0}, {"SuperTuxKart", 1}}));
}

// Blank text, an empty object, an object with only other keys and an empty array all read as no
// rules and no fault.
TEST(AppProfileRules, BlankTextAndAnEmptyObjectHoldNoRules) {
    for (const char* text : {"", " \n\t\r\n", "{}", "{\"version\": 1}", "{\"rules\": []}"}) {
        const TRulesRead read = TAppProfileRules::Parse(text);
        EXPECT_FALSE(read.Error) << text;
        EXPECT_TRUE(read.Rules.Rules().empty()) << text;
    }
}

// "profile" 2 is slot 1 and 1 is slot 0. Window("Navigator", "firefox") matches both rules, and
// the class rule "FIREFOX" gives 0. SlotForProgram matches whole names only, so "firefo" finds
// nothing.
TEST(AppProfileRules, FindsTheSlotByClassThenInstanceIgnoringAsciiCase) {
    TRulesRead read = TAppProfileRules::Parse(
        R"({"rules": [{"program": "Navigator", "profile": 2}, {"program": "FIREFOX", "profile": 1}]})");
    ASSERT_FALSE(read.Error);
    const TAppProfileRules& rules = read.Rules;
    EXPECT_EQ(rules.SlotFor(Window("Navigator", "firefox")), 0); // the class wins
    EXPECT_EQ(rules.SlotFor(Window("navigator", "Other")), 1);   // else the instance
    EXPECT_EQ(rules.SlotFor(Window("", "Firefox")), 0);
    EXPECT_EQ(rules.SlotFor(Window("xterm", "XTerm")), std::nullopt);
    EXPECT_EQ(rules.SlotFor(Window("", "")), std::nullopt);
    EXPECT_EQ(rules.SlotForProgram("firefo"), std::nullopt);
}

// Set matches an existing rule ignoring case and keeps the stored spelling. A new program is
// appended.
TEST(AppProfileRules, ARuleAddedOrChangedSurvivesTheRoundTripWithTheUnknownKeys) {
    TRulesRead read = TAppProfileRules::Parse(TextOf("valid.json"));
    ASSERT_FALSE(read.Error);
    EXPECT_FALSE(read.Rules.Set("supertuxkart", 0)); // changes the rule, keeps its spelling
    EXPECT_FALSE(read.Rules.Set("Gimp", 1));         // a new rule at the end

    const std::string text = read.Rules.Serialise();
    const TRulesRead again = TAppProfileRules::Parse(text);
    ASSERT_FALSE(again.Error) << text;
    EXPECT_EQ(again.Rules.Rules(),
              (std::vector<TAppProfileRule>{{"firefox", 0}, {"SuperTuxKart", 0}, {"Gimp", 1}}));
    // What the program does not know stays, in the order the user wrote it.
    EXPECT_NE(text.find("\"note\":\"kept as it is when the program adds a rule\""),
              std::string::npos);
    EXPECT_NE(text.find("\"why\":\"reading\""), std::string::npos);
    // Unknown keys keep their position: "version" still comes before "note".
    EXPECT_LT(text.find("\"version\""), text.find("\"note\""));
    // Serialising what was parsed from the output gives the same text again.
    EXPECT_EQ(again.Rules.Serialise(), text);
}

// Written compact: indenting costs the depth of each value on every line.
TEST(AppProfileRules, ANewFileStartsWithItsVersion) {
    // Slot 1 is written as "profile":2, with "version":1 before "rules" and a final newline.
    TAppProfileRules rules;
    ASSERT_FALSE(rules.Set("firefox", 1));
    EXPECT_EQ(rules.Serialise(), R"({"version":1,"rules":[{"program":"firefox","profile":2}]})"
                                 "\n");
}

TEST(AppProfileRules, RefusesNamesAndSlotsThatCannotBeKept) {
    TAppProfileRules rules;
    // A name of exactly kAppProfileProgramNameLimit bytes is accepted.
    const std::string longest(kAppProfileProgramNameLimit, 'a');
    EXPECT_FALSE(rules.Set(longest, 0));
    EXPECT_FALSE(rules.Set("caf\xC3\xA9", 0)); // UTF-8
    // Refused: an empty name, one byte over the limit, a lone Latin-1 byte and an unfinished UTF-8
    // sequence. Only slots 0 and 1 are accepted.
    for (const std::string& name :
         {std::string(), longest + "a", std::string("caf\xE9"), std::string("\xC3")})
        EXPECT_EQ(rules.Set(name, 0), TRulesError{TRulesFault::BadProgramName}) << name;
    EXPECT_EQ(rules.Set("gimp", 2), TRulesError{TRulesFault::BadProgramName});
    EXPECT_EQ(rules.Set("gimp", -1), TRulesError{TRulesFault::BadProgramName});
    // Only the two accepted names were stored, so refused calls change nothing.
    EXPECT_EQ(rules.Rules().size(), 2u);
}

TEST(AppProfileRules, KeepsToTheRuleLimit) {
    TAppProfileRules rules;
    for (std::size_t i = 0; i < kAppProfileRuleLimit; ++i)
        ASSERT_FALSE(rules.Set("program" + std::to_string(i), 0));
    EXPECT_EQ(rules.Set("one-more", 1),
              (TRulesError{TRulesFault::TooManyRules, kAppProfileRuleLimit}));
    // Changing an existing rule adds none, so it is allowed at the limit, and a file at the limit
    // parses again.
    EXPECT_FALSE(rules.Set("program7", 1)); // changing one is still fine
    const TRulesRead read = TAppProfileRules::Parse(rules.Serialise());
    EXPECT_FALSE(read.Error);
    EXPECT_EQ(read.Rules.Rules().size(), kAppProfileRuleLimit);
}

struct BrokenCase {
    const char* file;
    TRulesFault fault;
    // Detail defaults to empty, and the test requires exactly it, so only the duplicate-key case
    // expects text ("rules").
    std::optional<std::uint64_t> where; // not checked when empty
    std::string detail = {};
};

class BrokenRules : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenRules, AreRefusedWithTheirFaultAndGiveNoRules) {
    const BrokenCase& c = GetParam();
    const TRulesRead read = TAppProfileRules::Parse(TextOf(c.file));
    ASSERT_TRUE(read.Error) << c.file;
    EXPECT_EQ(read.Error->Fault, c.fault) << c.file;
    if (c.where) {
        EXPECT_EQ(read.Error->Where, *c.where) << c.file;
    }
    EXPECT_EQ(read.Error->Detail, c.detail) << c.file;
    // A refused file yields no rules at all, not the ones read before the fault.
    EXPECT_TRUE(read.Rules.Rules().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenRules,
    ::testing::Values(
        BrokenCase{"broken-not-json.json", TRulesFault::NotJson, {}},
        BrokenCase{"broken-trailing-comma.json", TRulesFault::NotJson, {}},
        BrokenCase{"broken-comment.json", TRulesFault::NotJson, 1},
        BrokenCase{"broken-latin1.json", TRulesFault::NotJson, {}},
        BrokenCase{"broken-truncated.json", TRulesFault::NotJson, {}},
        BrokenCase{"broken-duplicate-key.json", TRulesFault::DuplicateKey, 0, "rules"},
        BrokenCase{"broken-top-array.json", TRulesFault::Layout, 0},
        BrokenCase{"broken-rules-object.json", TRulesFault::Layout, 0},
        BrokenCase{"broken-version-string.json", TRulesFault::Layout, 0},
        BrokenCase{"broken-newer.json", TRulesFault::NewerVersion, 2},
        BrokenCase{"broken-profile-3.json", TRulesFault::BadRule, 2},
        BrokenCase{"broken-profile-string.json", TRulesFault::BadRule, 1},
        BrokenCase{"broken-empty-program.json", TRulesFault::BadRule, 1},
        BrokenCase{"broken-rule-string.json", TRulesFault::BadRule, 1},
        BrokenCase{"broken-duplicate-program.json", TRulesFault::DuplicateProgram, 2}),
    [](const auto& info) {
        // Dropping "broken-" (7 characters) and ".json" (5 more, 12 in all), then the dashes, and
        // adding the index: "broken-not-json.json" at index 0 becomes "notjson0".
        std::string name = info.param.file;
        name = name.substr(7, name.size() - 12);
        std::erase(name, '-');
        return name + std::to_string(info.index);
    });

TEST(AppProfileRules, EveryBrokenFileHasACase) {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kRulesData))
        files += entry.path().filename().string().starts_with("broken-");
    // 15 is the number of BrokenCase entries above, so adding a broken file without a case fails
    // here.
    EXPECT_EQ(files, 15u) << "a broken input without a case in BrokenRules";
}

// The limit is inclusive: limit + 1 characters are refused with TooLarge, and exactly the limit is
// read.
TEST(AppProfileRules, RefusesTextsBeyondTheBounds) {
    std::string large = "{\"rules\": []}";
    large.resize(kAppProfileRulesFileLimit + 1, ' ');
    EXPECT_EQ(TAppProfileRules::Parse(large).Error,
              (TRulesError{TRulesFault::TooLarge, kAppProfileRulesFileLimit}));
    large.resize(kAppProfileRulesFileLimit);
    EXPECT_FALSE(TAppProfileRules::Parse(large).Error);

    // i runs from 0 to kAppProfileRuleLimit inclusive, one rule past the limit.
    std::string many = "{\"rules\": [";
    for (std::size_t i = 0; i <= kAppProfileRuleLimit; ++i)
        many += (i ? "," : "") + std::string("{\"program\": \"p") + std::to_string(i) +
                "\", \"profile\": 1}";
    many += "]}";
    EXPECT_EQ(TAppProfileRules::Parse(many).Error,
              (TRulesError{TRulesFault::TooManyRules, kAppProfileRuleLimit}));

    // Deep nesting within the size limit is read without running out of stack.
    std::string deep(kAppProfileRulesFileLimit / 2, '[');
    // Half the limit of '[' and half of ']' is nesting as deep as the size limit allows; it must
    // end in TooDeep.
    deep += std::string(kAppProfileRulesFileLimit / 2, ']');
    EXPECT_EQ(TAppProfileRules::Parse(deep).Error,
              (TRulesError{TRulesFault::TooDeep, kAppProfileRulesDepthLimit}));
}

// A file with a key of another program holding `levels` nested arrays or
// objects; the file's own object is the first level.
std::string NestedUnder(std::size_t levels, bool objects) {
    // "other" is a key unknown to the program, so it is kept but must still respect the depth cap.
    std::string text = R"({"rules": [{"program": "gimp", "profile": 1}], "other": )";
    for (std::size_t i = 0; i < levels; ++i)
        text += objects ? R"({"a":)" : "[";
    text += objects ? "1" : "";
    for (std::size_t i = 0; i < levels; ++i)
        text += objects ? "}" : "]";
    return text + "}";
}

// Copying and writing the document recurse, so values deeper than the cap
// are refused when read, even as deep as the size limit allows (which once
// overflowed the stack when a rule was added).
TEST(AppProfileRules, NestingPastTheDepthLimitIsRefused) {
    // The outer object is the first level, so atLimit nested values reach
    // kAppProfileRulesDepthLimit exactly and are accepted, while atLimit + 1 is refused.
    const std::size_t atLimit = kAppProfileRulesDepthLimit - 1;
    for (const bool objects : {false, true}) {
        SCOPED_TRACE(objects ? "objects" : "arrays");
        // Each object level costs 6 characters ({"a": and }) and each array level 2. The 80 set
        // aside cover the fixed text around the nesting.
        const std::size_t deepest = (kAppProfileRulesFileLimit - 80) / (objects ? 6 : 2);
        for (const std::size_t levels : {atLimit + 1, deepest}) {
            const std::string text = NestedUnder(levels, objects);
            ASSERT_LE(text.size(), kAppProfileRulesFileLimit);
            EXPECT_EQ(TAppProfileRules::Parse(text).Error,
                      (TRulesError{TRulesFault::TooDeep, kAppProfileRulesDepthLimit}))
                << levels;
        }
        TRulesRead read = TAppProfileRules::Parse(NestedUnder(atLimit, objects));
        ASSERT_FALSE(read.Error);
        // Copying recurses through the deep value. The copy is taken before Set and must not see
        // the added rule.
        const TAppProfileRules copy = read.Rules;
        EXPECT_FALSE(read.Rules.Set("vlc", 0));
        const TRulesRead again = TAppProfileRules::Parse(read.Rules.Serialise());
        ASSERT_FALSE(again.Error);
        // "profile": 1 under gimp is slot 0, and vlc is appended after it.
        EXPECT_EQ(again.Rules.Rules(), (std::vector<TAppProfileRule>{{"gimp", 0}, {"vlc", 0}}));
        EXPECT_EQ(copy.Rules(), (std::vector<TAppProfileRule>{{"gimp", 0}}));
    }
}

} // namespace
} // namespace qv
