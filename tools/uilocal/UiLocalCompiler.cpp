#include "UiLocalCompiler.h"

#include "localisation/UiLocalFile.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

namespace qv {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        std::uint32_t smallest = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1Fu;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0Fu;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07u;
            smallest = 0x10000;
        } else {
            return false;
        }
        if (length > text.size() - i)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }
        if (codePoint < smallest || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string At(std::string_view fileName, int lineNumber) {
    return std::string(fileName) + ":" + std::to_string(lineNumber) + ": ";
}

// Short identifiers name files in the source folder: nothing that could
// reach outside it.
bool IsSafeShortID(std::string_view shortId) {
    return !shortId.empty() && std::all_of(shortId.begin(), shortId.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
               c == '-' || c == '_';
    });
}

std::optional<std::string> ReadSourceFile(const std::filesystem::path& path, std::string& error) {
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code) {
        error = path.string() + ": cannot read: " + code.message();
        return std::nullopt;
    }
    if (size > kMaxUiLocalSize) {
        error = path.string() + ": larger than ui.local may be";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!file.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        error = path.string() + ": cannot read";
        return std::nullopt;
    }
    return text;
}

// Takes the next line off `text`, without its line ending.
std::string_view TakeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.starts_with(kUtf8ByteOrderMark) ? text.substr(kUtf8ByteOrderMark.size()) : text;
}

std::string TranslationText(const std::vector<TranslationSourceLine>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line.Source + "=" + line.Translation + "\r\n";
    return text;
}

} // namespace

TranslationSourceParse ParseTranslationSource(std::string_view fileName, std::string_view text) {
    text = WithoutByteOrderMark(text);
    std::vector<TranslationSourceLine> lines;
    std::map<std::string, int, std::less<>> firstLineOf;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::string_view line = TakeLine(text);

        if (!IsValidUtf8(line))
            return {std::nullopt, At(fileName, lineNumber) + "invalid UTF-8"};
        if (IsBlank(line) || line.starts_with('#'))
            continue;
        // ui.local ends its lines with CR LF, so a stray CR would split a text.
        if (line.find('\r') != std::string_view::npos)
            return {std::nullopt, At(fileName, lineNumber) + "carriage return inside the line"};
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return {std::nullopt,
                    At(fileName, lineNumber) + "no '=' between source text and translation"};
        if (equals == 0)
            return {std::nullopt, At(fileName, lineNumber) + "empty source text"};
        const std::string_view source = line.substr(0, equals);
        if (const auto first = firstLineOf.find(source); first != firstLineOf.end())
            return {std::nullopt, At(fileName, lineNumber) + "duplicate source text \"" +
                                      std::string(source) + "\" (first on line " +
                                      std::to_string(first->second) + ")"};
        firstLineOf.emplace(source, lineNumber);
        lines.push_back({lineNumber, std::string(source), std::string(line.substr(equals + 1))});
    }
    return {std::move(lines), {}};
}

KeptTextsParse ParseKeptTexts(std::string_view fileName, std::string_view text) {
    text = WithoutByteOrderMark(text);
    KeptTexts kept;
    for (int lineNumber = 1; !text.empty(); ++lineNumber) {
        const std::string_view line = TakeLine(text);
        if (!IsValidUtf8(line))
            return {std::nullopt, At(fileName, lineNumber) + "invalid UTF-8"};
        if (!IsBlank(line) && !line.starts_with('#'))
            kept.emplace(line);
    }
    return {std::move(kept), {}};
}

KeptTextsParse ReadKeptTexts(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = ReadSourceFile(file, error);
    if (!text)
        return {std::nullopt, error};
    return ParseKeptTexts(file.string(), *text);
}

UiLocalCompilation CompileUiLocal(const TranslationSourceFile& reference,
                                  std::span<const TranslationSourceFile> languages,
                                  const KeptTexts* complete) {
    UiLocalCompilation result;
    auto referenceLines = ParseTranslationSource(reference.FileName, reference.Text);
    if (!referenceLines.Lines) {
        result.Error = referenceLines.Error;
        return result;
    }
    std::set<std::string, std::less<>> referenceSources;
    UiLocalContent content;
    for (const auto& line : *referenceLines.Lines) {
        referenceSources.insert(line.Source);
        content.SourceText += line.Source + "\r\n";
    }
    if (complete) {
        for (const std::string& text : *complete)
            if (!referenceSources.contains(text)) {
                result.Error = "the kept text \"" + text + "\" is not listed in " +
                               reference.FileName;
                return result;
            }
    }

    std::set<std::string, std::less<>> shortIds;
    for (const auto& language : languages) {
        if (!shortIds.insert(language.ShortID).second) {
            result.Error = "language " + language.ShortID + " is given twice";
            return result;
        }
        auto parsed = ParseTranslationSource(language.FileName, language.Text);
        if (!parsed.Lines) {
            result.Error = parsed.Error;
            return result;
        }
        std::map<std::string, std::string, std::less<>> translations;
        for (const auto& line : *parsed.Lines) {
            translations.emplace(line.Source, line.Translation);
            if (!referenceSources.contains(line.Source))
                result.Warnings.push_back(At(language.FileName, line.LineNumber) + "warning: \"" +
                                          line.Source + "\" is not listed in " +
                                          reference.FileName);
        }
        // The reference's own translations are empty by design.
        const bool checked = complete && language.ShortID != reference.ShortID;
        for (const auto& line : *referenceLines.Lines) {
            const auto found = translations.find(line.Source);
            const bool lacking = found == translations.end();
            if (!lacking && !(checked && found->second.empty()))
                continue;
            const std::string fault = std::string(lacking ? "lacks" : "leaves empty") + " \"" +
                                      line.Source + "\" (" + reference.FileName + " line " +
                                      std::to_string(line.LineNumber) + ")";
            if (checked && !complete->contains(line.Source)) {
                result.Error = language.FileName + ": " + fault;
                return result;
            }
            if (lacking)
                result.Warnings.push_back(language.FileName + ": warning: " + fault);
        }
        content.Languages.push_back({language.ShortID, TranslationText(*parsed.Lines)});
    }

    result.Image = EncodeUiLocal(content);
    if (!result.Image)
        result.Error = "the translations exceed the size that ui.local may have";
    return result;
}

UiLocalCompilation CompileUiLocalFolder(const std::filesystem::path& folder,
                                        std::span<const std::string> shortIds,
                                        const KeptTexts* complete) {
    UiLocalCompilation result;
    auto load = [&](const std::string& shortId) -> std::optional<TranslationSourceFile> {
        if (!IsSafeShortID(shortId)) {
            result.Error = "\"" + shortId + "\" is not a language short identifier";
            return std::nullopt;
        }
        const std::filesystem::path path = folder / (shortId + ".txt");
        auto text = ReadSourceFile(path, result.Error);
        if (!text)
            return std::nullopt;
        return TranslationSourceFile{shortId, path.string(), std::move(*text)};
    };

    const auto reference = load(std::string(kReferenceShortID));
    if (!reference)
        return result;
    std::vector<TranslationSourceFile> languages;
    for (const auto& shortId : shortIds) {
        auto language = load(shortId);
        if (!language)
            return result;
        languages.push_back(std::move(*language));
    }
    return CompileUiLocal(*reference, languages, complete);
}

} // namespace qv
