// The names of the languages the program ships, each in its own language, as
// ICU gave them when the program was built (tools/languagenames writes the
// table): asking ICU at start would cost the window more than a megabyte of
// ICU's locale data, only to fill the language box.
#pragma once

#include <span>
#include <string_view>

namespace qv {

struct ShippedLanguageName {
    std::string_view Id;   // four upper-case hexadecimal digits: "0409"
    std::string_view Name; // UTF-8; empty when ICU knew no such language
};

std::span<const ShippedLanguageName> ShippedLanguageNames();

} // namespace qv
