// The translation file "ui.local": the English source texts and, per
// language, its short identifier and translation text. Little-endian; every
// string is a signed 32-bit count of UTF-16 code units followed by the units.
//
//   string                 the source texts, each followed by CR LF
//   int32 L                the number of languages
//   L x (string, string)   short identifier ("0804"), translation text
//
// A translation text is a series of "source=translation" lines, each followed
// by CR LF. The file is data lying beside the executable and is read as
// untrusted input: a negative count, a count running past the end or a file
// cut short makes the whole file unusable (it reads as no file at all). Bytes
// after the last language are ignored, as they mean nothing to the format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Larger files are refused unread: real ones hold a few hundred texts in a
// handful of languages.
inline constexpr std::size_t kMaxUiLocalSize = 16u * 1024u * 1024u;

struct UiLocalLanguageText {
    std::string ShortID;
    std::string TranslationText;
};

// The file's content in UTF-8; invalid UTF-16 becomes U+FFFD.
struct UiLocalContent {
    std::string SourceText;
    std::vector<UiLocalLanguageText> Languages;
};

enum class UiLocalStatus {
    Loaded,
    Missing,    // no file at the path
    TooLarge,   // over kMaxUiLocalSize
    Unreadable, // exists but cannot be read
    Malformed,  // bad count or cut short
};

struct UiLocalReadResult {
    UiLocalStatus Status = UiLocalStatus::Missing;
    UiLocalContent Content; // empty unless Status is Loaded
};

std::optional<UiLocalContent> DecodeUiLocal(std::span<const std::uint8_t> bytes);
UiLocalReadResult ReadUiLocalFile(const std::filesystem::path& path);

// The file image of `content`; nullopt when it would exceed kMaxUiLocalSize,
// so that nothing is written that the reader would refuse.
std::optional<std::vector<std::uint8_t>> EncodeUiLocal(const UiLocalContent& content);

// The lines of a text; CR LF, LF and CR each end a line, and a final line
// without an ending counts too.
std::vector<std::string> SplitLines(std::string_view text);

} // namespace qv
