// Reading the mouse back: the virtual mouse's factory memory decoded, a
// written profile read back, and blocks that do not hold what they should.
#include "device/SlotReader.h"

#include "EncodingProfiles.h"
#include "device/SlotWriter.h"
#include "emulator/VirtualMousePlatform.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace device_memory;

// platform_ is declared first, so it is built before hid_, which is constructed on top of it.
class SlotReaderTest : public ::testing::Test {
protected:
    SlotReaderTest() : platform_(MakeVirtualMousePlatform("emulator")), hid_(*platform_, {}) {}

    // The raw read must succeed before the bytes are decoded into a state.
    TDeviceState ReadBack() {
        TDeviceBytes bytes;
        EXPECT_EQ(ReadDeviceBytes(hid_, bytes), hid_error::kSuccess);
        return DecodeDeviceBytes(bytes);
    }

    std::unique_ptr<VirtualMousePlatform> platform_;
    TuiHIDData hid_;
};

// Every factory slot holds: rate code 8 (125 Hz), four levels from 1000 to 8200, key code 16 at
// entry 4, the profile switch (13) at entry 9, and one 21-byte macro.
TEST_F(SlotReaderTest, FactoryMouseDecodes) {
    const TDeviceState state = ReadBack();
    EXPECT_EQ(state.ActiveProfile, 0);
    EXPECT_EQ(state.ReportRateCode, 8);
    EXPECT_EQ(state.ReportRateHz, 125);
    for (const TDecodedSlot& slot : state.Slots) {
        EXPECT_EQ(slot.LevelCount, 4);
        EXPECT_EQ(slot.CurrentCPIIndex, 1);
        const int cpi[] = {1000, 2000, 4000, 8200};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(slot.Levels[k].Enabled, 1);
            EXPECT_EQ(slot.Levels[k].CPIX, cpi[k]);
            EXPECT_EQ(slot.Levels[k].CPIY, cpi[k]);
        }
        EXPECT_EQ(slot.Levels[4].CPIX, 0);
        ASSERT_EQ(slot.Entries.size(), 10u);
        EXPECT_EQ(slot.Entries[4].FunctionCode, 16);
        EXPECT_EQ(slot.Entries[4].Params, (std::array<std::uint8_t, 3>{0, 0xE2, 0}));
        EXPECT_EQ(slot.Entries[9].FunctionCode, 13);
        ASSERT_EQ(slot.Macros.size(), 1u);
        const TDecodedMacro& macro = slot.Macros[0];
        EXPECT_EQ(macro.Block, 0);
        EXPECT_EQ(macro.Length, 21);
        ASSERT_EQ(macro.Actions.size(), 7u);
        EXPECT_EQ(macro.Actions[0].Kind, 1);
        EXPECT_EQ(macro.Actions[0].State, 1);
        // Action bytes 0x81, 0x01, 0x01 decode as kind 1, state 1 (the 0x80 bit), value 0x0101 low
        // byte first.
        EXPECT_EQ(macro.Actions[0].Value, 0x0101);
        EXPECT_EQ(macro.Actions[3].Kind, 6);
        EXPECT_EQ(macro.Actions[3].Value, 2);
        EXPECT_FALSE(macro.LoopCount);
        EXPECT_EQ(slot.Light.R, 255);
        EXPECT_EQ(slot.Light.G, 0);
        EXPECT_EQ(slot.Light.BRIGHT_LEVEL, 2);
    }
}

// The hooks have no Wait, so the write runs without pauses. The new macro has four actions and 300
// loops, so it takes 4 × 3 + 3 = 15 bytes in block 0. The factory macro moves to block 1.
TEST_F(SlotReaderTest, WrittenProfileReadsBack) {
    auto profile = test::FactoryProfile();
    test::AssignMacro(*profile, 5, test::MouseMacro(1, 4, 300));
    test::AddLibraryMacro(*profile, test::MouseMacro(1, 4, 300));
    profile->ConfigInfo.LEDConfig = {0x10, 0x20, 0x30, 4, 1, 0};
    profile->ConfigInfo.CPIState[2] = {1600, 800, 1};
    TDeviceStepHooks noPauses;
    noPauses.Wait = nullptr;
    WriteProfileToSlot(hid_, *profile, 1, noPauses);

    const TDecodedSlot slot = ReadBack().Slots[1];
    ASSERT_EQ(slot.Macros.size(), 2u);
    // Profile button 5 is device entry 4, before the factory macro at entry 6.
    EXPECT_EQ(slot.Entries[4].Params, (std::array<std::uint8_t, 3>{0, 15, 0}));
    EXPECT_EQ(slot.Macros[0].Actions.size(), 4u);
    EXPECT_EQ(slot.Macros[0].LoopCount, 300);
    EXPECT_EQ(slot.Macros[1].Actions.size(), 7u);
    EXPECT_EQ(slot.Light.R, 0x10);
    EXPECT_EQ(slot.Light.B, 0x30);
    EXPECT_EQ(slot.Light.BRIGHT_LEVEL, 4);
    EXPECT_EQ(slot.Levels[2].CPIX, 1600);
    EXPECT_EQ(slot.Levels[2].CPIY, 800);
}

// Button blocks that a confused mouse might hold: the decoder stays inside
// its blocks and decodes only what some entry names.
TEST(SlotDecoding, EntriesNameTheMacroLengths) {
    TSlotBytes bytes;
    // The count byte claims 200 entries, but the decoder reads only sixteen.
    bytes.Buttons[0] = 200; // past the 16 entries
    const auto entry = [&](int i, std::array<std::uint8_t, 4> value) {
        std::copy(value.begin(), value.end(), bytes.Buttons.begin() + 1 + i * 4);
    };
    entry(0, {17, 2, 6, 0});
    entry(1, {17, 2, 9, 0});       // the longer length for block 2 wins
    entry(2, {17, 7, 9, 0});       // no block 7
    // A length of 0xFFFF is cut to the 384-byte block.
    entry(3, {17, 4, 0xFF, 0xFF}); // cut to the block
    // Nine bytes: a key press, a 3-unit delay, and a loop code with count 2. This gives two
    // actions and LoopCount 2.
    bytes.Macros[2] = {0x84, 0x04, 0x00, 0x06, 0x03, 0x00, 0x07, 0x02, 0x00};
    bytes.Macros[4].fill(0x81);
    // 381 = 127 × 3, so block 4 reads as 127 actions of 0x81. The last three bytes then read as
    // loop code 7 with count bytes 0x81, 0x81, giving 0x8181.
    bytes.Macros[4][381] = 7;

    const TDecodedSlot slot = DecodeSlot(bytes);
    EXPECT_EQ(slot.ButtonCount, 200);
    EXPECT_EQ(slot.Entries.size(), 16u);
    ASSERT_EQ(slot.Macros.size(), 2u);
    EXPECT_EQ(slot.Macros[0].Block, 2);
    EXPECT_EQ(slot.Macros[0].Length, 9);
    ASSERT_EQ(slot.Macros[0].Actions.size(), 2u);
    EXPECT_EQ(slot.Macros[0].Actions[0].Kind, 4);
    EXPECT_EQ(slot.Macros[0].Actions[1].Value, 3);
    EXPECT_EQ(slot.Macros[0].LoopCount, 2);
    EXPECT_EQ(slot.Macros[1].Block, 4);
    EXPECT_EQ(slot.Macros[1].Length, 384);
    EXPECT_EQ(slot.Macros[1].Actions.size(), 127u);
    EXPECT_EQ(slot.Macros[1].LoopCount, 0x8181);
}

// With the Absent fault set, the read must report a failure code rather than success.
TEST_F(SlotReaderTest, AbsentMouseReportsTheFailure) {
    VirtualMouseFaults faults;
    faults.Absent = true;
    platform_->Mouse().SetFaults(faults);
    TDeviceBytes bytes;
    EXPECT_NE(ReadDeviceBytes(hid_, bytes), hid_error::kSuccess);
}

} // namespace
} // namespace qv
