// The rules of config.ini, the same table of cases for each reader of its
// lines: inih on Linux, the program's own on Windows (and in test_ini_lines
// on Linux too).
#include "app/IniFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace qv {
namespace {

// Test data folder holding rules.ini and utf16le.ini.
const std::filesystem::path kData = std::filesystem::path(QUORVANE_TEST_DATA) / "app";

// A test name from the looked-up names: letters and digits, then the position.
std::string CaseName(std::string text, std::size_t index) {
    // Keeps letters and digits, then adds the index so names stay unique: "OtherConfig" with
    // "#Hash" at 11 and with "Hash" at 12 both strip to "OtherConfigHash".
    std::erase_if(text, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return text + "_" + std::to_string(index);
}

struct StringCase {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

class IniStringRules : public ::testing::TestWithParam<StringCase> {};

TEST_P(IniStringRules, ReadsValuesAsWindowsDoes) {
    // Static, so rules.ini is parsed once for all parameters.
    static const IniFile ini = IniFile::Load(kData / "rules.ini");
    const StringCase& c = GetParam();
    EXPECT_EQ(ini.ReadString(c.section, c.key), c.expected) << c.section << "/" << c.key;
}

// Quotes are stripped with the inner spaces kept, a lone quote stays, ";" inside a value is kept,
// keys starting with # or ; are comments, and an empty section or key name is never found.
INSTANTIATE_TEST_SUITE_P(
    RulesIni, IniStringRules,
    ::testing::Values(
        StringCase{"OTHERCONFIG", "NOLOGO", "1"}, // names without regard to case; first wins
        StringCase{"otherconfig", "spaced", "padded value"},
        StringCase{"OtherConfig", "Inline", "value ; not a comment"},
        StringCase{"OtherConfig", "Quoted", "  quoted  "},
        StringCase{"OtherConfig", "Single", "single"},
        StringCase{"OtherConfig", "Mismatched", "\"open"}, StringCase{"OtherConfig", "Empty", ""},
        StringCase{"OtherConfig", "Colon", "after colon"},
        StringCase{"OtherConfig", "Indented", "own key"},
        StringCase{"OtherConfig", "Equals", "a=b"},
        StringCase{"OtherConfig", "Later", "from the repeated section"},
        StringCase{"OtherConfig", "#Hash", std::nullopt},
        StringCase{"OtherConfig", "Hash", std::nullopt},
        StringCase{"OtherConfig", ";Semi", std::nullopt},
        StringCase{"OtherConfig", "no equals sign here", std::nullopt},
        StringCase{"OtherConfig", "", std::nullopt}, StringCase{"", "key", std::nullopt},
        StringCase{"Spaced Section", "inner", "1"},
        StringCase{"OtherConfig", "Missing", std::nullopt},
        StringCase{"MissingSection", "NoLogo", std::nullopt}),
    [](const auto& info) {
        return CaseName(std::string(info.param.section) + info.param.key, info.index);
    });

TEST(IniFile, ListsTheKeysOfASectionInFileOrder) {
    const IniFile ini = IniFile::Load(kData / "rules.ini");
    const std::vector<std::string> expected = {"NoLogo",   "Spaced",     "Inline", "Quoted",
                                               "Single",   "Mismatched", "Empty",  "Colon",
                                               "Indented", "Equals",     "Later"};
    // Names come back as written in the file, in file order; the section name ignores case, and
    // "Later" shows a repeated section adding to the same list.
    EXPECT_EQ(ini.ReadSectionKeys("otherCONFIG"), expected);
    EXPECT_TRUE(ini.ReadSectionKeys("MissingSection").empty());
}

struct IntegerCase {
    const char* key;
    std::int32_t expected;
};

class IniIntegerRules : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IniIntegerRules, ReadsLeadingDecimalDigitsElseTheDefault) {
    static const IniFile ini = IniFile::Load(kData / "rules.ini");
    // A sign and leading decimal digits are read; "hex" reads 0, not 42, and the limits of a
    // 32-bit int are reached exactly.
    EXPECT_EQ(ini.ReadInteger("Integers", GetParam().key, 42), GetParam().expected)
        << GetParam().key;
}

INSTANTIATE_TEST_SUITE_P(RulesIni, IniIntegerRules,
                         ::testing::Values(IntegerCase{"plain", 12}, IntegerCase{"trailing", 12},
                                           IntegerCase{"blank", 42}, IntegerCase{"negative", -3},
                                           IntegerCase{"plus", 5}, IntegerCase{"letters", 42},
                                           IntegerCase{"minus", 42}, IntegerCase{"big", 2147483647},
                                           IntegerCase{"small", -2147483647 - 1},
                                           IntegerCase{"hex", 0}, IntegerCase{"spaced", 7},
                                           IntegerCase{"missing", 42}),
                         [](const auto& info) { return CaseName(info.param.key, info.index); });

TEST(IniFile, MissingOrOversizedFilesReadAsEmpty) {
    test::TempDir folder;
    // One byte over the size limit, starting with a valid section, so a partial read would find
    // NoLogo.
    std::vector<std::uint8_t> huge(IniFile::kMaxFileSize + 1, 'x');
    const std::string head = "[OtherConfig]\nNoLogo=1\n";
    std::copy(head.begin(), head.end(), huge.begin());
    test::WriteFileBytes(folder / "huge.ini", huge);

    // An absent file, a directory and an oversized file all read as empty, so every read returns
    // its default.
    for (const std::filesystem::path& path :
         {folder / "absent.ini", folder.path(), folder / "huge.ini"}) {
        const IniFile ini = IniFile::Load(path);
        EXPECT_EQ(ini.ReadInteger("OtherConfig", "NoLogo", 7), 7) << path;
        EXPECT_EQ(ini.ReadString("OtherConfig", "NoLogo", "default"), "default") << path;
        EXPECT_TRUE(ini.ReadSectionKeys("OtherConfig").empty()) << path;
    }
}

TEST(IniFile, ReadsUtf16FilesWithAByteOrderMark) {
    const IniFile ini = IniFile::Load(kData / "utf16le.ini");
    EXPECT_EQ(ini.ReadInteger("OtherConfig", "NoLogo", 0), 5);
    // UTF-16 text with a byte order mark comes back as UTF-8 strings.
    EXPECT_EQ(ini.ReadString("HelpFiles", "0804"), "help\\中文.pdf");
}

TEST(IniFile, OverlongLineIsCutWithoutLosingTheLinesAfterIt) {
    const std::string longValue(IniFile::kMaxLineLength * 2, 'v');
    // The value is twice the line limit, followed by a normal line.
    const IniFile ini = IniFile::Parse("[S]\nlong=" + longValue + "\nafter=1\n");
    const std::optional<std::string> value = ini.ReadString("S", "long");
    ASSERT_TRUE(value.has_value());
    // The value is cut below kMaxLineLength, holds only 'v's, and the next line is still parsed.
    EXPECT_LT(value->size(), std::size_t(IniFile::kMaxLineLength));
    EXPECT_EQ(value->find_first_not_of('v'), std::string::npos);
    EXPECT_EQ(ini.ReadString("S", "after"), "1");
}

} // namespace
} // namespace qv
