/*
 * Builds an in-memory table of sections and keys from a settings file, then answers look-ups on
 * it. Load reads the file under the size limit, turns UTF-16LE text into UTF-8 and hands it to
 * Parse. Parse feeds each raw entry from ReadIniEntries through Add, which applies the merging
 * rules. The ReadString, ReadInteger and ReadSectionKeys look-ups all go through FindSection and
 * the same case-blind comparison.
 */
#include "app/IniFile.h"

#include "app/IniEntries.h"
#include "localisation/TextCodec.h"
#include "platform/files/RegularFile.h"

#include <algorithm>
#include <limits>

namespace qv {

namespace {

// Only ASCII A-Z are folded; every other byte, including those of UTF-8 sequences, must match
// exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// One pair is removed only when both ends hold the same quote: 'a' gives a, while "a' stays
// unchanged. A lone quote character is kept, because the size must be at least 2.
std::string_view WithoutQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Windows reads a file that starts with a UTF-16LE byte order mark as UTF-16.
std::string AsUtf8(std::string_view bytes) {
    if (!bytes.starts_with("\xFF\xFE"))
        return std::string(bytes);
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // Each unit is two little-endian bytes after the BOM, and an odd last byte is dropped. For
    // example, FF FE 41 00 gives the unit 0x0041, "A".
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        units.push_back(char16_t(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8)));
    return Utf16ToUtf8(units);
}

} // namespace

IniFile IniFile::Load(const std::filesystem::path& path) {
    // A failed read (missing, not a regular file, or too large) gives an empty IniFile, so every
    // look-up returns its fallback.
    const FileReadResult read = ReadRegularFile(path, kMaxFileSize);
    if (!read.Ok())
        return {};
    // The reader's buffer is the file's own size, not the largest allowed.
    return Parse(AsUtf8(read.bytes));
}

IniFile IniFile::Parse(std::string_view text) {
    IniFile file;
    for (const IniEntry& entry : ReadIniEntries(text))
        file.Add(entry.section, entry.key, entry.value);
    return file;
}

void IniFile::Add(std::string_view section, std::string_view key, std::string_view value) {
    // Only spaces and tabs are trimmed from the section name here.
    const std::size_t first = section.find_first_not_of(" \t");
    section = first == std::string_view::npos
                  ? std::string_view()
                  : section.substr(first, section.find_last_not_of(" \t") + 1 - first);
    if (section.empty() || key.empty())
        return; // Windows ignores keys outside a section, and nameless keys
    Section* target = nullptr;
    // The loop keeps the last match. Add never creates two sections whose names are equal without
    // regard to case, so at most one can match.
    for (Section& candidate : sections_)
        if (EqualIgnoringCase(candidate.name, section))
            target = &candidate;
    if (target == nullptr)
        target = &sections_.emplace_back(Section{std::string(section), {}});
    // A repeated key is dropped even when its value differs, so the first value stays.
    for (const auto& [name, ignored] : target->entries)
        if (EqualIgnoringCase(name, key))
            return;
    target->entries.emplace_back(std::string(key), std::string(WithoutQuotes(value)));
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    for (const Section& section : sections_)
        if (EqualIgnoringCase(section.name, name))
            return &section;
    return nullptr;
}

std::optional<std::string> IniFile::ReadString(std::string_view section,
                                               std::string_view key) const {
    if (const Section* found = FindSection(section))
        for (const auto& [name, value] : found->entries)
            if (EqualIgnoringCase(name, key))
                return value;
    return std::nullopt;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    return ReadString(section, key).value_or(std::string(fallback));
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
    const std::optional<std::string> text = ReadString(section, key);
    if (!text)
        return fallback;
    std::string_view digits(*text);
    // Skips leading blanks; std::min turns npos (all blanks) into the full size, which leaves an
    // empty view and leads to the fallback.
    digits.remove_prefix(std::min(digits.size(), digits.find_first_not_of(" \t")));
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+'))
        digits.remove_prefix(1);
    // The negative limit is 2147483648, so that -magnitude can reach INT32_MIN. For example,
    // "99999999999" stops at 2147483647 and "-3000000000" gives -2147483648. Clamping at each step
    // also keeps magnitude * 10 far from int64 overflow.
    const std::int64_t limit = negative ? -std::int64_t(std::numeric_limits<std::int32_t>::min())
                                        : std::int64_t(std::numeric_limits<std::int32_t>::max());
    std::int64_t magnitude = 0;
    std::size_t count = 0;
    for (; count < digits.size() && digits[count] >= '0' && digits[count] <= '9'; ++count)
        magnitude = std::min(limit, magnitude * 10 + (digits[count] - '0'));
    // "+", "-", "abc" and "- 5" (a blank after the sign) have no digits, so they give the
    // fallback.
    if (count == 0)
        return fallback;
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::vector<std::string> IniFile::ReadSectionKeys(std::string_view section) const {
    std::vector<std::string> keys;
    if (const Section* found = FindSection(section))
        for (const auto& [name, ignored] : found->entries)
            keys.push_back(name);
    return keys;
}

} // namespace qv
