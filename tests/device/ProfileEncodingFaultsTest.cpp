// Profiles the window would never produce, as a loaded file may hold them:
// every encoder stays inside its block and reports what it changed.
#include "device/ProfileEncoding.h"

#include "EncodingProfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace qv {
namespace {

using test::AddLibraryMacro;
using test::AssignMacro;
using test::Bytes;
using test::Entry;
using test::MouseMacro;

// The entry a button gets when the encoder will not send what it holds: function byte 14 and three
// zero bytes.
const std::vector<std::uint8_t> kDisabled = Bytes({14, 0, 0, 0});

// True when notices holds exactly this issue at this location. The location is whatever number the
// encoder attached: an entry, a button count or a stored value.
bool Has(const TEncodingNotices& notices, TEncodingIssue issue, int where) {
    return std::find(notices.begin(), notices.end(), TEncodingNotice{issue, where}) !=
           notices.end();
}

// Seven distinct macros on device entries 0 to 6 (profile buttons 0 to 3,
// 5, 4, 6): the sixth and seventh have no block.
TEST(EncodingFaults, MacrosPastTheFifthAreDisabledAndGetNoBlock) {
    auto profile = test::ZeroProfile();
    for (int button = 0; button < 7; ++button) {
        // Index 10 plus the device entry makes each macro distinct and puts the indices in
        // device-entry order, whatever DeviceEntryOfButton does to buttons 4 and 5.
        const auto index = static_cast<std::uint16_t>(10 + DeviceEntryOfButton(button));
        AssignMacro(*profile, button, MouseMacro(index, 2));
        AddLibraryMacro(*profile, MouseMacro(index, 2));
    }
    // Both encoders read the same device-order copy and append to one notices list, so the
    // expected count of 2 covers button and macro encoding together.
    const auto copy = MakeDeviceOrderCopy(*profile);
    TEncodingNotices notices;
    const TButtonBlock buttons = EncodeButtonBlock(*copy, &notices);
    const TMacroBlocks blocks = EncodeMacroBlocks(*copy, &notices);

    EXPECT_EQ(BuildMacroList(*copy).Count, 5);
    // Each of the first five entries is function 17, its block number, and the block length 6 (two
    // actions of three bytes) as a little-endian word.
    for (int entry = 0; entry < 5; ++entry)
        EXPECT_EQ(Entry(buttons, entry), Bytes({17, entry, 6, 0})) << entry;
    EXPECT_EQ(Entry(buttons, 5), kDisabled);
    EXPECT_EQ(Entry(buttons, 6), kDisabled);
    // All five blocks are used; the two extra macros add no sixth.
    EXPECT_EQ(blocks.Lengths, (std::array<std::uint16_t, 5>{6, 6, 6, 6, 6}));
    EXPECT_TRUE(Has(notices, TEncodingIssue::MacroBeyondFiveBlocks, 5));
    EXPECT_TRUE(Has(notices, TEncodingIssue::MacroBeyondFiveBlocks, 6));
    EXPECT_EQ(notices.size(), 2u);
}

TEST(EncodingFaults, FullMacroWithLoopDropsTheLoopCode) {
    auto profile = test::ZeroProfile();
    AssignMacro(*profile, 0, MouseMacro(0, 128, 3));
    AddLibraryMacro(*profile, MouseMacro(0, 128, 3));
    const auto copy = MakeDeviceOrderCopy(*profile);
    TEncodingNotices notices;
    const TButtonBlock buttons = EncodeButtonBlock(*copy, &notices);
    const TMacroBlocks blocks = EncodeMacroBlocks(*copy, &notices);

    // 128 actions of three bytes fill the block at 384 = 0x0180, sent low byte first. That leaves
    // no room for the loop code, which is dropped with a notice rather than cutting an action.
    EXPECT_EQ(Entry(buttons, 0), Bytes({17, 0, 0x80, 0x01})); // 384
    EXPECT_EQ(blocks.Lengths[0], 384);
    // The last action (a release) is kept.
    EXPECT_EQ(blocks.Blocks[0][381], 0x01);
    EXPECT_EQ(notices, (TEncodingNotices{{TEncodingIssue::MacroLoopDropped, 0}}));
}

TEST(EncodingFaults, ActionCountOutsideTheRecordIsCut) {
    // Counts above 128 are cut to the record's 128 actions. Every case, the negative one included,
    // reports the out-of-range count at entry 0.
    for (const int count : {129, 100000, -5}) {
        SCOPED_TRACE(count);
        auto profile = test::ZeroProfile();
        TMACROKEYINFO macro = MouseMacro(0, 128, 1);
        macro.MacroListCount = count;
        AssignMacro(*profile, 0, macro);
        AddLibraryMacro(*profile, macro);
        const auto copy = MakeDeviceOrderCopy(*profile);
        TEncodingNotices notices;
        const TButtonBlock buttons = EncodeButtonBlock(*copy, &notices);
        const TMacroBlocks blocks = EncodeMacroBlocks(*copy, &notices);
        const std::uint16_t length = count < 0 ? 3 : 384; // a negative count leaves the loop
        EXPECT_EQ(blocks.Lengths[0], length);
        // The entry's last two bytes are the block length, low byte first: 384 gives 0x80, 0x01
        // and 3 gives 3, 0.
        EXPECT_EQ(Entry(buttons, 0), Bytes({17, 0, length & 0xFF, length >> 8}));
        EXPECT_TRUE(Has(notices, TEncodingIssue::MacroActionCountOutOfRange, 0));
    }
}

TEST(EncodingFaults, LibraryCountPastTheRecordIsCut) {
    auto profile = test::ZeroProfile();
    AssignMacro(*profile, 0, MouseMacro(7, 2));
    for (int m = 0; m < kMacroLibraryCapacity; ++m)
        AddLibraryMacro(*profile, MouseMacro(static_cast<std::uint16_t>(100 + m), 2));
    // The library's last record is the one the button plays.
    profile->MacroKeyInfoList.MacroInfos[kMacroLibraryCapacity - 1] = MouseMacro(7, 3);
    // A library count of 0xFFFF is held to kMacroLibraryCapacity, so the search still finds index
    // 7 in the last slot and encodes its three actions as 9 bytes in block 0.
    profile->MacroKeyInfoList.nMacroInfoCount = 0xFFFF;
    const TMacroBlocks blocks = EncodeMacroBlocks(*MakeDeviceOrderCopy(*profile));
    EXPECT_EQ(blocks.Lengths, (std::array<std::uint16_t, 5>{9, 0, 0, 0, 0}));
}

TEST(EncodingFaults, UnsendableMacroActionsBecomeNoActions) {
    auto profile = test::ZeroProfile();
    TMACROKEYINFO macro = MouseMacro(0, 3);
    macro.MacroList[1] = {4, 1, 0xAB, 1}; // browser favourites: usage 0x22A
    macro.MacroList[2] = {300, 0, 1, 1};
    AssignMacro(*profile, 0, macro);
    AddLibraryMacro(*profile, macro);
    TEncodingNotices notices;
    const TMacroBlocks blocks = EncodeMacroBlocks(*MakeDeviceOrderCopy(*profile), &notices);
    // Both unsendable actions become zero bytes while the first action is kept, and the macro gets
    // a single notice for them.
    EXPECT_EQ(test::Head(blocks.Blocks[0], 9), Bytes({0x81, 1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(notices, (TEncodingNotices{{TEncodingIssue::MacroActionNotEncodable, 0}}));
}

// Stored values that do not fit their byte, entry by entry.
TEST(EncodingFaults, ButtonValuesThatDoNotFitAByte) {
    // One stored-entry fault: set writes it into button 2, and the expected entry bytes and issue
    // follow.
    struct Case {
        const char* name;
        void (*set)(TBUTTONFUNCINFO&);
        std::vector<std::uint8_t> entry;
        TEncodingIssue issue;
    };
    // Out-of-range parameters are clamped to the byte (999 to 255, -4 to 0), while a bad function
    // code disables the whole entry. 0xA6 with the extended flag reaches BROWSER_BACK at 0x224,
    // too wide for a byte. In the combo, A keeps usage 0x04 and Ctrl (2) becomes HID bit 1, but
    // launch mail at 0x18A is left 0.
    const Case cases[] = {
        {"function code 300", [](TBUTTONFUNCINFO& e) { e.FunctionCode = 300; }, kDisabled,
         TEncodingIssue::FunctionCodeOutOfRange},
        {"negative function code", [](TBUTTONFUNCINFO& e) { e.FunctionCode = -1; }, kDisabled,
         TEncodingIssue::FunctionCodeOutOfRange},
        {"param value 999", [](TBUTTONFUNCINFO& e) { e.FunctionCode = 11, e.ParamValue = 999; },
         Bytes({11, 255, 0, 0}), TEncodingIssue::ParameterOutOfRange},
        {"negative param value", [](TBUTTONFUNCINFO& e) { e.FunctionCode = 12, e.ParamValue = -4; },
         Bytes({12, 0, 0, 0}), TEncodingIssue::ParameterOutOfRange},
        {"param word 300", [](TBUTTONFUNCINFO& e) { e.FunctionCode = 18, e.ParamWord1 = 300; },
         Bytes({18, 255, 0, 0}), TEncodingIssue::ParameterOutOfRange},
        {"consumer usage 0x183",
         [](TBUTTONFUNCINFO& e) {
             e.FunctionCode = 14, e.HidCode = {0x183, 0, 0};
         },
         Bytes({14, 0, 0, 0}), TEncodingIssue::KeyUsageTooWide},
        {"single browser key",
         [](TBUTTONFUNCINFO& e) {
             e.FunctionCode = 16, e.SingleKey = {0xA6, 1};
         },
         Bytes({16, 0, 0, 0}), TEncodingIssue::KeyUsageTooWide},
        {"combo with launch key",
         [](TBUTTONFUNCINFO& e) {
             e.FunctionCode = 15, e.ComboKey = {0x41, 0, 0xB4, 1, 2};
         },
         Bytes({15, 1, 0x04, 0}), TEncodingIssue::KeyUsageTooWide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = test::ZeroProfile();
        // Three buttons, so entry 2 is inside the count and gets encoded; the notice names entry
        // 2.
        profile->ConfigInfo.ButtonCount = 3;
        c.set(profile->ConfigInfo.ButtonFuncInfo[2]);
        TEncodingNotices notices;
        EXPECT_EQ(Entry(EncodeButtonBlock(*profile, &notices), 2), c.entry);
        EXPECT_EQ(notices, (TEncodingNotices{{c.issue, 2}}));
    }
}

TEST(EncodingFaults, ButtonCountIsKeptToTheFifteenButtons) {
    const struct {
        std::int32_t stored;
        std::uint8_t sent;
    } cases[] = {{16, 15}, {0x7FFFFFFF, 15}, {-3, 0}};
    // Stored counts are clamped to 0 to 15: 16 and 0x7FFFFFFF send 15, and -3 sends 0. The notice
    // carries the count sent, not the stored one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto profile = test::ZeroProfile();
        for (auto& entry : profile->ConfigInfo.ButtonFuncInfo)
            entry.FunctionCode = 1;
        profile->ConfigInfo.ButtonCount = c.stored;
        TEncodingNotices notices;
        const TButtonBlock block = EncodeButtonBlock(*profile, &notices);
        EXPECT_EQ(block[0], c.sent);
        // Entry 15 stays zero although every stored entry has function 1, so no sixteenth button
        // is written even when the stored count is larger.
        EXPECT_EQ(Entry(block, 15), Bytes({0, 0, 0, 0}));
        EXPECT_EQ(notices, (TEncodingNotices{{TEncodingIssue::ButtonCountOutOfRange, c.sent}}));
    }
}

TEST(EncodingFaults, PerformanceValuesAreKeptToTheirBytes) {
    auto profile = test::ZeroProfile();
    TMOUSECONFIGINFO& config = profile->ConfigInfo;
    config.CPILevel = 0xFFFF;
    config.CurrentCPIIndex = 300;
    config.CPIState[0] = {20000, 12800, 1};
    config.CPIState[3] = {12750, 12750, 0x100};
    TEncodingNotices notices;
    const TPerformanceBlock block = EncodePerformanceBlock(*profile, &notices);
    // The level goes out as 10 and the index 300 as 0.
    EXPECT_EQ(block[0], 10);
    EXPECT_EQ(block[1], 0);
    EXPECT_EQ(test::Head(block, 5), Bytes({10, 0, 1, 255, 255}));
    // Bytes 11 and 12 expect 1 and 255 from CPIState[3], whose flag 0x100 and values 12750 do not
    // fit as stored.
    EXPECT_EQ(block[11], 1);
    EXPECT_EQ(block[12], 255);
    // Notices follow the order the block is built. The level's notice carries the stored 0xFFFF,
    // and each CPI state fault carries that state's index, 0 or 3.
    EXPECT_EQ(notices, (TEncodingNotices{{TEncodingIssue::CPILevelOutOfRange, 0xFFFF},
                                         {TEncodingIssue::CPIIndexOutOfRange, 0},
                                         {TEncodingIssue::CPIValueTooLarge, 0},
                                         {TEncodingIssue::CPIFlagOutOfRange, 3}}));
}

TEST(EncodingFaults, UnknownReportRateSendsTheSlowestCode) {
    // 0, 100, 2000 and 0xFFFF are not known rates; each falls back to code 8, and its notice
    // carries the rate as stored.
    for (const std::uint16_t hz : {0, 100, 2000, 0xFFFF}) {
        auto profile = test::ZeroProfile();
        profile->ConfigInfo.ReportRate = hz;
        TEncodingNotices notices;
        EXPECT_EQ(ReportRateCode(*profile, &notices), 8) << hz;
        EXPECT_EQ(notices, (TEncodingNotices{{TEncodingIssue::ReportRateUnknown, hz}}));
    }
}

TEST(EncodingFaults, EveryNoticeHasItsOwnDescription) {
    std::set<std::string> seen;
    // The loop covers values 0 through ParameterOutOfRange, so it reaches every issue only while
    // the enumerators run contiguously from 0 with ParameterOutOfRange last.
    for (int i = 0; i <= static_cast<int>(TEncodingIssue::ParameterOutOfRange); ++i) {
        const std::string text = DescribeEncodingNotice({static_cast<TEncodingIssue>(i), 7});
        EXPECT_TRUE(seen.insert(text).second) << text;
    }
}

} // namespace
} // namespace qv
