/*
 * Tests FileRegistry, a registry kept as files. Each key path becomes nested folders under a
 * per-root folder, and ordinary names are folded to lower case. Each value becomes a file named
 * "@" plus its name, holding a four-byte tag, a four-byte type and the data. The current-user root
 * is readable and writable, the local-machine root is read-only, and other roots are refused. The
 * fixture places "user" and "machine" folders in a temporary folder and compares the whole tree
 * around operations. Further tests cover hostile names, name-length limits, damaged files, a write
 * cut off by a file-size limit, and the default folder taken from XDG_CONFIG_HOME.
 */
#include "platform/linux/FileRegistry.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace qv {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;
constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;
// Stored as the lower-case folders software/quorvanegmmouse, as the first test checks.
constexpr char kKey[] = "software\\Quorvanegmmouse";

class FileRegistryTest : public testing::Test {
protected:
    fs::path UserFolder() const { return dir_ / "user"; }
    fs::path MachineFolder() const { return dir_ / "machine"; }

    // Every path below the test folder, for checking what an operation left.
    std::set<fs::path> Tree() const {
        // recursive_directory_iterator does not follow symlinks by default, so a link is listed
        // but never entered.
        std::set<fs::path> paths;
        for (const auto& entry : fs::recursive_directory_iterator(dir_.path()))
            paths.insert(entry.path());
        return paths;
    }

    // dir_ is declared before registry_, so the temporary folder exists when registry_ is built
    // from its subfolder paths; swapping them would read an unconstructed member.
    test::TempDir dir_;
    FileRegistry registry_{UserFolder(), MachineFolder()};
};

TEST_F(FileRegistryTest, StoresKeysAsFoldersAndValuesAsTaggedFiles) {
    ASSERT_EQ(registry_.WriteValue(kUser, kKey, "LK3Profile1.pfd", RegistryValueType::Binary,
                                   Bytes{0xAB, 0xCD}),
              RegistryStatus::Ok);
    ASSERT_EQ(registry_.WriteDWord(kUser, kKey, "ProfileID", 1), RegistryStatus::Ok);
    const fs::path key = UserFolder() / "software" / "quorvanegmmouse";
    // Each file holds the tag, then the type as four bytes low byte first (3 for the Binary write,
    // 4 for the DWord), then the data. So the DWord 1 is stored as 1, 0, 0, 0.
    EXPECT_EQ(test::ReadFileBytes(key / "@lk3profile1.pfd"),
              (Bytes{'Q', 'V', 'R', 'G', 3, 0, 0, 0, 0xAB, 0xCD}));
    EXPECT_EQ(test::ReadFileBytes(key / "@profileid"),
              (Bytes{'Q', 'V', 'R', 'G', 4, 0, 0, 0, 1, 0, 0, 0}));
}

TEST_F(FileRegistryTest, FoldersAreTheUsersOnlyWhateverTheUmask) {
    // With the umask at 0, default modes would leave everything open to all users, so 0700 folders
    // and a 0600 file show the registry sets modes itself. The umask is restored before any
    // assertion can end the test.
    const mode_t previous = ::umask(0);
    const RegistryStatus status =
        registry_.WriteValue(kUser, kKey, "LK3PROFILE.pfd", RegistryValueType::Binary, Bytes{1});
    ::umask(previous);
    ASSERT_EQ(status, RegistryStatus::Ok);
    const fs::path key = UserFolder() / "software" / "quorvanegmmouse";
    for (const fs::path& folder : {UserFolder(), UserFolder() / "software", key})
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::mask, fs::perms::owner_all)
            << folder;
    EXPECT_EQ(fs::status(key / "@lk3profile.pfd").permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FileRegistryTest, ReadsTheMachineFolderAndNeverWritesIt) {
    // The machine folder holds the same format; an administrator fills it.
    FileRegistry administrator(MachineFolder(), dir_ / "unused");
    // A second registry whose user folder is MachineFolder writes through the current-user root,
    // filling the machine store in the same format.
    ASSERT_EQ(administrator.WriteDWord(kUser, kKey, "ProfileID", 7), RegistryStatus::Ok);
    const std::set<fs::path> before = Tree();

    // Key and value names are matched regardless of letter case.
    EXPECT_EQ(registry_.ReadDWord(kMachine, "SOFTWARE\\quorvanegmmouse", "profileid").value, 7u);
    // Every machine write is refused, whether the value or key exists or not.
    EXPECT_EQ(registry_.WriteDWord(kMachine, kKey, "ProfileID", 8), RegistryStatus::AccessDenied);
    EXPECT_EQ(registry_.WriteDWord(kMachine, kKey, "Other", 8), RegistryStatus::AccessDenied);
    EXPECT_EQ(registry_.WriteDWord(kMachine, "software\\new", "v", 8),
              RegistryStatus::AccessDenied);
    EXPECT_EQ(registry_.OpenKey(kMachine, "software\\new", RegistryOpen::CreateMissing).status,
              RegistryStatus::AccessDenied);
    // Opening a missing key without creation answers NotFound rather than AccessDenied.
    EXPECT_EQ(registry_.OpenKey(kMachine, "software\\new", RegistryOpen::Existing).status,
              RegistryStatus::NotFound);
    // An existing key opens even when creation was asked for, but stays read-only.
    RegistryOpenResult opened = registry_.OpenKey(kMachine, kKey, RegistryOpen::CreateMissing);
    ASSERT_EQ(opened.status, RegistryStatus::Ok);
    EXPECT_EQ(opened.key->WriteDWord("ProfileID", 9), RegistryStatus::AccessDenied);

    // An unchanged tree shows that no refused call created a folder or a temporary file.
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(registry_.ReadDWord(kMachine, kKey, "ProfileID").value, 7u);
}

// Reads are refused too, and before anything is created: not even the user folder appears.
TEST_F(FileRegistryTest, OtherRootsAreRefused) {
    for (RegistryRoot root :
         {RegistryRoot::ClassesRoot, RegistryRoot::Users, RegistryRoot::CurrentConfig}) {
        EXPECT_EQ(registry_.OpenKey(root, kKey, RegistryOpen::CreateMissing).status,
                  RegistryStatus::AccessDenied);
        EXPECT_EQ(registry_.WriteDWord(root, kKey, "ProfileID", 1), RegistryStatus::AccessDenied);
        EXPECT_EQ(registry_.ReadDWord(root, kKey, "ProfileID").status,
                  RegistryStatus::AccessDenied);
    }
    EXPECT_TRUE(Tree().empty());
}

TEST_F(FileRegistryTest, HostileNamesStayInsideTheStore) {
    struct Case {
        std::string path;
        std::string name;
    };
    const Case cases[] = {
        {"..", "v"},       {"x\\..\\y", ".."}, {"a/b", "../../escaped"}, {"..\\..\\..", "/tmp"},
        {".", "."},        {"k", "a/../../b"}, {"k", "\0nul"s},          {"..\\user", "..\\x"},
        {"%2E%2E", "%2F"},
    };
    // Each case stores its own byte from 1 to 9, so reading them back proves no two cases share a
    // file.
    std::uint8_t seed = 0;
    for (const Case& c : cases)
        ASSERT_EQ(
            registry_.WriteValue(kUser, c.path, c.name, RegistryValueType::Binary, Bytes{++seed}),
            RegistryStatus::Ok)
            << c.path << " " << c.name;

    // canonical resolves links and dot entries, so every entry must truly lie under the store, and
    // no stored name may begin with a dot.
    const fs::path store = fs::canonical(UserFolder());
    for (const fs::path& path : Tree()) {
        const fs::path inside = fs::canonical(path);
        if (inside == store)
            continue;
        // rfind at position 0 tests for a prefix, and the trailing "/" keeps a sibling such as
        // "user2" from passing.
        EXPECT_EQ(inside.string().rfind(store.string() + "/", 0), 0u) << inside;
        EXPECT_NE(inside.filename().string().front(), '.') << inside;
    }
    seed = 0;
    for (const Case& c : cases)
        EXPECT_EQ(registry_.ReadValue(kUser, c.path, c.name).value.data, Bytes{++seed})
            << c.path << " " << c.name;
}

TEST_F(FileRegistryTest, NamesTooLongForAFileNameAreRefused) {
    // 255 characters is the longest key folder name accepted; one more is refused below.
    const std::string longest(255, 'k');
    // A value file also needs room for the temporary name it is written under.
    EXPECT_EQ(registry_.WriteDWord(kUser, longest, std::string(246, 'v'), 1), RegistryStatus::Ok);
    EXPECT_EQ(registry_.ReadDWord(kUser, longest, std::string(246, 'v')).value, 1u);
    EXPECT_EQ(registry_.WriteDWord(kUser, longest, std::string(247, 'v'), 1),
              RegistryStatus::InvalidArgument);
    EXPECT_EQ(registry_.WriteDWord(kUser, longest + "k", "v", 1), RegistryStatus::InvalidArgument);
    // Reads apply the same limit, answering InvalidArgument rather than NotFound.
    EXPECT_EQ(registry_.ReadDWord(kUser, longest, std::string(247, 'v')).status,
              RegistryStatus::InvalidArgument);
}

TEST_F(FileRegistryTest, DamagedValueFilesReadAsInvalidData) {
    const fs::path key = UserFolder() / "k";
    // Creating the key makes the folder the damaged files are placed in.
    ASSERT_EQ(registry_.OpenKey(kUser, "k", RegistryOpen::CreateMissing).status,
              RegistryStatus::Ok);
    struct Case {
        const char* what;
        Bytes content;
    };
    // Each header is eight bytes. "type beyond 8 bits" has Binary's 3 in its low byte but a
    // nonzero next byte. A DWord payload must be exactly four bytes.
    const Case cases[] = {
        {"empty", {}},
        {"tag only", {'Q', 'V', 'R', 'G'}},
        {"header cut short", {'Q', 'V', 'R', 'G', 3, 0, 0}},
        {"other tag", {'Q', 'V', 'R', 'X', 3, 0, 0, 0, 1}},
        {"unknown type", {'Q', 'V', 'R', 'G', 1, 0, 0, 0, 'a', 0}},
        {"type beyond 8 bits", {'Q', 'V', 'R', 'G', 3, 1, 0, 0, 1}},
        {"short dword", {'Q', 'V', 'R', 'G', 4, 0, 0, 0, 1, 2, 3}},
        {"long dword", {'Q', 'V', 'R', 'G', 4, 0, 0, 0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        test::WriteFileBytes(key / "@v", c.content);
        EXPECT_EQ(registry_.ReadValue(kUser, "k", "v").status, RegistryStatus::InvalidData)
            << c.what;
    }

    // Far larger than any value: refused without being read.
    fs::resize_file(key / "@v", 8 + kMaxRegistryValueSize + 1);
    // The size is the eight-byte header plus one byte over kMaxRegistryValueSize, and resize_file
    // extends the file without writing that data.
    EXPECT_EQ(registry_.ReadValue(kUser, "k", "v").status, RegistryStatus::InvalidData);

    // Not a regular file in the value's place.
    fs::remove(key / "@v");
    fs::create_directory(key / "@dir");
    // Opening a FIFO for reading blocks until a writer appears, so this case would hang unless
    // refused before it is opened.
    ASSERT_EQ(::mkfifo((key / "@fifo").c_str(), 0600), 0);
    test::WriteFileBytes(dir_ / "outside", {'Q', 'V', 'R', 'G', 3, 0, 0, 0, 1});
    // The link's target is a well-formed value, so InvalidData shows the link is refused rather
    // than followed.
    fs::create_symlink(dir_ / "outside", key / "@link");
    for (const char* name : {"dir", "fifo", "link"})
        EXPECT_EQ(registry_.ReadValue(kUser, "k", name).status, RegistryStatus::InvalidData)
            << name;
}

// Limits the size of any file this process writes, as a full disk would.
class FileSizeLimit {
public:
    // Only the soft limit is lowered, so the destructor can raise it back. SIGXFSZ is ignored so
    // that going over the limit makes the write fail with EFBIG instead of ending the process.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit first and then the handler, undoing the constructor in reverse.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // Copying is deleted so the saved limit and handler are restored only once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(FileRegistryTest, AFailedWriteLeavesTheOldValue) {
    // The old value was stored before any limit; the new 4096-byte one cannot fit under 64 bytes.
    const Bytes old(16, 0x01);
    ASSERT_EQ(registry_.WriteValue(kUser, kKey, "LK3Profile1.pfd", RegistryValueType::Binary, old),
              RegistryStatus::Ok);
    const std::set<fs::path> before = Tree();
    RegistryStatus status;
    {
        // Works for every user, root included, where a read-only folder would
        // not. Nothing is reported while the limit holds, lest the report be cut.
        FileSizeLimit limit(64);
        status = registry_.WriteValue(kUser, kKey, "LK3Profile1.pfd", RegistryValueType::Binary,
                                      Bytes(4096, 0x02));
    }
    EXPECT_EQ(status, RegistryStatus::Failed);
    // The earlier bytes must still read back intact after the failed replacement.
    EXPECT_EQ(registry_.ReadValue(kUser, kKey, "LK3Profile1.pfd").value.data, old);
    EXPECT_EQ(Tree(), before); // no temporary file left behind
}

// Sets a variable, or unsets it for nullptr, and puts back its earlier value or absence on
// destruction. The old value is copied because setenv may invalidate the pointer getenv returned.
// name_ only points at the caller's string, which must outlive the object; the tests pass
// literals.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// An absolute XDG_CONFIG_HOME is used as given; an unset, empty or relative value falls back to
// HOME/.config, as the XDG base directory rules require.
TEST(FileRegistryDefaults, FollowTheXdgConfigFolder) {
    const fs::path home = std::getenv("HOME");
    struct Case {
        const char* xdgConfigHome;
        fs::path expected;
    };
    const Case cases[] = {
        {"/srv/conf", "/srv/conf/quorvane/registry"},
        {nullptr, home / ".config/quorvane/registry"},
        {"", home / ".config/quorvane/registry"},
        {"relative/conf", home / ".config/quorvane/registry"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so each case's change is undone before the next case.
        ScopedEnvironment xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        EXPECT_EQ(FileRegistry::DefaultCurrentUserFolder(), c.expected)
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)");
    }
}

TEST(FileRegistryDefaults, TheProgramsRegistryKeepsTheUserStateInTheConfigFolder) {
    // CreateRegistry uses the default current-user folder, so this writes a real file below
    // XDG_CONFIG_HOME, under the lower-cased key path.
    const std::unique_ptr<Registry> registry = CreateRegistry();
    ASSERT_EQ(registry->WriteDWord(kUser, kKey, "ProfileID", 1), RegistryStatus::Ok);
    const fs::path expected = fs::path(std::getenv("XDG_CONFIG_HOME")) /
                              "quorvane/registry/software/quorvanegmmouse/@profileid";
    EXPECT_TRUE(fs::is_regular_file(expected));
    EXPECT_EQ(registry->ReadDWord(kUser, kKey, "ProfileID").value, 1u);
}

} // namespace
} // namespace qv
