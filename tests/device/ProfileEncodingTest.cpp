// The byte encodings of a profile's buttons, macros, CPI levels, light and
// report rate, for profiles the window produces.
#include "device/ProfileEncoding.h"

#include "EncodingProfiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv {
namespace {

using test::AddLibraryMacro;
using test::AssignMacro;
using test::Bytes;
using test::Entry;
using test::Head;
using test::MouseMacro;

// The button block is 65 bytes: a count byte, then sixteen four-byte entries (1 + 16 × 4). It is
// encoded from a device-order copy, so each entry below sits at its device position rather than
// its profile position.
TEST(ButtonBlock, FactoryProfileGivesTheKnownBlock) {
    const auto copy = MakeDeviceOrderCopy(*test::FactoryProfile());
    TEncodingNotices notices;
    const TButtonBlock block = EncodeButtonBlock(*copy, &notices);

    std::vector<std::uint8_t> expected = Bytes({
        0x0A,                   // ten entries
        0x01, 0x00, 0x00, 0x00, // click
        0x02, 0x00, 0x00, 0x00, // right click
        0x03, 0x00, 0x00, 0x00, // middle button
        0x10, 0x00, 0xE0, 0x00, // left Ctrl
        0x10, 0x00, 0xE2, 0x00, // left Alt: buttons 4 and 5 change places
        0x10, 0x00, 0xE1, 0x00, // left Shift
        0x11, 0x00, 0x15, 0x00, // macro in block 0, 21 bytes
        0x08, 0x00, 0x00, 0x00, // DPI switch: buttons 7 and 8 change places
        0x13, 0x80, 0x00, 0x00, // macro record
        0x0D, 0x00, 0x00, 0x00, // profile switch
    });
    // Entries past the tenth stay zero, so padding to the full 65 bytes completes the expected
    // block.
    expected.resize(65, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.end()), expected);
    EXPECT_TRUE(notices.empty());
}

// Giving each button FunctionCode 1 + b makes every entry's code name the profile button it came
// from. The expected codes then show the device order: buttons 4 and 5 swap, buttons 7 and 8 swap,
// and entry 9 is forced to 13 whatever the profile held.
TEST(ButtonBlock, DeviceOrderExchangesButtonsAndFixesEntryNine) {
    auto profile = test::ZeroProfile();
    for (int b = 0; b < kButtonFuncCount; ++b)
        profile->ConfigInfo.ButtonFuncInfo[b].FunctionCode = 1 + b;
    profile->ConfigInfo.ButtonFuncInfo[9].FunctionType = kFunctionTypeMacro;
    profile->ConfigInfo.ButtonCount = 3;

    const auto copy = MakeDeviceOrderCopy(*profile);
    // The copy always carries ten buttons, even though the profile said three.
    EXPECT_EQ(copy->ConfigInfo.ButtonCount, 10);
    const int expectedCodes[] = {1, 2, 3, 4, 6, 5, 7, 9, 8, 13, 11, 12, 13, 14, 15};
    for (int i = 0; i < kButtonFuncCount; ++i) {
        EXPECT_EQ(copy->ConfigInfo.ButtonFuncInfo[i].FunctionCode, expectedCodes[i]) << i;
        // The mapping only swaps pairs, so applying it twice must give back the same index.
        EXPECT_EQ(DeviceEntryOfButton(DeviceEntryOfButton(i)), i);
    }
    // The macro type set on button 9 is cleared, because entry 9 is fixed to the profile switch.
    EXPECT_EQ(copy->ConfigInfo.ButtonFuncInfo[9].FunctionType, 0);
    // The stored profile is left as it was.
    EXPECT_EQ(profile->ConfigInfo.ButtonFuncInfo[4].FunctionCode, 5);
}

// Each function code with its parameter bytes.
TEST(ButtonBlock, ParameterBytesFollowTheFunctionCode) {
    struct Case {
        const char* name;
        void (*set)(TBUTTONFUNCINFO&);
        std::vector<std::uint8_t> entry;
    };
    // Each case fills entry 0 of a fresh one-button profile and compares only that entry's four
    // bytes. Multi-byte values go low byte first: ParamWord2 0x1234 becomes 0x34, 0x12.
    const Case cases[] = {
        {"param value 11", [](TBUTTONFUNCINFO& e) { e.FunctionCode = 11, e.ParamValue = 200; },
         Bytes({11, 200, 0, 0})},
        {"param value 12", [](TBUTTONFUNCINFO& e) { e.FunctionCode = 12, e.ParamValue = 7; },
         Bytes({12, 7, 0, 0})},
        {"profile switch", [](TBUTTONFUNCINFO& e) { e.FunctionCode = 13, e.ParamValue = 7; },
         Bytes({13, 0, 0, 0})},
        {"consumer key",
         [](TBUTTONFUNCINFO& e) {
             // Only the HidCode's first byte reaches the entry, at byte 2; byte 1 stays zero.
             e.FunctionCode = 14, e.HidCode = {0xCD, 0x00, 0};
         },
         Bytes({14, 0, 0xCD, 0})},
        {"combo Ctrl+Shift+A, Win+E",
         [](TBUTTONFUNCINFO& e) {
             e.FunctionCode = 15;
             // The key codes 0x41 and 0x45 become the usages 0x04 and 0x08 in bytes 2 and 3. The
             // flag word 2|4|8 becomes the modifier byte 0x01|0x02|0x08 in byte 1.
             e.ComboKey = {0x41, 0, 0x45, 0, 2 | 4 | 8};
         },
         Bytes({15, 0x01 | 0x02 | 0x08, 0x04, 0x08})},
        {"single key F1",
         [](TBUTTONFUNCINFO& e) {
             // Key code 0x70 becomes usage 0x3A, the usual keyboard usage for F1, in byte 2.
             e.FunctionCode = 16, e.SingleKey = {0x70, 0};
         },
         Bytes({16, 0, 0x3A, 0})},
        {"param words",
         [](TBUTTONFUNCINFO& e) { e.FunctionCode = 18, e.ParamWord1 = 9, e.ParamWord2 = 0x1234; },
         Bytes({18, 9, 0x34, 0x12})},
        {"button mask",
         [](TBUTTONFUNCINFO& e) {
             e.FunctionCode = 19;
             e.ButtonMask[0] = 1, e.ButtonMask[1] = 2, e.ButtonMask[2] = 3;
         },
         Bytes({19, 1, 2, 3})},
        {"mouse button ignores its data",
         [](TBUTTONFUNCINFO& e) {
             // A code outside the parameter-taking cases writes only its code byte, even when
             // ParamValue and SingleKey are set.
             e.FunctionCode = 4, e.ParamValue = 9, e.SingleKey = {0x70, 0};
         },
         Bytes({4, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = test::ZeroProfile();
        profile->ConfigInfo.ButtonCount = 1;
        c.set(profile->ConfigInfo.ButtonFuncInfo[0]);
        TEncodingNotices notices;
        EXPECT_EQ(Entry(EncodeButtonBlock(*profile, &notices), 0), c.entry);
        EXPECT_TRUE(notices.empty());
    }
}

// Every entry has code 2, but only the first ButtonCount entries are written. The plain profile is
// encoded here, with no device-order copy.
TEST(ButtonBlock, EntriesFromTheCountOnAreZero) {
    auto profile = test::ZeroProfile();
    for (auto& entry : profile->ConfigInfo.ButtonFuncInfo)
        entry.FunctionCode = 2;
    profile->ConfigInfo.ButtonCount = 4;
    const TButtonBlock block = EncodeButtonBlock(*profile);
    EXPECT_EQ(block[0], 4);
    EXPECT_EQ(Entry(block, 3), Bytes({2, 0, 0, 0}));
    // Byte 17 is 1 + 4 × 4, the first byte after the fourth entry.
    EXPECT_TRUE(std::all_of(block.begin() + 17, block.end(), [](auto b) { return b == 0; }));
}

// The factory macro has seven three-byte actions and no loop, giving 21 bytes in block 0. The
// other four blocks stay empty.
TEST(MacroBlocks, UserRecordedBecomesBlockZero) {
    const auto copy = MakeDeviceOrderCopy(*test::FactoryProfile());
    const TMacroBlocks blocks = EncodeMacroBlocks(*copy);
    EXPECT_EQ(blocks.Lengths, (std::array<std::uint16_t, 5>{21, 0, 0, 0, 0}));
    EXPECT_EQ(Head(blocks.Blocks[0], 21),
              Bytes({0x81, 0x01, 0x01, 0x06, 0x01, 0x00, 0x01, 0x01, 0x01, 0x06, 0x02,
                     0x00, 0x81, 0x01, 0x01, 0x06, 0x01, 0x00, 0x01, 0x01, 0x01}));
}

// Blocks are handed out in the order the device entries meet macros. Entry 4 (profile button 5,
// macro 8) takes block 0, and entry 5 (button 4, macro 3) takes block 1. Entry 6 (button 6) plays
// the same macro 3 and reuses block 1.
TEST(MacroBlocks, SharedMacroSharesOneBlockInDeviceOrder) {
    auto profile = test::ZeroProfile();
    // Profile button 5 is device entry 4, met before button 4 at entry 5;
    // buttons 4 and 6 play the same macro.
    AssignMacro(*profile, 4, MouseMacro(3, 2));
    AssignMacro(*profile, 5, MouseMacro(8, 4));
    AssignMacro(*profile, 6, MouseMacro(3, 2));
    AddLibraryMacro(*profile, MouseMacro(3, 2));
    AddLibraryMacro(*profile, MouseMacro(8, 4));
    const auto copy = MakeDeviceOrderCopy(*profile);

    const TMacroList list = BuildMacroList(*copy);
    ASSERT_EQ(list.Count, 2);
    // MacroIndex lists, per block, the first MouseMacro argument of the macro it holds.
    EXPECT_EQ(list.MacroIndex[0], 8);
    EXPECT_EQ(list.MacroIndex[1], 3);

    const TButtonBlock buttons = EncodeButtonBlock(*copy);
    // Each macro entry is code 17, the block number, and the length low byte first. Four actions
    // take 12 bytes and two actions take 6.
    EXPECT_EQ(Entry(buttons, 4), Bytes({17, 0, 12, 0}));
    EXPECT_EQ(Entry(buttons, 5), Bytes({17, 1, 6, 0}));
    EXPECT_EQ(Entry(buttons, 6), Bytes({17, 1, 6, 0}));

    const TMacroBlocks blocks = EncodeMacroBlocks(*copy);
    EXPECT_EQ(blocks.Lengths, (std::array<std::uint16_t, 5>{12, 6, 0, 0, 0}));
}

// Button 0's macro has no library match. It still takes block 0 but with length 0, so the found
// macro lands in block 1.
TEST(MacroBlocks, AMacroMissingFromTheLibraryIsNotWritten) {
    auto profile = test::ZeroProfile();
    AssignMacro(*profile, 0, MouseMacro(4, 2));
    AssignMacro(*profile, 1, MouseMacro(9, 2));
    AddLibraryMacro(*profile, MouseMacro(9, 2));
    const TMacroBlocks blocks = EncodeMacroBlocks(*MakeDeviceOrderCopy(*profile));
    EXPECT_EQ(blocks.Lengths, (std::array<std::uint16_t, 5>{0, 6, 0, 0, 0}));
}

// L, the macro's device length, in the entry and in the block.
TEST(MacroBlocks, LoopCodeFollowsTheActions) {
    struct Case {
        int actions;
        std::uint16_t loops;
        std::uint16_t length;
    };
    const Case cases[] = {{10, 0, 30}, {10, 1, 33}, {10, 0x1234, 33}, {0, 2, 3}, {127, 5, 384}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.actions << " actions, " << c.loops << " loops");
        auto profile = test::ZeroProfile();
        AssignMacro(*profile, 0, MouseMacro(0, c.actions, c.loops));
        AddLibraryMacro(*profile, MouseMacro(0, c.actions, c.loops));
        const auto copy = MakeDeviceOrderCopy(*profile);
        TEncodingNotices notices;
        const TButtonBlock buttons = EncodeButtonBlock(*copy, &notices);
        const TMacroBlocks blocks = EncodeMacroBlocks(*copy, &notices);
        // The entry's length bytes must match the block's own recorded length.
        EXPECT_EQ(Entry(buttons, 0), Bytes({17, 0, c.length & 0xFF, c.length >> 8}));
        EXPECT_EQ(blocks.Lengths[0], c.length);
        if (c.loops > 0) {
            // The loop action is kind 7 followed by the count low byte then the high byte. For
            // 0x1234 the block ends 7, 0x34, 0x12.
            EXPECT_EQ(Head(blocks.Blocks[0], c.length).back(), c.loops >> 8);
            EXPECT_EQ(blocks.Blocks[0][c.length - 3u], 7);
            EXPECT_EQ(blocks.Blocks[0][c.length - 2u], c.loops & 0xFF);
        }
        EXPECT_TRUE(notices.empty());
    }
}

// The first code byte is the kind, with 0x80 added when state is 1. State 2 yields three zero
// bytes. A kind that already uses the 0x80 bit has no encoding.
TEST(MacroAction, CodesByKindAndState) {
    struct Case {
        const char* name;
        std::uint16_t kind, state;
        std::uint8_t v1, v2;
        // std::nullopt marks an action that EncodeMacroAction must refuse.
        std::optional<std::vector<std::uint8_t>> code;
    };
    const Case cases[] = {
        {"left button press", 1, 1, 1, 1, Bytes({0x81, 1, 1})},
        {"left button release", 1, 0, 1, 1, Bytes({0x01, 1, 1})},
        {"mouse move", 2, 1, 0xFE, 0x03, Bytes({0x82, 0xFE, 0x03})},
        {"wheel", 3, 0, 0x01, 0x00, Bytes({0x03, 0x01, 0x00})},
        {"key A press", 4, 1, 0x41, 0, Bytes({0x84, 0x04, 0x00})},
        {"key right Ctrl release, extended", 4, 0, 0xA3, 1, Bytes({0x04, 0xE4, 0x01})},
        {"media key", 5, 1, 0xCD, 0x00, Bytes({0x85, 0xCD, 0x00})},
        {"delay keeps no state bit", 6, 1, 15, 0, Bytes({0x06, 0x02, 0x00})},
        {"loop kind as recorded", 7, 0, 2, 0, Bytes({0x07, 0x02, 0x00})},
        {"state 2 is no action", 4, 2, 0x41, 0, Bytes({0, 0, 0})},
        {"state 2 delay is no action", 6, 2, 50, 0, Bytes({0, 0, 0})},
        {"kind past the state bit", 200, 0, 1, 1, std::nullopt},
        {"browser key usage 0x224", 4, 1, 0xA6, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // v1 and v2 are the action's value bytes, low then high. For a delay they hold the
        // milliseconds.
        const auto code = EncodeMacroAction(c.kind, c.state, c.v1, c.v2);
        ASSERT_EQ(code.has_value(), c.code.has_value());
        if (code) {
            EXPECT_EQ(std::vector<std::uint8_t>(code->begin(), code->end()), *c.code);
        }
    }
}

// Delays go in 10 ms units, rounded to nearest with ties to even, at least 1.
TEST(MacroAction, DelayRounding) {
    const struct {
        std::uint16_t ms;
        std::uint16_t units;
    } cases[] = {{0, 1},    {3, 1},      {5, 1},        {6, 1},       {14, 1},   {15, 2},
                 {25, 2},   {35, 4},     {45, 4},       {46, 5},      {300, 30}, {305, 30},
                 {315, 32}, {2560, 256}, {65534, 6553}, {65535, 6554}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(DelayUnits(c.ms), c.units);
        const auto code = EncodeMacroAction(6, 0, c.ms & 0xFF, c.ms >> 8);
        ASSERT_TRUE(code);
        // The code's bytes 1 and 2 hold the unit count low byte first.
        EXPECT_EQ((*code)[1] | (*code)[2] << 8, c.units);
    }
}

// The 32-byte block is byte 0 (4), the current index, then ten levels of three bytes each:
// enabled, X/50, Y/50. For example, 0xA4 is 164, and 164 × 50 = 8200.
TEST(PerformanceBlock, FactoryLevels) {
    auto profile = test::FactoryProfile();
    profile->ConfigInfo.CurrentCPIIndex = 2;
    TEncodingNotices notices;
    const TPerformanceBlock block = EncodePerformanceBlock(*profile, &notices);
    std::vector<std::uint8_t> expected =
        Bytes({0x04, 0x02, 0x01, 0x14, 0x14, 0x01, 0x28, 0x28, 0x01, 0x50, 0x50, 0x01, 0xA4, 0xA4});
    expected.resize(32, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.end()), expected);
    EXPECT_TRUE(notices.empty());
}

// Level 10 starts at byte 2 + 9 × 3 = 29. The struct order is X, Y, enabled, but the bytes go
// enabled, X, Y. 12799 / 50 = 255.98 floors to 255, and 49 floors to 0.
TEST(PerformanceBlock, CPIInUnitsOfFiftyRoundedDown) {
    auto profile = test::ZeroProfile();
    profile->ConfigInfo.CPIState[9] = {12799, 49, 1};
    profile->ConfigInfo.CPIState[10] = {800, 800, 1}; // the eleventh level is never sent
    const TPerformanceBlock block = EncodePerformanceBlock(*profile);
    EXPECT_EQ(Head(std::span(block).subspan(29), 3), Bytes({1, 255, 0}));
}

// Each code is 1000 divided by the rate, and ReportRateOfCode inverts it. Code 3 matches no rate.
TEST(ReportRate, FourRatesAndTheirCodes) {
    const struct {
        std::uint16_t hz;
        std::uint8_t code;
    } cases[] = {{125, 8}, {250, 4}, {500, 2}, {1000, 1}};
    for (const auto& c : cases) {
        auto profile = test::ZeroProfile();
        profile->ConfigInfo.ReportRate = c.hz;
        EXPECT_EQ(ReportRateCode(*profile), c.code) << c.hz;
        EXPECT_EQ(ReportRateOfCode(c.code), c.hz);
    }
    EXPECT_EQ(ReportRateOfCode(3), std::nullopt);
}

// Each colour byte becomes 255 minus itself: 0x12 gives 0xED and 0x80 gives 0x7F. The last three
// fields pass through unchanged.
TEST(Light, ColourIsInverted) {
    const TLEDCONFIG red{255, 0, 0, 2, 2, 0};
    EXPECT_EQ(EncodeLightBlock(red), (TLightBlock{0x00, 0xFF, 0xFF, 2, 2, 0}));
    const TLEDCONFIG other{0x12, 0x80, 0xFF, 4, 1, 9};
    EXPECT_EQ(EncodeLightBlock(other), (TLightBlock{0xED, 0x7F, 0x00, 4, 1, 9}));
}

} // namespace
} // namespace qv
