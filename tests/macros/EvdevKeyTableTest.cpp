// The table from Linux key codes to virtual keys: ordered, no key twice, every
// key with a name of the key tables, and the keys whose names tell the
// extended flag apart.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "device/KeyTables.h"
#include "platform/hook/EvdevKeyTable.h"

namespace qv {
namespace {

// Walks the table once: evdev codes rise strictly, each (Vk, Extended) pair occurs once, Extended
// is 0 or 1 and Scan is nonzero. Both lookups must return this very row, found by evdev code and
// by X keycode, which is the evdev code plus kXKeycodeOffset.
TEST(EvdevKeyTable, IsOrderedAndGivesEveryVirtualKeyOnce) {
    // Keyed on the pair, so one virtual key may appear twice when only the extended flag tells the
    // two apart.
    std::set<std::pair<int, int>> keys;
    unsigned previous = 0;
    for (const TEvdevKey& k : EvdevKeyTable()) {
        EXPECT_GT(k.Evdev, previous) << "rows rise by evdev code";
        previous = k.Evdev;
        EXPECT_TRUE(keys.insert({k.Vk, k.Extended}).second)
            << "evdev " << k.Evdev << " repeats VK " << k.Vk;
        EXPECT_LE(k.Extended, 1);
        EXPECT_NE(k.Scan, 0) << "evdev " << k.Evdev;
        EXPECT_EQ(KeyOfEvdevCode(k.Evdev), &k);
        EXPECT_EQ(KeyOfXKeycode(k.Evdev + kXKeycodeOffset), &k);
    }
}

// A name must be non-empty, not "Undefined", and not start with "UNDEFINED_". rfind with position
// 0 is a prefix test.
TEST(EvdevKeyTable, EveryKeyHasANameInTheKeyTables) {
    for (const TEvdevKey& k : EvdevKeyTable()) {
        const std::string name = KeyDescriptionOf(k.Vk, k.Extended);
        EXPECT_FALSE(name.empty()) << "evdev " << k.Evdev;
        EXPECT_NE(name, "Undefined") << "evdev " << k.Evdev;
        EXPECT_NE(name.rfind("UNDEFINED_", 0), 0u) << "evdev " << k.Evdev << ": " << name;
    }
}

TEST(EvdevKeyTable, NamesTheKeysAsTheUserKnowsThem) {
    struct Case {
        unsigned Evdev;
        const char* Name;
        int Extended;
    };
    // ENTER occurs twice, main key 28 and keypad 96, and only the extended flag separates them.
    // The same holds for the left and right Ctrl keys.
    const Case cases[] = {
        {1, "ESC", 0},          {30, "A", 0},          {11, "0", 0},
        {28, "ENTER", 0},       {96, "ENTER", 1},      {111, "DEL", 1},
        {110, "INS", 1},        {103, "UP ARROW", 1},  {83, "NUMPAD .", 0},
        {29, "L CTRL", 0},      {97, "R CTRL", 1},     {54, "R SHIFT", 0},
        {125, "L WIN", 1},      {59, "F1", 0},         {194, "F24", 0},
        {164, "MEDIA_PLAY_PAUSE", 1}, {113, "VOLUME_MUTE", 1}, {43, "\\|", 0},
    };
    for (const Case& c : cases) {
        const TEvdevKey* k = KeyOfEvdevCode(c.Evdev);
        ASSERT_NE(k, nullptr) << c.Evdev;
        EXPECT_EQ(k->Extended, c.Extended) << c.Evdev;
        EXPECT_EQ(KeyDescriptionOf(k->Vk, k->Extended), c.Name) << c.Evdev;
    }
}

TEST(EvdevKeyTable, UnknownCodesGiveNoKey) {
    // Codes with no row, including 0 and codes past the table, give null. So does an X keycode
    // below the offset, which maps to no evdev code.
    for (unsigned code : {0u, 84u, 240u, 0xFFFFu})
        EXPECT_EQ(KeyOfEvdevCode(code), nullptr) << code;
    EXPECT_EQ(KeyOfXKeycode(3), nullptr) << "below the X offset";
}

} // namespace
} // namespace qv
