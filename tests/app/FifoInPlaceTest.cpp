// A FIFO in place of a file the programs read: each reader refuses it at
// once instead of waiting for a writer (config.ini once hung the window).
#include "Fifo.h"
#include "TempDir.h"

#include "app/IniFile.h"
#include "emulator/VirtualMouse.h"
#include "localisation/UiLocalFile.h"
#include "macros/MacroFiles.h"
#include "platform/files/RegularFile.h"
#include "platform/registry/MemoryRegistry.h"
#include "profiles/uiProfile.h"

#include <gtest/gtest.h>

#include <functional>

namespace qv {
namespace {

namespace fs = std::filesystem;

struct Reader {
    const char* file;
    // Reads the FIFO at its path and checks that the reader refused it.
    std::function<void(const fs::path&)> read;
};

const Reader kReaders[] = {
    {"config.ini",
     [](const fs::path& path) { EXPECT_EQ(IniFile::Load(path).ReadInteger("a", "b", 7), 7); }},
    {"ui.local",
     [](const fs::path& path) {
         EXPECT_EQ(ReadUiLocalFile(path).Status, UiLocalStatus::Unreadable);
     }},
    {"profile.pfd",
     [](const fs::path& path) {
         MemoryRegistry registry;
         TuiProfile profile(registry);
         EXPECT_FALSE(profile.LoadStreamFromFile(path.string()));
     }},
    {"Macro.macro",
     [](const fs::path& path) {
         TMACROKEYINFO macro = ZeroRecord<TMACROKEYINFO>();
         EXPECT_FALSE(LoadMacroFromFile(path, macro));
     }},
    {"memory.bin",
     [](const fs::path& path) {
         VirtualMouse mouse(path.parent_path());
         EXPECT_EQ(mouse.Memory().size(), kDeviceMemorySize);
     }},
    {"any",
     [](const fs::path& path) {
         EXPECT_EQ(ReadRegularFile(path, 1024).status, FileReadStatus::NotRegular);
     }},
};

class FifoInPlace : public ::testing::TestWithParam<Reader> {};

TEST_P(FifoInPlace, IsRefusedWithoutWaiting) {
    test::TempDir folder;
    const fs::path fifo = folder / GetParam().file;
    test::MakeFifo(fifo);
    EXPECT_TRUE(test::ReturnsWithoutWaiting(fifo, [&] { GetParam().read(fifo); }));
}

INSTANTIATE_TEST_SUITE_P(Readers, FifoInPlace, ::testing::ValuesIn(kReaders),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             std::erase(name, '.');
                             return name;
                         });

} // namespace
} // namespace qv
