// Where the virtual mouse keeps its state: the device string, and a folder
// shared by separate instances (as by separate processes).
#include <gtest/gtest.h>

#include <fstream>

#include "HostFrames.h"
#include "TempDir.h"

namespace qv {
namespace {

using test::AnswerBuffer;
using test::ReadRequest;
using test::WriteFrame;

// Reads the file line by line; a missing or unreadable file gives an empty vector, since the
// failed stream ends the loop at once.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// EXPECT_TRUE records a failure but lets the helper go on, as ASSERT macros are only usable in
// functions returning void; the open error is written by Open and not looked at.
std::unique_ptr<HidDevice> OpenVendor(VirtualMousePlatform& platform) {
    HidOpenError error = HidOpenError::Other;
    auto device = platform.Open(kVendorCollectionPath, error);
    EXPECT_TRUE(device);
    return device;
}

// Only the exact lowercase "emulator", alone or followed by a colon and a non-empty folder, is
// accepted; every rejected string must also make the factory return null, so parser and factory
// agree.
TEST(VirtualMouseSelection, ParsesOnlyItsOwnForms) {
    const struct {
        const char* device;
        bool valid;
        const char* directory; // null: in memory
    } cases[] = {
        {"emulator", true, nullptr},
        {"emulator:/tmp/mouse", true, "/tmp/mouse"},
        {"emulator:relative/dir", true, "relative/dir"},
        {"emulator:", false, nullptr},
        {"emulator/x", false, nullptr},
        {"emulatorx", false, nullptr},
        {"hidraw", false, nullptr},
        {"", false, nullptr},
        {"Emulator", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        const auto parsed = ParseVirtualMouseSelection(c.device);
        // An ASSERT failure here ends the whole test, so the rows after a mismatch are not
        // checked.
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (!parsed) {
            EXPECT_EQ(MakeVirtualMousePlatform(c.device), nullptr);
            continue;
        }
        // A folder is present exactly when the row names one, and a relative folder comes back as
        // written, e.g. "relative/dir".
        ASSERT_EQ(parsed->Directory.has_value(), c.directory != nullptr);
        if (c.directory) {
            EXPECT_EQ(*parsed->Directory, c.directory);
        }
    }
}

// Each "emulator" platform owns its memory: a write of 1 at 64 through the first leaves the second
// at 0 there.
TEST(VirtualMouseState, InMemoryMiceAreSeparate) {
    auto first = MakeVirtualMousePlatform("emulator");
    auto second = MakeVirtualMousePlatform("emulator");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Mouse().Directory(), std::nullopt);
    ASSERT_EQ(OpenVendor(*first)->SetFeature(WriteFrame(2, 64, {1})), hid_error::kSuccess);
    EXPECT_EQ(first->Mouse().Memory()[64], 1);
    EXPECT_EQ(second->Mouse().Memory()[64], 0);
}

// With a folder, the state lives in files that any instance given the same selection reads.
TEST(VirtualMouseState, FolderIsSharedBetweenInstances) {
    test::TempDir dir;
    const auto folder = dir / "mouse"; // created on demand
    const std::string selection = "emulator:" + folder.string();

    auto writer = MakeVirtualMousePlatform(selection);
    ASSERT_TRUE(writer);
    const auto write = WriteFrame(2, 64, {1});
    ASSERT_EQ(OpenVendor(*writer)->SetFeature(write), hid_error::kSuccess);

    // One one-byte write stores the whole memory image, kDeviceMemorySize bytes, not just the
    // changed byte.
    const auto stored = test::ReadFileBytes(folder / "memory.bin");
    ASSERT_EQ(stored.size(), kDeviceMemorySize);
    EXPECT_EQ(stored, writer->Mouse().Memory());
    EXPECT_EQ(stored[64], 1);

    // A second instance, as another process would, reads the same memory.
    auto reader = MakeVirtualMousePlatform(selection);
    ASSERT_TRUE(reader);
    auto device = OpenVendor(*reader);
    // A read request for one byte at 64 is answered by the following get-feature, and byte 8 of
    // the answer holds the value the writer stored.
    ASSERT_EQ(device->SetFeature(ReadRequest(64, 1)), hid_error::kSuccess);
    auto answer = AnswerBuffer(2);
    ASSERT_EQ(device->GetFeature(answer), hid_error::kSuccess);
    EXPECT_EQ(answer[8], 1);

    // ...and the first sees the second's writes when it opens the mouse again.
    ASSERT_EQ(device->SetFeature(WriteFrame(2, 69, {2})), hid_error::kSuccess);
    // Opening again reloads the memory from the folder, so the writer now holds the reader's 2 at
    // 69.
    EXPECT_EQ(OpenVendor(*writer) != nullptr, true);
    EXPECT_EQ(writer->Mouse().Memory()[69], 2);

    // The folder's log holds both instances' transfers in the order they happened, while the
    // writer's own TransferLog holds only its one SET.
    EXPECT_EQ(ReadLines(folder / "transfers.log"), (std::vector<std::string>{
                                                       "SET 020240000100fafa0100000000000000",
                                                       "SET 020340000100fafa0000000000000000",
                                                       "GET 020340000100fafa0100000000000000",
                                                       "SET 020245000100fafa0200000000000000",
                                                   }));
    EXPECT_EQ(writer->Mouse().TransferLog(), std::vector<std::string>{"SET " + ToHex(write)});
}

// A write that leaves the memory as it was is still accepted and logged, but it creates no memory
// file.
TEST(VirtualMouseState, OnlyAWriteThatChangesTheMemoryIsStored) {
    test::TempDir dir;
    auto platform = MakeVirtualMousePlatform("emulator:" + dir.path().string());
    ASSERT_TRUE(platform);
    auto device = OpenVendor(*platform);
    // The factory memory holds 0 at 64 already: the write is taken and logged,
    // and the missing file still means the factory memory.
    ASSERT_EQ(device->SetFeature(WriteFrame(2, 64, {0})), hid_error::kSuccess);
    EXPECT_EQ(ReadLines(dir / "transfers.log").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "memory.bin"));

    // Changing a byte creates the file, holding the full memory.
    ASSERT_EQ(device->SetFeature(WriteFrame(2, 64, {1})), hid_error::kSuccess);
    EXPECT_EQ(test::ReadFileBytes(dir / "memory.bin"), platform->Mouse().Memory());
    EXPECT_EQ(platform->Mouse().Memory()[64], 1);
}

// The refused SET is logged as a SET line and then a REFUSED line, while the refused get-feature
// leaves only its REFUSED line.
TEST(VirtualMouseState, RefusalsAreLoggedInTheFolder) {
    test::TempDir dir;
    auto platform = MakeVirtualMousePlatform("emulator:" + dir.path().string());
    ASSERT_TRUE(platform);
    auto device = OpenVendor(*platform);
    EXPECT_EQ(device->SetFeature(test::Report(2, {9})), hid_error::kInvalidParameter);
    auto answer = AnswerBuffer(2);
    EXPECT_EQ(device->GetFeature(answer), hid_error::kGeneralFailure);
    EXPECT_EQ(ReadLines(dir / "transfers.log"),
              (std::vector<std::string>{
                  "SET 02090000000000000000000000000000",
                  "REFUSED unknown command 0x09",
                  "REFUSED get-feature without a pending read request",
              }));
    // Nothing was written, so there is no memory file yet.
    EXPECT_FALSE(std::filesystem::exists(dir / "memory.bin"));
}

// A memory file whose size is not exactly kDeviceMemorySize (0, one short, one long) is ignored in
// favour of the factory memory.
TEST(VirtualMouseState, UnusableMemoryFileMeansFactoryMemory) {
    const struct {
        const char* what;
        std::size_t size;
    } cases[] = {{"empty", 0}, {"short", kDeviceMemorySize - 1}, {"long", kDeviceMemorySize + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        test::WriteFileBytes(dir / "memory.bin", std::vector<std::uint8_t>(c.size, 0x5A));
        auto platform = MakeVirtualMousePlatform("emulator:" + dir.path().string());
        ASSERT_TRUE(platform);
        EXPECT_EQ(platform->Mouse().Memory(), FactoryDeviceMemory());
    }
    // A file of the exact size is loaded as it is, even when every byte is 0x5A.
    test::TempDir dir;
    std::vector<std::uint8_t> image(kDeviceMemorySize, 0x5A);
    test::WriteFileBytes(dir / "memory.bin", image);
    auto platform = MakeVirtualMousePlatform("emulator:" + dir.path().string());
    ASSERT_TRUE(platform);
    EXPECT_EQ(platform->Mouse().Memory(), image);
}

// A folder named memory.bin blocks storing, so a memory-changing write returns kGeneralFailure and
// records one refusal.
TEST(VirtualMouseState, WriteThatCannotBeStoredFails) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "memory.bin"); // in the way of the file
    auto platform = MakeVirtualMousePlatform("emulator:" + dir.path().string());
    ASSERT_TRUE(platform);
    auto device = OpenVendor(*platform);
    EXPECT_EQ(device->SetFeature(WriteFrame(2, 64, {1})), hid_error::kGeneralFailure);
    ASSERT_EQ(platform->Mouse().Refusals().size(), 1u);
    EXPECT_TRUE(platform->Mouse().Refusals()[0].starts_with("cannot store memory.bin"));
    // Commands that leave the memory alone still succeed.
    EXPECT_EQ(device->SetFeature(test::Report(2, {6, 0})), hid_error::kSuccess);
}

// PokeMemory refuses any range that runs past the end, and a poke it accepts is stored in the
// folder.
TEST(VirtualMouseState, PokedMemoryIsStored) {
    test::TempDir dir;
    auto platform = MakeVirtualMousePlatform("emulator:" + dir.path().string());
    ASSERT_TRUE(platform);
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    EXPECT_TRUE(platform->Mouse().PokeMemory(kDeviceMemorySize - 3, bytes));
    // Offset kDeviceMemorySize - 2 plus 3 bytes ends one past the memory, so it is refused.
    EXPECT_FALSE(platform->Mouse().PokeMemory(kDeviceMemorySize - 2, bytes));
    // An offset past the end is refused even with no bytes to write.
    EXPECT_FALSE(platform->Mouse().PokeMemory(kDeviceMemorySize + 1, {}));
    EXPECT_EQ(test::ReadFileBytes(dir / "memory.bin"), platform->Mouse().Memory());
    EXPECT_EQ(platform->Mouse().Memory()[kDeviceMemorySize - 1], 3);
}

// A folder path that is a file, or lies below a file, cannot be made, so the factory gives no
// platform.
TEST(VirtualMouseState, FolderThatCannotBeMadeGivesNoPlatform) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "file", {1});
    EXPECT_EQ(MakeVirtualMousePlatform("emulator:" + (dir / "file").string()), nullptr);
    EXPECT_EQ(MakeVirtualMousePlatform("emulator:" + (dir / "file" / "sub").string()), nullptr);
}

} // namespace
} // namespace qv
