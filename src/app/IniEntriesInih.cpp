// The lines of a settings file, split by inih.
#include "app/IniEntries.h"

#include "app/IniFile.h"

#include <ini.h>

#include <mutex>

namespace qv {

namespace {

// As built by Debian, inih cuts values at " ;" (inline comments), joins an
// indented line to the key above, stops lines at 200 bytes and reports every
// repeated key; Windows does none of these (the first repeated key wins in
// Add). The options are process-wide variables: they are set for the length
// of one parse and put back, under a lock, so that other users of the library
// in this process keep their own settings.
std::mutex gParserLock;

class WindowsProfileRules {
public:
    WindowsProfileRules()
        : inlineComments_(ini_allow_inline_comments), multiline_(ini_allow_multiline),
          bom_(ini_allow_bom), noValue_(ini_allow_no_value), stopOnError_(ini_stop_on_first_error),
          useStack_(ini_use_stack), realloc_(ini_allow_realloc), maxLine_(ini_max_line),
          startComments_(ini_start_comment_prefixes) {
        ini_allow_inline_comments = false;
        ini_allow_multiline = false; // an indented line is a key of its own
        ini_allow_bom = true;
        ini_allow_no_value = false;
        ini_stop_on_first_error = false;
        ini_use_stack = false;
        ini_allow_realloc = true;
        ini_max_line = IniFile::kMaxLineLength;
        ini_start_comment_prefixes = commentStarts_;
    }
    ~WindowsProfileRules() {
        ini_allow_inline_comments = inlineComments_;
        ini_allow_multiline = multiline_;
        ini_allow_bom = bom_;
        ini_allow_no_value = noValue_;
        ini_stop_on_first_error = stopOnError_;
        ini_use_stack = useStack_;
        ini_allow_realloc = realloc_;
        ini_max_line = maxLine_;
        ini_start_comment_prefixes = startComments_;
    }
    WindowsProfileRules(const WindowsProfileRules&) = delete;
    WindowsProfileRules& operator=(const WindowsProfileRules&) = delete;

private:
    inline static char commentStarts_[] = ";#";
    bool inlineComments_, multiline_, bom_, noValue_, stopOnError_, useStack_, realloc_;
    int maxLine_;
    char* startComments_;
};

int CollectEntry(void* user, const char* section, const char* name, const char* value) {
    static_cast<std::vector<IniEntry>*>(user)->push_back({section, name, value ? value : ""});
    return 1; // a malformed line is skipped, never fatal
}

} // namespace

std::vector<IniEntry> ReadIniEntries(std::string_view text) {
    std::vector<IniEntry> entries;
    const std::string terminated(text); // inih reads up to the first NUL
    const std::lock_guard lock(gParserLock);
    const WindowsProfileRules rules;
    ini_parse_string(terminated.c_str(), CollectEntry, &entries);
    return entries;
}

} // namespace qv
