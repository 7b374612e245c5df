/*
 * Pins down the pure name helpers that the registries build on. FoldRegistryName lowers each code
 * point of UTF-8 text and gives nullopt for invalid or over-long text. SplitRegistryKeyPath splits
 * a key path on backslashes into folded components and refuses empty components.
 * FileRegistry::EncodeName turns a folded name into a single file name or refuses it. Each test is
 * a table of inputs with the exact result expected, so a change to folding or escaping shows as a
 * failing row.
 */
#include "platform/linux/FileRegistry.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qv {
namespace {

using namespace std::string_literals;

struct FoldCase {
    std::string name;
    std::optional<std::string> folded;
};

TEST(FoldRegistryName, FoldsEachCodePointAndRefusesBrokenText) {
    // The last row, 65533 one-byte characters, is refused for its length and not for its content.
    const FoldCase cases[] = {
        {"Software", "software"},
        {"LK3Profile1.PFD", "lk3profile1.pfd"},
        {"", ""},
        {"\xC3\x84\xC3\x96\xC3\x9C", "\xC3\xA4\xC3\xB6\xC3\xBC"}, // ÄÖÜ -> äöü
        {"\xD0\x9F\xD0\xA0\xD0\x9E", "\xD0\xBF\xD1\x80\xD0\xBE"}, // ПРО -> про
        {"\xE2\x84\xAA", "k"},                                    // KELVIN SIGN
        {"\xC3\x9F", "\xC3\x9F"}, // ß stays one character, unlike "ss"
        {"a\0B"s, "a\0b"s},
        {"\xC3", std::nullopt},         // cut short
        {"\xFF", std::nullopt},         // never valid
        {"\xED\xA0\x80", std::nullopt}, // a lone surrogate
        {"\xC0\xAF", std::nullopt},     // overlong '/'
        {std::string(4 * 16383 + 1, 'a'), std::nullopt},
    };
    for (const FoldCase& c : cases)
        EXPECT_EQ(FoldRegistryName(c.name), c.folded) << c.name.substr(0, 40);
}

struct SplitCase {
    std::string path;
    std::optional<std::vector<std::string>> components;
};

// A forward slash is ordinary text inside a component, and ".." stays a component rather than
// being resolved; the empty path gives no components.
TEST(SplitRegistryKeyPath, SplitsOnBackslashesOnly) {
    using Parts = std::vector<std::string>;
    const SplitCase cases[] = {
        {"", Parts{}},
        {"software\\Quorvanegmmouse", Parts{"software", "quorvanegmmouse"}},
        {"A/B", Parts{"a/b"}},
        {"x\\..\\y", Parts{"x", "..", "y"}},
        {"a\\\\b", std::nullopt},
        {"\\a", std::nullopt},
        {"a\\", std::nullopt},
        {"\\", std::nullopt},
        {"a\\\xFF", std::nullopt},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitRegistryKeyPath(c.path), c.components) << c.path;
}

struct EncodeCase {
    std::string folded;
    std::optional<std::string> fileName;
};

// Letters, digits, space, "_", "-", a dot that is not the first byte, and UTF-8 pass through. A
// leading dot, "/", "%", "@", control bytes and the backslash become %XX with upper-case hex. A
// result longer than 255 bytes is refused: 86 slashes encode to 86 * 3 = 258 bytes.
TEST(FileRegistryEncodeName, GivesEveryNameOneSafeFileName) {
    const EncodeCase cases[] = {
        {"lk3profile1.pfd", "lk3profile1.pfd"},
        {"gaming mouse_2-b", "gaming mouse_2-b"},
        {"", ""},
        {".", "%2E"},
        {"..", "%2E."},
        {".hidden", "%2Ehidden"},
        {"a/b", "a%2Fb"},
        {"%2f", "%252f"},
        {"@x", "%40x"},
        {"a\0b"s, "a%00b"},
        {"tab\there", "tab%09here"},
        {"back\\slash", "back%5Cslash"},
        {"\xC3\xBC", "\xC3\xBC"},
        {std::string(255, 'a'), std::string(255, 'a')},
        {std::string(256, 'a'), std::nullopt},
        {std::string(86, '/'), std::nullopt}, // 258 bytes once encoded
    };
    for (const EncodeCase& c : cases)
        EXPECT_EQ(FileRegistry::EncodeName(c.folded), c.fileName) << c.folded.substr(0, 40);
}

} // namespace
} // namespace qv
