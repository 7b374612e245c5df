// Record images: whole-record round trips that keep reserved bytes and
// padding, short images, and the fixed UTF-16 text fields.
#include <gtest/gtest.h>

#include <string>

#include "ByteExpectation.h"
#include "profiles/pubunit_larkspur.h"

namespace qv {
namespace {

using test::Bytes;

// The fixture is empty; each typed test below runs once for every record type listed in
// StoredRecords.
template <class T> class RecordRoundTrip : public ::testing::Test {};

using StoredRecords = ::testing::Types<TMouseProfileInfo, TMOUSECONFIGINFO, TBUTTONFUNCINFO,
                                       TMACROKEYINFO, TMACROKEYINFOLIST, TProfileSettingGroup,
                                       TALLGAMESINFO, TPROFILESETTINGINFO, TProfileHeader>;
TYPED_TEST_SUITE(RecordRoundTrip, StoredRecords);

TYPED_TEST(RecordRoundTrip, KeepsEveryByte) {
    // Seed 11 gives padding and reserved bytes non-zero values, so a copy that skipped them would
    // fail the comparison.
    const Bytes image = test::PatternImage(sizeof(TypeParam), 11);
    auto record = ZeroRecord<TypeParam>();
    // FromImage returns how many bytes it took, which here is the whole record.
    EXPECT_EQ(FromImage(image, record), sizeof(TypeParam));
    EXPECT_TRUE(test::SameImage(ToImage(record), image));
}

// A 4-byte image overwrites only the first 4 bytes and returns 4; the rest keep the 0xAA loaded
// before it.
TYPED_TEST(RecordRoundTrip, ShortImageFillsOnlyTheFront) {
    Bytes before(sizeof(TypeParam), 0xAA);
    auto record = ZeroRecord<TypeParam>();
    FromImage(before, record);
    const Bytes shortImage(4, 0x11);
    EXPECT_EQ(FromImage(shortImage, record), 4u);
    std::fill_n(before.begin(), 4, 0x11);
    EXPECT_TRUE(test::SameImage(ToImage(record), before));
}

TYPED_TEST(RecordRoundTrip, LongImageFillsOnlyTheRecord) {
    // The nine surplus bytes are ignored: the count stays sizeof(TypeParam), and the record
    // matches the image without its tail.
    const Bytes image = test::PatternImage(sizeof(TypeParam) + 9, 2);
    auto record = ZeroRecord<TypeParam>();
    EXPECT_EQ(FromImage(image, record), sizeof(TypeParam));
    EXPECT_TRUE(test::SameImage(ToImage(record), Bytes(image.begin(), image.end() - 9)));
}

TEST(RecordImage, EmptyImageChangesNothing) {
    TMACROKEYINFO macro{};
    FromImage(Bytes(sizeof macro, 0x5C), macro);
    // An empty image copies 0 bytes and leaves every 0x5C byte in place.
    EXPECT_EQ(FromImage(Bytes{}, macro), 0u);
    EXPECT_TRUE(test::SameImage(ToImage(macro), Bytes(sizeof macro, 0x5C)));
}

// The factory test's literal offsets rely on these stored sizes, for example 3772 per button entry
// and 892 per macro.
TEST(RecordImage, SizesAreTheStoredSizes) {
    EXPECT_EQ(ToImage(ZeroRecord<TMouseProfileInfo>()).size(), 109816u);
    EXPECT_EQ(ToImage(ZeroRecord<TMOUSECONFIGINFO>()).size(), 84120u);
    EXPECT_EQ(ToImage(ZeroRecord<TBUTTONFUNCINFO>()).size(), 3772u);
    EXPECT_EQ(ToImage(ZeroRecord<TMACROKEYINFO>()).size(), 892u);
    EXPECT_EQ(ToImage(ZeroRecord<TMACROKEYINFOLIST>()).size(), 18736u);
    EXPECT_EQ(ToImage(ZeroRecord<TProfileSettingGroup>()).size(), 30964u);
    EXPECT_EQ(ToImage(ZeroRecord<TALLGAMESINFO>()).size(), 30954u);
    EXPECT_EQ(ToImage(ZeroRecord<TPROFILESETTINGINFO>()).size(), 6190u);
    EXPECT_EQ(ToImage(ZeroRecord<TProfileHeader>()).size(), 72u);
}

// szMacroName holds 50 units; a shorter name is terminated, a full one is not,
// and the Version field behind it is never touched.
struct TextCase {
    // Units in the name handed to WriteText.
    std::size_t length;
    // Units expected to read back after the write.
    std::size_t stored;
};

class MacroNameField : public ::testing::TestWithParam<TextCase> {};

TEST_P(MacroNameField, HoldsAtMostFiftyUnits) {
    const TextCase& c = GetParam();
    auto macro = ZeroRecord<TMACROKEYINFO>();
    for (char16_t& unit : macro.szMacroName)
        unit = u'x';
    // Version sits directly behind the 50-unit field, so a sentinel there catches any write that
    // runs past the field's end.
    macro.Version = 0xDEADBEEF;
    const std::u16string name(c.length, u'n');

    WriteText(macro.szMacroName, name);

    EXPECT_EQ(ReadText(macro.szMacroName), name.substr(0, c.stored));
    EXPECT_EQ(macro.Version, 0xDEADBEEFu);
    // Below 50 units a terminator follows the name; for example, length 1 puts the zero at index
    // 1.
    if (c.stored < 50) {
        EXPECT_EQ(macro.szMacroName[c.stored], u'\0');
        // units after the terminator carry no meaning and are left alone
        if (c.stored + 1 < 50) {
            EXPECT_EQ(macro.szMacroName[c.stored + 1], u'x');
        }
    }
}

// Cases 51 and 60 show truncation to 50 units, while 49 and 50 sit at the edge where a terminator
// still fits or no longer does.
INSTANTIATE_TEST_SUITE_P(Lengths, MacroNameField,
                         ::testing::Values(TextCase{0, 0}, TextCase{1, 1}, TextCase{49, 49},
                                           TextCase{50, 50}, TextCase{51, 50}, TextCase{60, 50}));

TEST(MacroNameField, ReadStopsAtTheFieldEvenWithoutTerminator) {
    TMACROKEYINFO macro{};
    FromImage(test::PatternImage(sizeof macro, 1), macro);
    // The field holds 'z' with no zero anywhere in it, so ReadText must stop after 50 units
    // instead of reading on into Version.
    for (char16_t& unit : macro.szMacroName)
        unit = u'z';
    EXPECT_EQ(ReadText(macro.szMacroName), std::u16string(50, u'z'));
}

} // namespace
} // namespace qv
