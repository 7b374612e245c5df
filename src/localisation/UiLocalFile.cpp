/*
 * Reads and writes the ui.local image described in the header. DecodeUiLocal walks the bytes once
 * through an ImageReader, whose reads fail rather than run past the end, and any failure discards
 * the whole result. ReadUiLocalFile maps the file-reading outcomes and decode failure onto
 * UiLocalStatus. EncodeUiLocal builds the same little-endian layout and checks the size limit
 * before each string, so what it produces stays within what the reader accepts.
 */
#include "localisation/UiLocalFile.h"

#include "localisation/TextCodec.h"
#include "platform/files/RegularFile.h"

#include <limits>

namespace qv {

namespace {

// Reads the file image front to back; every read checks what is left first.
class ImageReader {
public:
    explicit ImageReader(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}

    // Cannot underflow, because every read checks Remaining before advancing FPosition.
    std::size_t Remaining() const { return FBytes.size() - FPosition; }

    std::optional<std::int32_t> ReadInt32() {
        if (Remaining() < 4)
            return std::nullopt;
        std::uint32_t value = 0;
        // Little-endian, built from the highest byte down: bytes 01 02 03 04 give 0x04, 0x0403,
        // 0x040302, then 0x04030201.
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | FBytes[FPosition + static_cast<std::size_t>(i)];
        FPosition += 4;
        // Values above 0x7FFFFFFF come out negative, and both ReadString and DecodeUiLocal reject
        // negative counts.
        return static_cast<std::int32_t>(value);
    }

    std::optional<std::string> ReadString() {
        const auto count = ReadInt32();
        // Dividing Remaining by 2 instead of doubling the count avoids overflow. For example, with
        // 5 bytes left at most 2 units are allowed.
        if (!count || *count < 0 || static_cast<std::size_t>(*count) > Remaining() / 2)
            return std::nullopt;
        std::u16string units(static_cast<std::size_t>(*count), u'\0');
        for (char16_t& unit : units) {
            unit = static_cast<char16_t>(FBytes[FPosition] | (FBytes[FPosition + 1] << 8));
            FPosition += 2;
        }
        return Utf16ToUtf8(units);
    }

private:
    std::span<const std::uint8_t> FBytes;
    std::size_t FPosition = 0;
};

void AppendInt32(std::vector<std::uint8_t>& image, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        image.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

bool AppendString(std::vector<std::uint8_t>& image, std::string_view text) {
    const std::u16string units = Utf8ToUtf16(text);
    // The 4 is the count field. For example, "Hi" needs 4 + 2 * 2 = 8 bytes beyond the current
    // size.
    if (image.size() + 4 + 2 * units.size() > kMaxUiLocalSize)
        return false;
    AppendInt32(image, static_cast<std::uint32_t>(units.size()));
    for (const char16_t unit : units) {
        image.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        image.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return true;
}

} // namespace

std::optional<UiLocalContent> DecodeUiLocal(std::span<const std::uint8_t> bytes) {
    ImageReader reader(bytes);
    UiLocalContent content;
    auto sourceText = reader.ReadString();
    if (!sourceText)
        return std::nullopt;
    content.SourceText = std::move(*sourceText);

    const auto count = reader.ReadInt32();
    // Each language takes at least its two string counts.
    if (!count || *count < 0 || static_cast<std::size_t>(*count) > reader.Remaining() / 8)
        return std::nullopt;
    // The check above bounds this to Remaining() / 8 entries, so a forged count cannot request a
    // huge allocation.
    content.Languages.reserve(static_cast<std::size_t>(*count));
    for (std::int32_t i = 0; i < *count; ++i) {
        auto shortId = reader.ReadString();
        if (!shortId)
            return std::nullopt;
        auto translationText = reader.ReadString();
        if (!translationText)
            return std::nullopt;
        content.Languages.push_back({std::move(*shortId), std::move(*translationText)});
    }
    return content;
}

UiLocalReadResult ReadUiLocalFile(const std::filesystem::path& path) {
    const FileReadResult read = ReadRegularFile(path, kMaxUiLocalSize);
    switch (read.status) {
    // Only Ok goes on to decoding; every other status returns empty content.
    case FileReadStatus::Ok:
        break;
    case FileReadStatus::NotFound:
        return {UiLocalStatus::Missing, {}};
    case FileReadStatus::TooLarge:
        return {UiLocalStatus::TooLarge, {}};
    case FileReadStatus::NotRegular:
    case FileReadStatus::Failed:
        return {UiLocalStatus::Unreadable, {}};
    }
    auto content = DecodeUiLocal(read.Bytes());
    if (!content)
        return {UiLocalStatus::Malformed, {}};
    return {UiLocalStatus::Loaded, std::move(*content)};
}

std::optional<std::vector<std::uint8_t>> EncodeUiLocal(const UiLocalContent& content) {
    std::vector<std::uint8_t> image;
    // The extra 4 makes room for the language count, since AppendInt32 does not check the limit
    // itself.
    if (!AppendString(image, content.SourceText) || image.size() + 4 > kMaxUiLocalSize)
        return std::nullopt;
    AppendInt32(image, static_cast<std::uint32_t>(content.Languages.size()));
    for (const auto& language : content.Languages)
        if (!AppendString(image, language.ShortID) ||
            !AppendString(image, language.TranslationText))
            return std::nullopt;
    return image;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // Example: "a\r\nb\rc\n" gives a, b, c. CR LF advances two characters and a lone CR or LF
        // one, and a trailing ending adds no empty line, while "a\n\nb" keeps the empty line
        // between. Empty text gives no lines.
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start =
            end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

} // namespace qv
