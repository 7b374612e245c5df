// The stream store against the registry.
#include "profiles/uiProfile.h"

#include "platform/linux/FileRegistry.h"
#include "platform/registry/MemoryRegistry.h"
#include "profiles/pubunit_larkspur.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr char kKey[] = "software\\Quorvanegmmouse";
constexpr char kValue[] = "LK3Profile1.pfd";

// Byte i holds seed + 13 * i modulo 256, so neighbouring bytes differ and a shifted or cut copy
// fails the comparison.
Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 13);
    return bytes;
}

// The component's file name serves as the value name under the key.
void Configure(TuiProfile& profile, RegistryRoot root = RegistryRoot::CurrentUser) {
    profile.SetRootKey(root);
    profile.SetKeyPath(kKey);
    profile.SetFileName(kValue);
}

Bytes StreamBytes(const TuiProfile& profile) {
    const auto bytes = profile.Stream().Bytes();
    return {bytes.begin(), bytes.end()};
}

TEST(StreamStoreRegistry, SavedBytesLoadIntoAFreshComponentUnchanged) {
    test::TempDir dir;
    MemoryRegistry memory;
    FileRegistry files(dir / "user", dir / "machine");
    // The same round trip runs against the in-memory registry and against the file-backed one
    // rooted in the temporary folder.
    for (Registry* registry : {static_cast<Registry*>(&memory), static_cast<Registry*>(&files)}) {
        const Bytes image = Pattern(kMouseProfileInfoSize, 5);
        TuiProfile saver(*registry);
        Configure(saver);
        saver.Write(image);
        ASSERT_TRUE(saver.SaveStreamToRegistry());

        TuiProfile loader(*registry);
        Configure(loader);
        // The loader starts with zeros of the same size, so a load that did nothing would fail the
        // comparison.
        loader.Write(Bytes(kMouseProfileInfoSize, 0));
        int after = 0;
        loader.SetOnAfterLoadFromRegistry([&](TMemoryStream&) { ++after; });
        ASSERT_TRUE(loader.LoadStreamFromRegistry());
        EXPECT_EQ(StreamBytes(loader), image);
        EXPECT_EQ(after, 1);
    }
}

TEST(StreamStoreRegistry, AMissingValueLeavesTheStreamAlone) {
    MemoryRegistry registry;
    TuiProfile profile(registry);
    Configure(profile);
    profile.Write(Bytes{1, 2, 3});
    int after = 0;
    profile.SetOnAfterLoadFromRegistry([&](TMemoryStream&) { ++after; });
    // With no value stored, the load fails, the stream keeps {1, 2, 3} and the after-event does
    // not fire.
    EXPECT_FALSE(profile.LoadStreamFromRegistry());
    EXPECT_EQ(StreamBytes(profile), (Bytes{1, 2, 3}));
    EXPECT_EQ(after, 0);
}

// The owner falls back to factory values on false; a key that cannot be
// opened must therefore not look like a successful load.
TEST(StreamStoreRegistry, AKeyThatCannotBeOpenedIsAFailure) {
    MemoryRegistry registry;
    TuiProfile profile(registry);
    Configure(profile);
    profile.Write(Bytes(8, 0));
    // The save first makes the key and value exist, so the later failures come only from the key
    // being unopenable.
    ASSERT_TRUE(profile.SaveStreamToRegistry());
    registry.MakeKeyUnopenable(RegistryRoot::CurrentUser, kKey);
    profile.Write(Bytes(8, 0x44));
    int after = 0;
    profile.SetOnAfterLoadFromRegistry([&](TMemoryStream&) { ++after; });
    // One counter serves both after-events, so 0 at the end shows that neither the load nor the
    // save reported success.
    profile.SetOnAfterSaveToRegistry([&](TMemoryStream&) { ++after; });

    EXPECT_FALSE(profile.LoadStreamFromRegistry());
    EXPECT_EQ(StreamBytes(profile), Bytes(8, 0x44));
    EXPECT_FALSE(profile.SaveStreamToRegistry());
    EXPECT_EQ(after, 0);
}

TEST(StreamStoreRegistry, ARefusedWriteIsAFailure) {
    MemoryRegistry registry;
    TuiProfile profile(registry);
    Configure(profile);
    profile.Write(Bytes{9});
    registry.SetWritesRefused(true);
    int after = 0;
    profile.SetOnAfterSaveToRegistry([&](TMemoryStream&) { ++after; });
    EXPECT_FALSE(profile.SaveStreamToRegistry());
    EXPECT_EQ(after, 0);
    // The value stays NotFound, so a refused write leaves no partial value behind.
    EXPECT_EQ(registry.ReadValue(RegistryRoot::CurrentUser, kKey, kValue).status,
              RegistryStatus::NotFound);
}

TEST(StreamStoreRegistry, OnlyANamedValueBelowAUsableRootIsTouched) {
    struct Case {
        const char* what;
        RegistryRoot root;
        std::string keyPath;
        std::string fileName;
    };
    // ClassesRoot, Users and CurrentConfig are refused, as are a root value of 0, an empty key
    // path and an empty file name.
    const Case cases[] = {
        {"classes root", RegistryRoot::ClassesRoot, kKey, kValue},
        {"users", RegistryRoot::Users, kKey, kValue},
        {"current config", RegistryRoot::CurrentConfig, kKey, kValue},
        {"not a root", static_cast<RegistryRoot>(0), kKey, kValue},
        {"empty key path", RegistryRoot::CurrentUser, "", kValue},
        {"empty file name", RegistryRoot::CurrentUser, kKey, ""},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh registry, so an OpenCount of 0 shows the component gave up before
        // opening any key. Both calls fail, and the stream keeps {1, 2}.
        MemoryRegistry registry;
        TuiProfile profile(registry);
        profile.SetRootKey(c.root);
        profile.SetKeyPath(c.keyPath);
        profile.SetFileName(c.fileName);
        profile.Write(Bytes{1, 2});
        EXPECT_FALSE(profile.LoadStreamFromRegistry()) << c.what;
        EXPECT_FALSE(profile.SaveStreamToRegistry()) << c.what;
        EXPECT_EQ(registry.OpenCount(), 0) << c.what;
        EXPECT_EQ(StreamBytes(profile), (Bytes{1, 2})) << c.what;
    }
}

TEST(StreamStoreRegistry, LoadsFromTheMachineRoot) {
    MemoryRegistry registry;
    ASSERT_EQ(registry.WriteValue(RegistryRoot::LocalMachine, kKey, kValue,
                                  RegistryValueType::Binary, Bytes{4, 5}),
              RegistryStatus::Ok);
    TuiProfile profile(registry);
    // LocalMachine is accepted as a root for loading.
    Configure(profile, RegistryRoot::LocalMachine);
    EXPECT_TRUE(profile.LoadStreamFromRegistry());
    EXPECT_EQ(StreamBytes(profile), (Bytes{4, 5}));
}

TEST(StreamStoreRegistry, AValueThatIsNotBinaryIsNotLoaded) {
    MemoryRegistry registry;
    // A DWORD stored under the value's name is refused, and the stream keeps its four 0x77 bytes.
    ASSERT_EQ(registry.WriteDWord(RegistryRoot::CurrentUser, kKey, kValue, 1), RegistryStatus::Ok);
    TuiProfile profile(registry);
    Configure(profile);
    profile.Write(Bytes(4, 0x77));
    EXPECT_FALSE(profile.LoadStreamFromRegistry());
    EXPECT_EQ(StreamBytes(profile), Bytes(4, 0x77));
}

TEST(StreamStoreRegistry, AnEmptyStreamSavesAnEmptyValue) {
    MemoryRegistry registry;
    TuiProfile profile(registry);
    Configure(profile);
    // Nothing has been written, so the stream is empty, yet the save succeeds. It leaves a value
    // that exists (status Ok) with no data, which a reader can tell apart from a missing one.
    ASSERT_TRUE(profile.SaveStreamToRegistry());
    const RegistryReadResult read = registry.ReadValue(RegistryRoot::CurrentUser, kKey, kValue);
    EXPECT_EQ(read.status, RegistryStatus::Ok);
    EXPECT_TRUE(read.value.data.empty());
}

} // namespace
} // namespace qv
