/*
 * Checks the test hooks of the in-memory registry: a key made unopenable, writes refused, and a
 * count of opens. MakeKeyUnopenable matches the key path without regard to case and denies both
 * open modes and writes, for that key under that root alone. SetWritesRefused makes writes return
 * AccessDenied and leaves stored values as they were until it is switched off. OpenCount counts
 * only well-formed open requests, and KeyExists reports a key only after a CreateMissing open has
 * made it.
 */
#include "platform/registry/MemoryRegistry.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;
constexpr char kKey[] = "software\\Quorvanegmmouse";

TEST(MemoryRegistry, AnUnopenableKeyFailsInEveryMode) {
    MemoryRegistry registry;
    ASSERT_EQ(registry.WriteDWord(kUser, kKey, "ProfileID", 1), RegistryStatus::Ok);
    // The path is given in another case than kKey, so the block holds whatever case later requests
    // use.
    registry.MakeKeyUnopenable(kUser, "SOFTWARE\\quorvanegmmouse");
    // Both modes must fail, so CreateMissing cannot make the blocked key anew.
    for (RegistryOpen mode : {RegistryOpen::Existing, RegistryOpen::CreateMissing}) {
        const RegistryOpenResult opened = registry.OpenKey(kUser, kKey, mode);
        EXPECT_EQ(opened.status, RegistryStatus::AccessDenied);
        EXPECT_EQ(opened.key, nullptr);
    }
    // Writing to the blocked key is denied even though the key already holds ProfileID.
    EXPECT_EQ(registry.WriteDWord(kUser, kKey, "ProfileID", 2), RegistryStatus::AccessDenied);
    // Only that key: its parent, children and the same path under another root still open.
    EXPECT_EQ(registry.OpenKey(kUser, "software", RegistryOpen::Existing).status,
              RegistryStatus::Ok);
    EXPECT_EQ(registry.WriteDWord(kUser, "software\\Quorvanegmmouse\\sub", "v", 1),
              RegistryStatus::Ok);
    EXPECT_EQ(registry.WriteDWord(RegistryRoot::LocalMachine, kKey, "v", 1), RegistryStatus::Ok);
}

TEST(MemoryRegistry, RefusedWritesChangeNothing) {
    MemoryRegistry registry;
    ASSERT_EQ(
        registry.WriteValue(kUser, kKey, "LK3PROFILE.pfd", RegistryValueType::Binary, Bytes{1, 2}),
        RegistryStatus::Ok);
    registry.SetWritesRefused(true);
    EXPECT_EQ(
        registry.WriteValue(kUser, kKey, "LK3PROFILE.pfd", RegistryValueType::Binary, Bytes{3}),
        RegistryStatus::AccessDenied);
    EXPECT_EQ(registry.WriteDWord(kUser, kKey, "ProfileID", 1), RegistryStatus::AccessDenied);
    // The refused overwrite left the first image {1, 2} in place rather than {3}.
    EXPECT_EQ(registry.ReadValue(kUser, kKey, "LK3PROFILE.pfd").value.data, (Bytes{1, 2}));
    EXPECT_EQ(registry.ReadValue(kUser, kKey, "ProfileID").status, RegistryStatus::NotFound);

    registry.SetWritesRefused(false);
    EXPECT_EQ(registry.WriteDWord(kUser, kKey, "ProfileID", 1), RegistryStatus::Ok);
}

TEST(MemoryRegistry, CountsOpensAndReportsKeys) {
    MemoryRegistry registry;
    EXPECT_EQ(registry.OpenCount(), 0);
    EXPECT_FALSE(registry.KeyExists(kUser, kKey));
    // An Existing open of a missing key fails and does not create it, yet it still counts as an
    // open.
    registry.OpenKey(kUser, kKey, RegistryOpen::Existing);
    EXPECT_FALSE(registry.KeyExists(kUser, kKey));
    registry.OpenKey(kUser, kKey, RegistryOpen::CreateMissing);
    EXPECT_TRUE(registry.KeyExists(kUser, "Software\\QUORVANEGMMOUSE"));
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::LocalMachine, kKey));
    // A malformed request never reaches the store.
    registry.OpenKey(kUser, "a\\\\b", RegistryOpen::CreateMissing);
    // Two opens are counted, the Existing one and the CreateMissing one; the path with an empty
    // component is refused before counting.
    EXPECT_EQ(registry.OpenCount(), 2);
}

} // namespace
} // namespace qv
