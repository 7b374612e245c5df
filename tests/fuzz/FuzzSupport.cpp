/*
 * Supports the fuzz targets with one scratch folder per process, made by mkdtemp and removed at
 * exit, a writer that aborts when a file cannot be written, and InputReader, which cuts an input
 * from the front and gives zeros or empty spans past its end. ApplyPatches reads its patches
 * through an InputReader, so any leftover input turns into overwritten pieces of an image.
 */
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace qv::fuzz {

namespace fs = std::filesystem;

namespace {

// mkdtemp replaces the trailing XXXXXX in place, so the buffer then names the folder it made.
fs::path MakeScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "quorvane-fuzz.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

} // namespace

const fs::path& ScratchFolder() {
    // Static locals are set up once, so every call returns the same folder and the removal is
    // registered only once; the exit handler's own call just returns the folder already made.
    static const fs::path folder = MakeScratchFolder();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code error;
            fs::remove_all(ScratchFolder(), error);
        });
        return true;
    }();
    (void)cleanup;
    return folder;
}

void WriteBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::abort(); // the scratch folder must take every input
}

std::uint8_t InputReader::Byte() {
    const auto part = Take(1);
    return part.empty() ? 0 : part[0];
}

std::uint16_t InputReader::Word() {
    const std::uint8_t low = Byte();
    // The low byte is read in its own statement because the operands of | have no set order; bytes
    // 0x34 then 0x12 give 0x1234.
    return static_cast<std::uint16_t>(low | Byte() << 8);
}

std::optional<std::span<const std::uint8_t>> InputReader::Part() {
    const std::uint16_t length = Word();
    // Only the bytes FF FF mean no part; a longer length than remains gives a shorter part.
    if (length == 0xFFFF)
        return std::nullopt;
    return Take(length);
}

std::span<const std::uint8_t> InputReader::Take(std::size_t count) {
    const std::size_t n = std::min(count, rest_.size());
    const auto part = rest_.first(n);
    rest_ = rest_.subspan(n);
    return part;
}

std::span<const std::uint8_t> InputReader::Rest() {
    return Take(rest_.size());
}

void ApplyPatches(std::vector<std::uint8_t>& image, InputReader& patches) {
    // The loop ends once the input is used up, and an empty image is skipped, which also keeps the
    // modulo below from dividing by zero.
    while (!patches.Empty() && !image.empty()) {
        const std::size_t low = patches.Word();
        // Bytes 10 00 01 give offset 0x010010, 65552, then reduced modulo the image size.
        const std::size_t offset = (low | std::size_t{patches.Byte()} << 16) % image.size();
        const auto bytes = patches.Take(patches.Byte());
        // In a 100-byte image, 5 bytes at offset 98 copy only 2.
        const std::size_t n = std::min(bytes.size(), image.size() - offset);
        std::copy_n(bytes.begin(), n, image.begin() + static_cast<std::ptrdiff_t>(offset));
    }
}

} // namespace qv::fuzz
