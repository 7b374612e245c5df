// Reading a whole outside file: regular files only, within a size cap.
#include "platform/files/RegularFile.h"

#include "Fifo.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qv {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh TempDir; Write turns text into bytes for the shared helper.
class RegularFileTest : public ::testing::Test {
protected:
    void Write(const fs::path& path, const std::string& text) {
        test::WriteFileBytes(path, {text.begin(), text.end()});
    }
    test::TempDir folder;
};

TEST_F(RegularFileTest, ReadsAWholeFileUpToTheLimit) {
    // Sizes 0, 3 and exactly 100 all read Ok with a limit of 100, so the limit is inclusive.
    for (const std::string& text : {std::string(), std::string("abc"), std::string(100, 'x')}) {
        Write(folder / "f", text);
        const FileReadResult read = ReadRegularFile(folder / "f", 100);
        EXPECT_EQ(read.status, FileReadStatus::Ok) << text.size();
        EXPECT_EQ(read.bytes, text);
    }
    Write(folder / "f", std::string(101, 'x'));
    EXPECT_EQ(ReadRegularFile(folder / "f", 100).status, FileReadStatus::TooLarge);
    // A file over the limit yields no partial bytes.
    EXPECT_TRUE(ReadRegularFile(folder / "f", 100).bytes.empty());
}

TEST_F(RegularFileTest, RefusesWhatIsNotARegularFile) {
    fs::create_directory(folder / "dir");
    test::MakeFifo(folder / "fifo");
    const fs::path socket = folder / "socket";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // errno is saved before close, which could overwrite it.
    const int bindError = errno;
    ::close(fd); // the socket's file stays in the folder
    // Asserted only after close, so a failed bind does not leave the descriptor open.
    ASSERT_EQ(bound, 0) << bindError;
    for (const char* name : {"dir", "fifo"}) {
        FileReadResult read;
        // Opening a fifo for reading could block until a writer appears; ReturnsWithoutWaiting
        // catches a read that waits.
        EXPECT_TRUE(test::ReturnsWithoutWaiting(folder / name, [&] {
            read = ReadRegularFile(folder / name, 100);
        })) << name;
        EXPECT_EQ(read.status, FileReadStatus::NotRegular) << name;
    }
    EXPECT_EQ(ReadRegularFile(socket, 100).status, FileReadStatus::NotRegular);
    EXPECT_EQ(ReadRegularFile(folder / "missing", 100).status, FileReadStatus::NotFound);
    // /dev/null is a character device, so it is refused like the fifo and socket even though it
    // exists.
    EXPECT_EQ(ReadRegularFile("/dev/null", 100).status, FileReadStatus::NotRegular);
}

TEST_F(RegularFileTest, FollowsLinksUnlessTold) {
    Write(folder / "target", "abc");
    fs::create_symlink(folder / "target", folder / "link");
    EXPECT_EQ(ReadRegularFile(folder / "link", 100).bytes, "abc");
    // With FileLinks::Refuse a link is NotRegular even when its target is a regular file, while
    // the target itself still reads.
    EXPECT_EQ(ReadRegularFile(folder / "link", 100, FileLinks::Refuse).status,
              FileReadStatus::NotRegular);
    EXPECT_EQ(ReadRegularFile(folder / "target", 100, FileLinks::Refuse).bytes, "abc");
}

} // namespace
} // namespace qv
