// The before-events may cancel each load and save; the after-events follow
// each success.
#include "profiles/uiProfile.h"

#include "platform/registry/MemoryRegistry.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qv {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Registry key of the profile value; kName serves both as the value name and as the own file name
// in the folder.
constexpr char kKey[] = "software\\Quorvanegmmouse";
constexpr char kName[] = "LK3Profile1.pfd";
// The stored and in-memory bytes differ in length and content, so after a run the stream shows
// which of the two it holds.
const Bytes kStored(16, 0x5A);
const Bytes kInMemory(8, 0x11);

// What the registry value and the files hold.
struct Storage {
    // Each optional is empty while its value or file is missing, so creating one, even an empty
    // one, changes the snapshot.
    std::optional<Bytes> value;
    std::optional<Bytes> ownFile;
    std::optional<Bytes> namedFile;
    // Recorded so that a vetoed SaveToNamedFile can be shown not to have made the new folder.
    bool namedFolder;
    bool operator==(const Storage&) const = default;
};

// `loads` says whether a successful run should replace the stream with kStored. `arm` installs the
// before and after handlers, and `run` performs the operation and returns its result.
struct Operation {
    const char* name;
    bool loads;
    void (*arm)(TuiProfile&, TuiProfileEvent, TuiProfileEvent2);
    bool (*run)(TuiProfile&, const fs::path& dir);
};

class StreamStoreEvents : public testing::TestWithParam<Operation> {
protected:
    // Every store starts with kStored (the registry value, the own file and load.pfd) and the
    // stream with kInMemory, so any load or save shows up as a change.
    StreamStoreEvents() {
        profile_.SetKeyPath(kKey);
        profile_.SetFileName(kName);
        profile_.SetFilePath(dir_.path().string());
        registry_.WriteValue(RegistryRoot::CurrentUser, kKey, kName, RegistryValueType::Binary,
                             kStored);
        test::WriteFileBytes(dir_ / kName, kStored);
        test::WriteFileBytes(dir_ / "load.pfd", kStored);
        profile_.Write(kInMemory);
    }

    // Reads back every place an operation could write to. registry_ is mutable so that this const
    // helper can call ReadValue.
    Storage Snapshot() const {
        Storage storage;
        const RegistryReadResult read = registry_.ReadValue(RegistryRoot::CurrentUser, kKey, kName);
        if (read.status == RegistryStatus::Ok)
            storage.value = read.value.data;
        if (fs::exists(dir_ / kName))
            storage.ownFile = test::ReadFileBytes(dir_ / kName);
        if (fs::exists(dir_ / "new" / "save.pfd"))
            storage.namedFile = test::ReadFileBytes(dir_ / "new" / "save.pfd");
        storage.namedFolder = fs::exists(dir_ / "new");
        return storage;
    }

    Bytes StreamBytes() const {
        const auto bytes = profile_.Stream().Bytes();
        return {bytes.begin(), bytes.end()};
    }

    test::TempDir dir_;
    // Declared before profile_ so that it is constructed first, since profile_ is built from it.
    mutable MemoryRegistry registry_;
    TuiProfile profile_{registry_};
    int before_ = 0;
    int after_ = 0;
};

// The handler sees bContinue true on entry and clears it. The operation must then return false
// without firing the after-event, changing the stream, or touching any stored bytes or folders.
TEST_P(StreamStoreEvents, AVetoChangesNeitherStreamNorStorage) {
    const Storage storage = Snapshot();
    GetParam().arm(
        profile_,
        [&](TMemoryStream&, bool& bContinue) {
            EXPECT_TRUE(bContinue);
            ++before_;
            bContinue = false;
        },
        [&](TMemoryStream&) { ++after_; });
    EXPECT_FALSE(GetParam().run(profile_, dir_.path()));
    EXPECT_EQ(before_, 1);
    EXPECT_EQ(after_, 0);
    EXPECT_EQ(StreamBytes(), kInMemory);
    EXPECT_EQ(Snapshot(), storage);
}

// Without a veto, each event fires once, and the after-event sees the bytes the stream ends with.
// A load leaves kStored in the stream, while a save keeps kInMemory.
TEST_P(StreamStoreEvents, WithoutAVetoTheOperationCompletes) {
    Bytes seenAfter;
    GetParam().arm(
        profile_,
        [&](TMemoryStream&, bool& bContinue) {
            EXPECT_TRUE(bContinue);
            ++before_;
        },
        [&](TMemoryStream& AStream) {
            ++after_;
            seenAfter.assign(AStream.Bytes().begin(), AStream.Bytes().end());
        });
    EXPECT_TRUE(GetParam().run(profile_, dir_.path()));
    EXPECT_EQ(before_, 1);
    EXPECT_EQ(after_, 1);
    EXPECT_EQ(StreamBytes(), GetParam().loads ? kStored : kInMemory);
    EXPECT_EQ(seenAfter, StreamBytes());
    // Only a save is checked against storage; the check accepts whichever of the three places the
    // operation wrote kInMemory to.
    if (!GetParam().loads) {
        const Storage storage = Snapshot();
        EXPECT_TRUE(storage.value == kInMemory || storage.ownFile == kInMemory ||
                    storage.namedFile == kInMemory);
    }
}

// The own-file and named-file variants arm the same pair of file events, so the path overloads
// must fire the same handlers. The last lambda names each instance after Operation::name.
INSTANTIATE_TEST_SUITE_P(
    Operations, StreamStoreEvents,
    testing::Values(
        Operation{"LoadFromRegistry", true,
                  [](TuiProfile& p, TuiProfileEvent b, TuiProfileEvent2 a) {
                      p.SetOnBeforeLoadFromRegistry(std::move(b));
                      p.SetOnAfterLoadFromRegistry(std::move(a));
                  },
                  [](TuiProfile& p, const fs::path&) { return p.LoadStreamFromRegistry(); }},
        Operation{"SaveToRegistry", false,
                  [](TuiProfile& p, TuiProfileEvent b, TuiProfileEvent2 a) {
                      p.SetOnBeforeSaveToRegistry(std::move(b));
                      p.SetOnAfterSaveToRegistry(std::move(a));
                  },
                  [](TuiProfile& p, const fs::path&) { return p.SaveStreamToRegistry(); }},
        Operation{"LoadFromOwnFile", true,
                  [](TuiProfile& p, TuiProfileEvent b, TuiProfileEvent2 a) {
                      p.SetOnBeforeLoadFromFile(std::move(b));
                      p.SetOnAfterLoadFromFile(std::move(a));
                  },
                  [](TuiProfile& p, const fs::path&) { return p.LoadStreamFromFile(); }},
        Operation{"LoadFromNamedFile", true,
                  [](TuiProfile& p, TuiProfileEvent b, TuiProfileEvent2 a) {
                      p.SetOnBeforeLoadFromFile(std::move(b));
                      p.SetOnAfterLoadFromFile(std::move(a));
                  },
                  [](TuiProfile& p, const fs::path& dir) {
                      return p.LoadStreamFromFile((dir / "load.pfd").string());
                  }},
        Operation{"SaveToOwnFile", false,
                  [](TuiProfile& p, TuiProfileEvent b, TuiProfileEvent2 a) {
                      p.SetOnBeforeSaveToFile(std::move(b));
                      p.SetOnAfterSaveToFile(std::move(a));
                  },
                  [](TuiProfile& p, const fs::path&) { return p.SaveStreamToFile(); }},
        // Into a folder still to be made: a veto must not leave it behind.
        Operation{"SaveToNamedFile", false,
                  [](TuiProfile& p, TuiProfileEvent b, TuiProfileEvent2 a) {
                      p.SetOnBeforeSaveToFile(std::move(b));
                      p.SetOnAfterSaveToFile(std::move(a));
                  },
                  [](TuiProfile& p, const fs::path& dir) {
                      return p.SaveStreamToFile((dir / "new" / "save.pfd").string());
                  }}),
    [](const testing::TestParamInfo<Operation>& info) { return std::string(info.param.name); });

} // namespace
} // namespace qv
