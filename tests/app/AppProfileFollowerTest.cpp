// The follower against sequences of windows in front, as a window manager
// would report them: which switches it asks for, and which program the tray
// offers rules for.
#include "app/AppProfileFollower.h"

#include "app/AppProfileRules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace qv {
namespace {

// The process ID the follower is given as its own: any window with this pid is skipped, as
// kOurOwnProcess shows.
constexpr std::int64_t kOurProcess = 4242;

// One thing that happens: a window comes to the front, the mouse's slot is
// heard of, or the rules change (to those given).
struct Front {
    // A window keeps this number when it is renamed, and ProgramRenamesItsWindow shows that the
    // new name still leads to a request.
    std::uint64_t window;
    std::string instance;
    std::string className;
    // 100 is not kOurProcess, so by default a window passes the own-process check and only its
    // names decide.
    std::int64_t pid = 100;
};
struct SlotHeard {
    int slot;
};
struct NewRules {
    std::map<std::string, int> rules;
};
using Step = std::variant<Front, SlotHeard, NewRules>;

struct FollowCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<int> requests;
    // ProgramNameOf gives the window's class here ("SuperTuxKart" for kGame), so that is what is
    // written.
    std::string programInFront; // empty: none yet
};

// Matching ignores ASCII case, so kGimp's class "Gimp" hits "gimp", and kGame hits "supertuxkart".
// Both map to slot 1, so TwoProgramsOneSlot asks only once.
const std::map<std::string, int> kRules{{"firefox", 0}, {"supertuxkart", 1}, {"gimp", 1}};

class FollowerTable : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FollowerTable, AsksForEachProgramsSlotOnce) {
    const FollowCase& c = GetParam();
    std::map<std::string, int> rules = kRules;
    std::vector<int> requests;
    // The lookup builds a fresh table from `rules` on every call, so a NewRules step takes effect
    // at the next lookup. EXPECT_FALSE checks that each rule is accepted.
    TAppProfileFollower follower(
        [&](const TActiveWindow& AWindow) -> std::optional<int> {
            TAppProfileRules table;
            for (const auto& [program, slot] : rules)
                EXPECT_FALSE(table.Set(program, slot));
            return table.SlotFor(AWindow);
        },
        [&](int ASlot) { requests.push_back(ASlot); }, OurOwnPrograms(kOurProcess));

    for (const Step& step : c.steps) {
        if (const auto* front = std::get_if<Front>(&step))
            follower.WindowInFront({front->window, front->instance, front->className, front->pid});
        else if (const auto* heard = std::get_if<SlotHeard>(&step))
            follower.ProfileIs(heard->slot);
        else {
            // Replace the map before RulesChanged, so the lookup it triggers already sees the new
            // rules.
            rules = std::get<NewRules>(step).rules;
            follower.RulesChanged();
        }
    }
    EXPECT_EQ(requests, c.requests);
    const auto& program = follower.ProgramInFront();
    // An empty string stands for no program in front, matching the cases' "" for none.
    EXPECT_EQ(program ? std::string(ProgramNameOf(*program)) : std::string(), c.programInFront);
}

const Front kFirefox{1, "Navigator", "firefox"};
const Front kFirefoxOther{2, "Navigator", "firefox"};
const Front kGame{3, "supertuxkart", "SuperTuxKart"};
const Front kTerminal{4, "xterm", "XTerm"};
const Front kGimp{5, "gimp", "Gimp"};
// Window 0 with no names: DesktopInBetween expects it to leave the program in front and the slot
// unchanged.
const Front kNothing{0, "", ""};
const Front kUnnamed{6, "", ""};
// kMonitorMenu is ours by pid and by name. kConfigWindow has another pid and is ours only by name.
const Front kMonitorMenu{7, "quorvane-monitor", "Quorvane-monitor", kOurProcess};
const Front kConfigWindow{8, "quorvane", "Quorvane", 200};
const Front kOurOwnProcess{9, "anything", "Anything", kOurProcess};

// Examples: in SlotAlreadyActive the heard slot 1 already matches the game's, so nothing is asked.
// In UserSwitchedByHand, after slot 0 is heard the game's slot 1 is asked for again exactly once,
// though window 10 and kGame both bring it to the front. In RuleChangedForProgramInFront, applying
// the same rules twice adds only one request.
INSTANTIATE_TEST_SUITE_P(
    Sequences, FollowerTable,
    ::testing::Values(
        FollowCase{"NothingYet", {}, {}, ""},
        FollowCase{"ProgramWithRule", {kGame}, {1}, "SuperTuxKart"},
        FollowCase{"ProgramWithoutRule", {kTerminal}, {}, "XTerm"},
        FollowCase{"SameProgramOtherWindow", {kFirefox, kFirefoxOther, kFirefox}, {0}, "firefox"},
        FollowCase{"BackAndForth", {kGame, kFirefox, kGame}, {1, 0, 1}, "SuperTuxKart"},
        FollowCase{"TwoProgramsOneSlot", {kGame, kGimp}, {1}, "Gimp"},
        FollowCase{
            "ProgramWithoutRuleKeepsTheSlot", {kGame, kTerminal, kGame}, {1}, "SuperTuxKart"},
        FollowCase{"OurMenuInBetween", {kGame, kMonitorMenu, kGame}, {1}, "SuperTuxKart"},
        FollowCase{"OurConfigWindowByName", {kFirefox, kConfigWindow}, {0}, "firefox"},
        FollowCase{"OurProcessByPid", {kFirefox, kOurOwnProcess, kFirefoxOther}, {0}, "firefox"},
        FollowCase{"OnlyOurWindows", {kMonitorMenu, kConfigWindow}, {}, ""},
        FollowCase{"DesktopInBetween", {kGame, kNothing, kGame}, {1}, "SuperTuxKart"},
        FollowCase{"UnnamedWindowIgnored", {kGame, kUnnamed}, {1}, "SuperTuxKart"},
        FollowCase{"SlotAlreadyActive", {SlotHeard{1}, kGame}, {}, "SuperTuxKart"},
        FollowCase{
            "UserSwitchedByHand",
            {kGame, SlotHeard{0}, Front{10, "supertuxkart", "SuperTuxKart"}, kTerminal, kGame},
            {1, 1},
            "SuperTuxKart"},
        FollowCase{"ProgramRenamesItsWindow",
                   {Front{11, "launcher", "Launcher"}, Front{11, "supertuxkart", "SuperTuxKart"}},
                   {1},
                   "SuperTuxKart"},
        FollowCase{
            "RuleAddedForProgramInFront", {kTerminal, NewRules{{{"XTerm", 1}}}}, {1}, "XTerm"},
        FollowCase{"RuleChangedForProgramInFront",
                   {kGame, NewRules{{{"supertuxkart", 0}}}, NewRules{{{"supertuxkart", 0}}}},
                   {1, 0},
                   "SuperTuxKart"},
        FollowCase{"RulesChangedWithNothingInFront", {NewRules{{{"XTerm", 1}}}}, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A window is ours by pid, or by instance or class equal to one of our names ignoring case. A name
// that only starts with ours does not count, and empty TOwnPrograms with pid 0 matches nothing.
TEST(OwnWindows, AreThoseOfOurProcessAndOurProgramsByName) {
    const TOwnPrograms own = OurOwnPrograms(kOurProcess);
    EXPECT_TRUE(IsOwnWindow({1, "x", "y", kOurProcess}, own));
    EXPECT_TRUE(IsOwnWindow({1, "quorvane", "", 0}, own));
    EXPECT_TRUE(IsOwnWindow({1, "", "QUORVANE-MONITOR", 0}, own));
    EXPECT_FALSE(IsOwnWindow({1, "quorvanectl-wrapper", "Other", 0}, own));
    EXPECT_FALSE(IsOwnWindow({1, "x", "y", 0}, TOwnPrograms{}));
}

} // namespace
} // namespace qv
