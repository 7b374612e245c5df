// Compiles the translation sources into the binary "ui.local".
//
// A source file <shortid>.txt is UTF-8 text with one "source=translation"
// line per text, split at the first '='. Blank lines and lines that start
// with '#' are skipped; an empty translation is allowed and gives none. The
// English file 0409.txt lists every source text; its source column, in file
// order, becomes the file's list of source texts.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The file whose source column lists every text of the program.
inline constexpr std::string_view kReferenceShortID = "0409";

struct TranslationSourceLine {
    int LineNumber = 0;
    std::string Source;
    std::string Translation;
};

// One source file, named as messages should name it.
struct TranslationSourceFile {
    std::string ShortID;
    std::string FileName;
    std::string Text;
};

// Either the lines of a file or the first fault in it ("file:line: ...").
struct TranslationSourceParse {
    std::optional<std::vector<TranslationSourceLine>> Lines;
    std::string Error;
};

TranslationSourceParse ParseTranslationSource(std::string_view fileName, std::string_view text);

struct UiLocalCompilation {
    std::optional<std::vector<std::uint8_t>> Image; // absent on error
    std::string Error;
    std::vector<std::string> Warnings;
};

// The texts a language may leave out or leave empty, because they are kept
// as they are in every language ("DPI"). A list file holds one source text
// per line; blank lines and lines that start with '#' are skipped.
using KeptTexts = std::set<std::string, std::less<>>;

struct KeptTextsParse {
    std::optional<KeptTexts> Texts;
    std::string Error;
};

KeptTextsParse ParseKeptTexts(std::string_view fileName, std::string_view text);

// Builds the image from `reference` (0409.txt) and the languages in the
// order given. Faults in any file are errors; a language that has a text the
// reference does not list gets a warning. A language that lacks a text of
// the reference, or leaves one empty, gets a warning too, unless `complete`
// is given: then that is an error for every text not in it, and so is a
// text of `complete` that the reference does not list.
UiLocalCompilation CompileUiLocal(const TranslationSourceFile& reference,
                                  std::span<const TranslationSourceFile> languages,
                                  const KeptTexts* complete = nullptr);

// Reads <folder>/0409.txt and <folder>/<id>.txt for each of `shortIds`.
UiLocalCompilation CompileUiLocalFolder(const std::filesystem::path& folder,
                                        std::span<const std::string> shortIds,
                                        const KeptTexts* complete = nullptr);

// Reads a list of kept texts.
KeptTextsParse ReadKeptTexts(const std::filesystem::path& file);

} // namespace qv
