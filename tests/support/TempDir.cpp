/*
 * Creates unique temporary folders for TempDir and for the process-wide sandbox home, using
 * mkdtemp on POSIX and random names on Windows. Also provides small binary file helpers. A folder
 * that cannot be made throws std::runtime_error, so a test never runs in a shared or existing
 * folder.
 */
#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace qv::test {

namespace {
#ifdef _WIN32
// No mkdtemp: a random name, taken only when create_directory made it.
std::filesystem::path MakeTempFolder(const char* prefix) {
    // Seeded once, and shared by every call in the process.
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
        // create_directory returns false when the name already exists, so only a folder this call
        // made is used. After 100 collisions the function throws.
        if (std::filesystem::create_directory(folder))
            return folder;
    }
    throw std::runtime_error("cannot create a temporary folder");
}
#else
std::filesystem::path MakeTempFolder(const char* prefix) {
    // mkdtemp replaces the trailing XXXXXX in place, which is why pattern is returned afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}
#endif
} // namespace

TempDir::TempDir() : path_(MakeTempFolder("qvtest-")) {}

TempDir::~TempDir() {
    // Owner permissions are added back first, so that a test that made the folder read-only cannot
    // block remove_all. Errors are ignored because a destructor must not throw.
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that is missing or unreadable yields an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void WriteFileText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

const std::filesystem::path& SandboxHome() {
    // Made on the first call only, so every caller in the process gets the same folder.
    static const std::filesystem::path home = MakeTempFolder("qvhome-");
    return home;
}

} // namespace qv::test
