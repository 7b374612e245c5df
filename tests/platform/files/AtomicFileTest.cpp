// Replacing a file atomically: the name gets a new file, unless the old one
// holds the very bytes already.
#include "platform/files/AtomicFile.h"

#include "Fifo.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace qv {
namespace {

namespace fs = std::filesystem;

ino_t InodeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_ino;
}

std::vector<std::uint8_t> Bytes(std::size_t size, std::uint8_t fill) {
    return std::vector<std::uint8_t>(size, fill);
}

TEST(AtomicFile, ReplacesTheFileUnlessItHoldsTheBytesAlready) {
    // Larger than one read of the comparison, so that a difference in the
    // last part counts too.
    const std::vector<std::uint8_t> old = Bytes(40000, 7);
    std::vector<std::uint8_t> lastByteDiffers = old;
    lastByteDiffers.back() = 8;
    const struct {
        const char* what;
        std::vector<std::uint8_t> data;
        bool kept;
    } cases[] = {
        {"the same bytes", old, true},
        {"the last byte differs", lastByteDiffers, false},
        {"one byte shorter", Bytes(old.size() - 1, 7), false},
        {"one byte longer", Bytes(old.size() + 1, 7), false},
        {"empty", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir folder;
        const fs::path file = folder / "value";
        test::WriteFileBytes(file, old);
        fs::permissions(file, fs::perms::owner_read);
        const ino_t before = InodeOf(file);

        EXPECT_FALSE(WriteFileAtomically(file, c.data));
        EXPECT_EQ(test::ReadFileBytes(file), c.data);
        EXPECT_EQ(InodeOf(file) == before, c.kept);
        // Kept or replaced, the file keeps its mode, and no temporary file
        // stays behind.
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    }
}

TEST(AtomicFile, AFifoInPlaceIsReplacedWithoutWaiting) {
    test::TempDir folder;
    const fs::path file = folder / "value";
    test::MakeFifo(file);
    EXPECT_TRUE(test::ReturnsWithoutWaiting(file, [&] { EXPECT_FALSE(WriteFileAtomically(file, {})); }));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(fs::file_size(file), 0u);
}

} // namespace
} // namespace qv
