// Writing stored profiles into the virtual mouse's slots: the frames in
// their order, the pauses and message runs between them, and the memory
// they leave behind.
#include "device/SlotWriter.h"

#include "EncodingProfiles.h"
#include "MouseFrames.h"
#include "emulator/VirtualMousePlatform.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

using namespace device_memory;
using test::Bytes;

// Hooks without the mouse's pauses, for tests that do not time anything.
TDeviceStepHooks NoWait() {
    TDeviceStepHooks hooks;
    hooks.Wait = nullptr;
    return hooks;
}

TEST(DeviceStepHooks, PausesAreRealUnlessTheCallerSaysOtherwise) {
    const auto start = std::chrono::steady_clock::now();
    TDeviceStepHooks{}.Pause(std::chrono::milliseconds(30));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    NoWait().Pause(std::chrono::hours(1)); // returns at once
}

class SlotWriterTest : public ::testing::Test {
protected:
    SlotWriterTest() : platform_(MakeVirtualMousePlatform("emulator")), hid_(*platform_, {}) {}

    VirtualMouse& Mouse() { return platform_->Mouse(); }

    void Poke(std::size_t address, std::vector<std::uint8_t> bytes) {
        ASSERT_TRUE(Mouse().PokeMemory(address, bytes));
    }

    // Hooks that note each call with the number of transfers made so far.
    TDeviceStepHooks RecordingHooks() {
        return {[this] { events_.push_back("process@" + Transfers()); },
                [this](std::chrono::milliseconds pause) {
                    events_.push_back("wait" + std::to_string(pause.count()) + "@" + Transfers());
                }};
    }
    std::string Transfers() { return std::to_string(Mouse().TransferLog().size()); }

    std::unique_ptr<VirtualMousePlatform> platform_;
    TuiHIDData hid_;
    std::vector<std::string> events_;
};

// The factory profile written into both slots of a cleared mouse gives the
// memory the mouse left the factory with.
TEST_F(SlotWriterTest, FactoryProfileMatchesTheFactoryMemory) {
    const std::size_t end = *InSlot(1, kLightBlockAddress) + kLightBlockBytes;
    Poke(kPerformanceBlockAddress, std::vector<std::uint8_t>(end - kPerformanceBlockAddress, 0));
    Poke(kPerformanceBlockAddress + 1, {1});
    Poke(*InSlot(1, kPerformanceBlockAddress) + 1, {1});
    const auto factory = test::FactoryProfile();
    for (int slot : {0, 1}) {
        const TSlotWriteResult result = WriteProfileToSlot(hid_, *factory, slot, NoWait());
        EXPECT_TRUE(result.Written);
        EXPECT_TRUE(result.CPIIndexRead);
        EXPECT_TRUE(result.Notices.empty());
    }
    EXPECT_TRUE(Mouse().Memory() == FactoryDeviceMemory());
    EXPECT_TRUE(Mouse().Refusals().empty());
}

TEST_F(SlotWriterTest, SlotOneFramesInWriteOrder) {
    Poke(*InSlot(1, kPerformanceBlockAddress) + 1, {3});
    WriteProfileToSlot(hid_, *test::FactoryProfile(), 1, RecordingHooks());

    std::vector<std::uint8_t> buttons = Bytes({
        0x0A,                                  // ten entries
        1,    0,    0,    0, 2,    0, 0,    0, // click, right click
        3,    0,    0,    0, 0x10, 0, 0xE0, 0, // middle, left Ctrl
        0x10, 0,    0xE2, 0, 0x10, 0, 0xE1, 0, // left Alt, left Shift
        0x11, 0,    0x15, 0, 8,    0, 0,    0, // macro block 0 of 21 bytes, DPI switch
        0x13, 0x80, 0,    0, 0x0D, 0, 0,    0, // macro record, profile switch
    });
    buttons.resize(65, 0);
    std::vector<std::uint8_t> performance =
        Bytes({4, 3, 1, 0x14, 0x14, 1, 0x28, 0x28, 1, 0x50, 0x50, 1, 0xA4, 0xA4});
    performance.resize(32, 0);
    const std::vector<std::string> expected = {
        test::ReadRequestLine(0x948, 32),
        test::ReadRequestLine(0x948, 32),
        test::WriteLine(0x990, buttons),
        test::WriteLine(
            0x9D1, Bytes({0x81, 1, 1, 6, 1, 0, 1, 1, 1, 6, 2, 0, 0x81, 1, 1, 6, 1, 0, 1, 1, 1})),
        test::WriteLine(0x1181, Bytes({0, 0xFF, 0xFF, 2, 2, 0})),
        test::WriteLine(0x948, performance),
    };
    EXPECT_EQ(test::SetLines(Mouse().TransferLog()), expected);
    // Messages run before the pause and after each item: the two reads take
    // four transfers, then one write per item.
    EXPECT_EQ(events_, (std::vector<std::string>{"process@0", "wait100@0", "process@5", "process@6",
                                                 "process@7", "process@8"}));
}

TEST_F(SlotWriterTest, FailedCPIReadKeepsTheProfilesLevel) {
    auto profile = test::FactoryProfile();
    profile->ConfigInfo.CurrentCPIIndex = 2;
    VirtualMouseFaults faults;
    faults.ShortAnswerBytes = 4;
    Mouse().SetFaults(faults);
    const TSlotWriteResult result = WriteProfileToSlot(hid_, *profile, 0, NoWait());
    EXPECT_FALSE(result.CPIIndexRead);
    EXPECT_EQ(Mouse().Memory()[kPerformanceBlockAddress + 1], 2);
}

TEST_F(SlotWriterTest, MacroBlocksGoOneItemWithTheirOwnLengths) {
    auto profile = test::FactoryProfile();
    test::AssignMacro(*profile, 0, test::MouseMacro(1, 128, 2));
    test::AssignMacro(*profile, 1, test::MouseMacro(2, 4, 1));
    test::AddLibraryMacro(*profile, test::MouseMacro(1, 128, 2));
    test::AddLibraryMacro(*profile, test::MouseMacro(2, 4, 1));
    WriteProfileToSlot(hid_, *profile, 0, RecordingHooks());

    const std::vector<std::string> writes = test::SetLines(Mouse().TransferLog(), 4);
    ASSERT_EQ(writes.size(), 6u);
    // Entries 0, 1 and 6 play macros 1, 2 and 0: blocks 0, 1 and 2.
    EXPECT_EQ(writes[1].substr(0, 16), "SET 0402d1008001"); // 384 bytes at 209
    EXPECT_EQ(writes[2].substr(0, 16), "SET 030251020f00"); // 15 bytes at 593
    EXPECT_EQ(writes[3].substr(0, 16), "SET 0302d1031500"); // 21 bytes at 977
    EXPECT_EQ(events_, (std::vector<std::string>{"process@0", "wait100@0", "process@5", "process@8",
                                                 "process@9", "process@10"}));
}

TEST_F(SlotWriterTest, OnlySlotsZeroAndOneAreWritten) {
    for (int slot : {-1, 2, 0x900}) {
        EXPECT_FALSE(
            WriteProfileToSlot(hid_, *test::FactoryProfile(), slot, RecordingHooks()).Written);
        EXPECT_TRUE(SlotWrites(EncodeSlot(*test::FactoryProfile(), std::nullopt), slot).empty());
    }
    EXPECT_TRUE(Mouse().TransferLog().empty());
    EXPECT_TRUE(events_.empty());
}

TEST_F(SlotWriterTest, EncodeSlotTakesTheGivenCPIIndexAndReportsNotices) {
    auto profile = test::FactoryProfile();
    profile->ConfigInfo.ReportRate = 333; // not a slot matter: no notice here
    profile->ConfigInfo.CPIState[1].CPIX = 30000;
    const TSlotImage image = EncodeSlot(*profile, std::uint8_t{7});
    EXPECT_EQ(image.Performance[1], 7);
    EXPECT_EQ(image.Notices, (TEncodingNotices{{TEncodingIssue::CPIValueTooLarge, 1}}));
    EXPECT_EQ(EncodeSlot(*profile, std::nullopt).Performance[1], 1);
}

} // namespace
} // namespace qv
