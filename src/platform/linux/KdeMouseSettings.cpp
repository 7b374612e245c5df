/*
 * Writes mouse settings as entries of the "KDE" group in a KConfig-style text file. The setters
 * clamp their values and pass them to WriteEntry, which under a mutex reads the whole file.
 * SetKConfigEntry then edits the text, and the result is written back atomically. Every other line
 * is kept as it was, including comments, blank lines and CRLF endings.
 */
#include "platform/linux/KdeMouseSettings.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/RegularFile.h"
#include "platform/mouse/MouseSettingMapping.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qv {
namespace {

std::string_view WithoutCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Any line whose first nonblank character is '[' counts as a header, whatever follows.
bool IsGroupHeader(std::string_view line) {
    const std::string_view t = Trimmed(WithoutCarriageReturn(line));
    return !t.empty() && t.front() == '[';
}

// The key of an entry line, or empty for blank lines and comments.
std::string_view EntryKey(std::string_view line) {
    // Comment lines and lines without '=' give an empty key, so they never match the key being
    // set.
    const std::string_view t = Trimmed(WithoutCarriageReturn(line));
    if (t.empty() || t.front() == '#')
        return {};
    const std::size_t equals = t.find('=');
    return equals == std::string_view::npos ? std::string_view{} : Trimmed(t.substr(0, equals));
}

} // namespace

std::string SetKConfigEntry(std::string_view text, std::string_view group, std::string_view key,
                            std::string_view value) {
    std::vector<std::string> lines;
    // Splits on '\n' only; a final newline adds no empty line, so "a\n" and "a" both give one
    // line.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    const bool endedWithNewline = !text.empty() && text.back() == '\n';
    // The first line's '\r' decides the line ending of every line this call adds.
    const std::string ending = !lines.empty() && lines.front().ends_with('\r') ? "\r" : "";
    const std::string header = "[" + std::string(group) + "]";
    const std::string entry = std::string(key) + "=" + std::string(value) + ending;

    bool inGroup = false;
    bool replaced = false;
    std::optional<std::size_t> insertAt; // after the first group's last entry
    bool firstGroupDone = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsGroupHeader(lines[i])) {
            if (inGroup)
                firstGroupDone = true;
            // A repeated header of the group turns matching back on, so the key is replaced in
            // every section of that group.
            inGroup = Trimmed(WithoutCarriageReturn(lines[i])) == header;
            if (inGroup && !insertAt)
                insertAt = i + 1;
            continue;
        }
        if (!inGroup)
            continue;
        if (EntryKey(lines[i]) == key) {
            lines[i] = entry;
            replaced = true;
        }
        // insertAt follows the last nonblank line of the first section, so in
        // "[KDE]\nA=1\n\n[General]" a new B=2 lands after A=1 and the blank line stays before
        // [General].
        if (!firstGroupDone && !Trimmed(WithoutCarriageReturn(lines[i])).empty())
            insertAt = i + 1;
    }

    if (!replaced) {
        if (insertAt) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*insertAt), entry);
        } else {
            // With no such group, a blank line separates the new section from nonblank text; empty
            // input with group KDE, key WheelScrollLines and value 3 gives
            // "[KDE]\nWheelScrollLines=3\n".
            if (!lines.empty() && !Trimmed(WithoutCarriageReturn(lines.back())).empty())
                lines.push_back(ending);
            lines.push_back(header + ending);
            lines.push_back(entry);
        }
    }

    std::string result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        result += lines[i];
        // Every line but the last gets '\n'; the last gets one too when the input ended with one
        // or when a line was added.
        if (i + 1 < lines.size() || endedWithNewline || !replaced)
            result += '\n';
    }
    return result;
}

KdeMouseSettings::KdeMouseSettings(std::filesystem::path kdeglobals)
    : kdeglobals_(std::move(kdeglobals)) {}

MouseSettingResult KdeMouseSettings::SetWheelScrollLines(int lines) {
    return WriteEntry("WheelScrollLines", ClampWheelScrollLines(lines));
}

MouseSettingResult KdeMouseSettings::SetDoubleClickTime(int milliseconds) {
    return WriteEntry("DoubleClickInterval", ClampDoubleClickTime(milliseconds));
}

MouseSettingResult KdeMouseSettings::WriteEntry(std::string_view key, int value) {
    // The mutex spans read, edit and write, so two setters on one object cannot overwrite each
    // other's change.
    std::lock_guard guard(lock_);
    std::error_code error;
    // Read through a link; the atomic write replaces what the link points at
    // and keeps the file's mode.
    FileReadResult existing = ReadRegularFile(kdeglobals_, kMaxKdeGlobalsSize);
    // A missing file is no error: its folders are made and editing starts from empty text, which
    // gains a new group.
    if (existing.status == FileReadStatus::NotFound) {
        std::filesystem::create_directories(kdeglobals_.parent_path(), error);
        if (error)
            return MouseSettingResult::Failed;
    } else if (!existing.Ok()) {
        return MouseSettingResult::Failed;
    }
    const std::string& text = existing.bytes;

    const std::string edited = SetKConfigEntry(text, "KDE", key, std::to_string(value));
    const auto bytes =
        std::span(reinterpret_cast<const std::uint8_t*>(edited.data()), edited.size());
    // A true result from WriteFileAtomically is treated as failure.
    return WriteFileAtomically(kdeglobals_, bytes) ? MouseSettingResult::Failed
                                                   : MouseSettingResult::Applied;
}

} // namespace qv
