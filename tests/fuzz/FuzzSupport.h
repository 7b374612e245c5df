// What every fuzz target shares: the libFuzzer entry point they define, a
// scratch folder for targets whose reader takes a file, and small helpers to
// cut one input into several parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace qv::fuzz {

// A folder of this process's own, made on first use and removed at exit.
const std::filesystem::path& ScratchFolder();

// Replaces `path` with exactly `bytes` (plain write: the readers are tested,
// not the writer).
void WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Takes an input apart from the front; every read past the end gives zeros
// or an empty part, so any input is a valid one.
class InputReader {
public:
    explicit InputReader(std::span<const std::uint8_t> input) : rest_(input) {}

    std::uint8_t Byte();
    std::uint16_t Word(); // little-endian
    // A part of a length given by a little-endian word in front of it;
    // 0xFFFF stands for "no part at all" (a missing file).
    std::optional<std::span<const std::uint8_t>> Part();
    std::span<const std::uint8_t> Take(std::size_t count);
    std::span<const std::uint8_t> Rest();
    bool Empty() const { return rest_.empty(); }

private:
    std::span<const std::uint8_t> rest_;
};

// Overwrites pieces of `image`: each patch is a 24-bit little-endian offset
// (taken modulo the image's size), a length byte and that many bytes, cut at
// the image's end. Lets the fuzzer reach the far fields of a large record
// while starting from a valid one.
void ApplyPatches(std::vector<std::uint8_t>& image, InputReader& patches);

} // namespace qv::fuzz
