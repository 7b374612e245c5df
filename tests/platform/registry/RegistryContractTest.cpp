// Behaviour every registry shares, run against each implementation.
#include "platform/linux/FileRegistry.h"
#include "platform/registry/MemoryRegistry.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv {
namespace {

using namespace std::string_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;
constexpr char kKey[] = "software\\Quorvanegmmouse";

// Names one registry implementation and builds a fresh instance of it; make gets the test's
// temporary directory, which only the file backend uses.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<Registry>(const std::filesystem::path&)> make;
};

class RegistryContract : public testing::TestWithParam<Backend> {
protected:
    test::TempDir dir_;
    // dir_ is declared before registry_, so the directory exists when make runs and outlives the
    // registry, which is destroyed first.
    std::unique_ptr<Registry> registry_ = GetParam().make(dir_.path());
};

// Byte i is seed + 7 * i, kept to eight bits: with seed 3 index 36 gives 255 and index 37 wraps to
// 6, so a shifted or cut image does not compare equal.
Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    return bytes;
}

TEST_P(RegistryContract, BinaryValuesComeBackWhole) {
    // Sizes cover an empty value, one byte and two larger images, all written to the same value
    // name, so each round replaces the one before.
    for (std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{892}, std::size_t{109816}}) {
        const Bytes data = Pattern(size, 3);
        ASSERT_EQ(
            registry_->WriteValue(kUser, kKey, "LK3Profile1.pfd", RegistryValueType::Binary, data),
            RegistryStatus::Ok);
        const RegistryReadResult read = registry_->ReadValue(kUser, kKey, "LK3Profile1.pfd");
        ASSERT_EQ(read.status, RegistryStatus::Ok) << size;
        EXPECT_EQ(read.value.type, RegistryValueType::Binary);
        EXPECT_EQ(read.value.data, data) << size;
    }
}

TEST_P(RegistryContract, KeysAndValueNamesIgnoreCase) {
    // The two value names differ only in the case of a non-ASCII letter and of the ASCII letters,
    // so folding must reach beyond ASCII.
    ASSERT_EQ(registry_->WriteValue(kUser, "Software\\QuorvaneGMmouse",
                                    "\xC3\x9C"
                                    "ber.pfd",
                                    RegistryValueType::Binary, Bytes{1}),
              RegistryStatus::Ok);
    // Written again under other cases: the same value is replaced.
    ASSERT_EQ(registry_->WriteValue(kUser, "SOFTWARE\\quorvanegmmouse",
                                    "\xC3\xBC"
                                    "BER.PFD",
                                    RegistryValueType::Binary, Bytes{2}),
              RegistryStatus::Ok);
    // This is read back under a third spelling; Bytes{2} shows that the second write replaced the
    // first value and did not add a second one.
    const RegistryReadResult read = registry_->ReadValue(kUser, "software\\QUORVANEGMMOUSE",
                                                         "\xC3\x9C"
                                                         "Ber.Pfd");
    ASSERT_EQ(read.status, RegistryStatus::Ok);
    EXPECT_EQ(read.value.data, Bytes{2});
}

TEST_P(RegistryContract, MissingKeysAndValuesAreNotFound) {
    EXPECT_EQ(registry_->OpenKey(kUser, kKey, RegistryOpen::Existing).status,
              RegistryStatus::NotFound);
    // A read from a missing key reports NotFound, the same status as a missing value.
    EXPECT_EQ(registry_->ReadValue(kUser, kKey, "ProfileID").status, RegistryStatus::NotFound);
    // Looking did not create the key.
    EXPECT_EQ(registry_->OpenKey(kUser, "software", RegistryOpen::Existing).status,
              RegistryStatus::NotFound);

    RegistryOpenResult created = registry_->OpenKey(kUser, kKey, RegistryOpen::CreateMissing);
    ASSERT_EQ(created.status, RegistryStatus::Ok);
    ASSERT_NE(created.key, nullptr);
    EXPECT_EQ(created.key->ReadValue("ProfileID").status, RegistryStatus::NotFound);
    // Creating the nested key also made its parent, software.
    EXPECT_EQ(registry_->OpenKey(kUser, "software", RegistryOpen::Existing).status,
              RegistryStatus::Ok);
    // The empty path opens the root itself, even with Existing.
    EXPECT_EQ(registry_->OpenKey(kUser, "", RegistryOpen::Existing).status, RegistryStatus::Ok);
}

// The values run from zero through a mixed pattern to the maximum, and each read uses a lower-case
// name, so DWord lookups ignore case too.
TEST_P(RegistryContract, DWordsAreFourLittleEndianBytes) {
    for (std::uint32_t value : {0u, 1u, 0x12345678u, 0xFFFFFFFFu}) {
        ASSERT_EQ(registry_->WriteDWord(kUser, kKey, "ProfileID", value), RegistryStatus::Ok);
        const RegistryDWordResult read = registry_->ReadDWord(kUser, kKey, "profileid");
        EXPECT_EQ(read.status, RegistryStatus::Ok);
        EXPECT_EQ(read.value, value);
    }
    const RegistryReadResult raw = registry_->ReadValue(kUser, kKey, "ProfileID");
    EXPECT_EQ(raw.value.type, RegistryValueType::DWord);
    // The last value written, 0xFFFFFFFF, is stored as four raw bytes of type DWord.
    EXPECT_EQ(raw.value.data, (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));

    ASSERT_EQ(
        registry_->WriteValue(kUser, kKey, "Binary4", RegistryValueType::Binary, Bytes{1, 0, 0, 0}),
        RegistryStatus::Ok);
    // Four Binary bytes are not read as a DWord: the stored type decides, not the size.
    EXPECT_EQ(registry_->ReadDWord(kUser, kKey, "Binary4").status, RegistryStatus::WrongType);
    EXPECT_EQ(registry_->ReadDWord(kUser, kKey, "Missing").status, RegistryStatus::NotFound);
}

// Each case must be refused with InvalidArgument when written, and the matching read must not
// succeed, so nothing was stored.
TEST_P(RegistryContract, RefusesMalformedRequests) {
    const Bytes three{1, 2, 3};
    // One byte past kMaxRegistryValueSize, the smallest size that must be refused.
    const Bytes tooLarge(kMaxRegistryValueSize + 1);
    struct Case {
        const char* what;
        RegistryRoot root;
        std::string path;
        std::string name;
        RegistryValueType type;
        const Bytes* data;
    };
    // The casts give a root and a value type outside the named enumerators.
    const Case cases[] = {
        {"not a root", static_cast<RegistryRoot>(0x1234), kKey, "v", RegistryValueType::Binary,
         &three},
        {"empty component", kUser, "software\\\\x", "v", RegistryValueType::Binary, &three},
        {"leading separator", kUser, "\\software", "v", RegistryValueType::Binary, &three},
        {"trailing separator", kUser, "software\\", "v", RegistryValueType::Binary, &three},
        {"broken key text", kUser, "soft\xFFware", "v", RegistryValueType::Binary, &three},
        {"broken value text", kUser, kKey, "v\xC3", RegistryValueType::Binary, &three},
        {"short dword", kUser, kKey, "v", RegistryValueType::DWord, &three},
        {"unknown type", kUser, kKey, "v", static_cast<RegistryValueType>(1), &three},
        {"too large", kUser, kKey, "v", RegistryValueType::Binary, &tooLarge},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registry_->WriteValue(c.root, c.path, c.name, c.type, *c.data),
                  RegistryStatus::InvalidArgument)
            << c.what;
        // A read is only required not to succeed; which failure status it gives is left open.
        EXPECT_NE(registry_->ReadValue(c.root, c.path, c.name).status, RegistryStatus::Ok)
            << c.what;
    }
}

// Names that a careless mapping onto files or keys would merge or let out.
TEST_P(RegistryContract, DistinctNamesStayDistinct) {
    // Each name must get a value of its own: dot names, a name beside its own escaped form ("a/b"
    // and "a%2Fb"), "ss" beside the sharp s, an embedded NUL kept by the s suffix, and "a" beside
    // "a\\b".
    const std::string names[] = {"",    ".",     "..", "%2E",      "%",     "@x", "x",
                                 "a/b", "a%2Fb", "ss", "\xC3\x9F", "a\0b"s, "a",  "a\\b"};
    // Name i gets the single byte i + 1, so a read that lands on the wrong name shows the wrong
    // byte.
    std::uint8_t seed = 0;
    for (const std::string& name : names)
        ASSERT_EQ(registry_->WriteValue(kUser, "k", name, RegistryValueType::Binary, Bytes{++seed}),
                  RegistryStatus::Ok)
            << name;
    // A subkey named like a value does not hide it.
    ASSERT_EQ(registry_->WriteValue(kUser, "k\\a", "v", RegistryValueType::Binary, Bytes{99}),
              RegistryStatus::Ok);
    // Reset so that the reads expect the same 1, 2, ... sequence as the writes.
    seed = 0;
    for (const std::string& name : names) {
        const RegistryReadResult read = registry_->ReadValue(kUser, "k", name);
        ASSERT_EQ(read.status, RegistryStatus::Ok) << name;
        EXPECT_EQ(read.value.data, Bytes{++seed}) << name;
    }
    EXPECT_EQ(registry_->ReadValue(kUser, "k\\a", "v").value.data, Bytes{99});
}

TEST_P(RegistryContract, OpenKeysReadAndWriteTheirOwnValues) {
    // Two handles are open at once, and each must address only its own key.
    RegistryOpenResult first = registry_->OpenKey(kUser, "one", RegistryOpen::CreateMissing);
    RegistryOpenResult second = registry_->OpenKey(kUser, "two", RegistryOpen::CreateMissing);
    ASSERT_EQ(first.status, RegistryStatus::Ok);
    ASSERT_EQ(second.status, RegistryStatus::Ok);
    ASSERT_EQ(first.key->WriteDWord("n", 1), RegistryStatus::Ok);
    ASSERT_EQ(second.key->WriteDWord("n", 2), RegistryStatus::Ok);
    // Whether read through the handle or by path through the registry, and in another case either
    // way, each key keeps its own n.
    EXPECT_EQ(first.key->ReadDWord("N").value, 1u);
    EXPECT_EQ(registry_->ReadDWord(kUser, "TWO", "n").value, 2u);
}

// Every TEST_P above runs once per backend, and the last argument names each instance after
// Backend::name, for example Backends/RegistryContract.KeysAndValueNamesIgnoreCase/File.
INSTANTIATE_TEST_SUITE_P(
    Backends, RegistryContract,
    testing::Values(Backend{"Memory",
                            [](const std::filesystem::path&) -> std::unique_ptr<Registry> {
                                // The memory registry ignores the directory.
                                return std::make_unique<MemoryRegistry>();
                            }},
                    Backend{"File",
                            [](const std::filesystem::path& dir) -> std::unique_ptr<Registry> {
                                // There is one folder per constructor argument, both under the
                                // test's temporary directory and removed with it.
                                return std::make_unique<FileRegistry>(dir / "user",
                                                                      dir / "machine");
                            }}),
    [](const testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

} // namespace
} // namespace qv
