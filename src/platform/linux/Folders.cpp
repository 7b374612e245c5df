/*
 * Finds three folders: the running program's folder from the /proc/self/exe link, the user's
 * config folder, and the user's documents folder. UserConfigFolder takes an absolute
 * $XDG_CONFIG_HOME, else $HOME/.config. DocumentsFolder reads user-dirs.dirs from that config
 * folder, with its size capped, and splits it into lines. Each line goes to DocumentsFromLine,
 * which accepts only an XDG_DOCUMENTS_DIR assignment in the quoted "$HOME/..." or absolute form.
 * The last line that matches wins, and $HOME/Documents is the fallback when no line does.
 */
#include "platform/shell/Folders.h"
#include "platform/files/RegularFile.h"
#include "platform/linux/Environment.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace qv {

namespace {

// user-dirs.dirs is a few lines long; anything far larger is not one.
constexpr std::size_t kUserDirsLimit = 64 * 1024;

std::string ReadBounded(const std::filesystem::path& file) {
    // Only the bytes of the result are used; every other field of the read result is dropped.
    return ReadRegularFile(file, kUserDirsLimit).bytes;
}

std::string_view SkipBlanks(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    // A line that is all blanks becomes an empty view, so the Consume that follows it fails.
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// Moves `text` past `prefix` only when it matches; on a mismatch `text` is left untouched.
bool Consume(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// One line `XDG_DOCUMENTS_DIR="$HOME/..."` or `XDG_DOCUMENTS_DIR="/..."`, the
// two forms the file is written in; anything else names no folder.
std::optional<std::string> DocumentsFromLine(std::string_view line,
                                             const std::optional<std::filesystem::path>& home) {
    line = SkipBlanks(line);
    if (!Consume(line, "XDG_DOCUMENTS_DIR"))
        return std::nullopt;
    line = SkipBlanks(line);
    if (!Consume(line, "="))
        return std::nullopt;
    line = SkipBlanks(line);
    if (!Consume(line, "\""))
        return std::nullopt;

    std::string folder;
    // Both forms are tested so that a name such as "$HOMEX" is not taken for $HOME.
    // remove_prefix(5) drops "$HOME" but keeps the '/', so with home "/home/a" the line
    // `$HOME/Docs"` builds "/home/a/Docs".
    if (line.starts_with("$HOME/") || line.starts_with("$HOME\"")) {
        if (!home)
            return std::nullopt;
        folder = home->string();
        line.remove_prefix(5);
    } else if (!line.starts_with("/")) {
        return std::nullopt;
    }
    // A backslash escapes the next byte, and a trailing backslash with nothing after it is kept as
    // it is. A NUL is refused because a path cannot hold one.
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            // Trailing slashes are trimmed, but a lone "/" is kept, so `"/"` still names the root
            // folder.
            while (folder.size() > 1 && folder.back() == '/')
                folder.pop_back();
            return folder;
        }
        if (c == '\\' && i + 1 < line.size())
            c = line[++i];
        if (c == '\0')
            return std::nullopt;
        folder.push_back(c);
    }
    return std::nullopt; // no closing quote
}

} // namespace

std::optional<std::filesystem::path> ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !self.is_absolute())
        return std::nullopt;
    return self.parent_path();
}

std::optional<std::filesystem::path> UserConfigFolder() {
    if (auto folder = AbsoluteFromEnvironment("XDG_CONFIG_HOME"))
        return folder;
    if (auto home = AbsoluteFromEnvironment("HOME"))
        return *home / ".config";
    return std::nullopt;
}

std::optional<std::filesystem::path> DocumentsFolder() {
    const std::optional<std::filesystem::path> home = AbsoluteFromEnvironment("HOME");
    std::optional<std::string> documents;
    if (const auto config = UserConfigFolder()) {
        const std::string text = ReadBounded(*config / "user-dirs.dirs");
        std::string_view rest(text);
        // Later lines override earlier ones, as when a shell sources the file.
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            // The last line is still handled when the file does not end in a newline.
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (auto folder = DocumentsFromLine(line, home))
                documents = std::move(folder);
        }
    }
    if (documents)
        return std::filesystem::path(*documents);
    if (home)
        return *home / "Documents";
    return std::nullopt;
}

} // namespace qv
