// The real loader on real files: the library built beside the programs has
// every entry point, a missing file is reported by its name, and a library of
// that name without the entry points is refused without a message.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "macros/uiHook.h"
#include "platform/linux/DlopenHookLibrary.h"

namespace qv {
namespace {

struct RecordingMessages final : HookLibraryMessages {
    int Count = 0;
    std::string FileName;
    void LibraryMissing(const std::string& AFileName) override {
        ++Count;
        FileName = AFileName;
    }
};

TEST(DlopenHookLibrary, TheBuiltLibraryHasEveryEntryPoint) {
    DlopenHookModuleLoader loader(QUORVANE_BIN_DIR);
    ASSERT_TRUE(loader.Open(kHookLibraryFileName)) << QUORVANE_BIN_DIR;
    for (const char* name : {kEnableKeyboardHookName, kDisableKeyboardHookName,
                             kEnableMouseHookName, kDisableMouseHookName, kKeyStateName,
                             "KeyboardHookEventFd", "DispatchKeyboardHookEvents"})
        EXPECT_NE(loader.Find(name), nullptr) << name;
    EXPECT_EQ(loader.Find("ReadHeldKeys"), nullptr) << "internals stay hidden";
    // Without an enabled hook there is nothing to watch and no key is down.
    const auto eventFd = reinterpret_cast<int (*)()>(loader.Find("KeyboardHookEventFd"));
    EXPECT_EQ(eventFd(), -1);
    const auto keyState = reinterpret_cast<KeyStateProc>(loader.Find(kKeyStateName));
    EXPECT_EQ(keyState(0x41), 0);
    EXPECT_EQ(keyState(-1), 0);
    EXPECT_EQ(keyState(100000), 0);
    loader.Close();
}

TEST(DlopenHookLibrary, AMissingFileIsReportedByItsName) {
    test::TempDir empty;
    DlopenHookModuleLoader loader(empty.path());
    RecordingMessages messages;
    TModuleHookLibrary library(loader, messages);
    TuiHook hook(library);
    EXPECT_FALSE(hook.DLLLoaded());
    EXPECT_EQ(messages.Count, 1);
    EXPECT_EQ(messages.FileName, "libuiHook.so");
}

TEST(DlopenHookLibrary, AFolderNotFoundFromTheExecutableIsNotSearched) {
    // A relative folder would be found from the working directory, which
    // here holds the real library.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(QUORVANE_BIN_DIR);
    for (const char* folder : {"", "."}) {
        DlopenHookModuleLoader loader(folder);
        EXPECT_FALSE(loader.Open(kHookLibraryFileName)) << '"' << folder << '"';
    }
    std::filesystem::current_path(before);
}

TEST(DlopenHookLibrary, ALibraryWithoutTheEntryPointsIsRefusedSilently) {
    test::TempDir folder;
    // Any shared library that is not ours will do: the maths library the
    // program runs with.
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&std::cos)), &info), 0);
    ASSERT_NE(info.dli_fname, nullptr);
    std::filesystem::create_symlink(info.dli_fname, folder.path() / "libuiHook.so");
    DlopenHookModuleLoader loader(folder.path());
    RecordingMessages messages;
    TModuleHookLibrary library(loader, messages);
    TuiHook hook(library);
    EXPECT_FALSE(hook.DLLLoaded());
    EXPECT_EQ(messages.Count, 0);
    EXPECT_FALSE(library.Loaded());
}

} // namespace
} // namespace qv
