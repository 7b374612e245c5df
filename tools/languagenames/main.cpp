// Writes the C++ table of the shipped languages' names (ShippedLanguageNames.h)
// from ICU's answers: quorvane-languagenames OUTPUT ID...
#include "platform/linux/IcuLocale.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// A C++ string literal; every byte outside printable ASCII as an octal
// escape, which, unlike a hexadecimal one, cannot run on into the next byte.
std::string Literal(const std::string& text) {
    std::string literal = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            literal += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            literal += escape;
        }
    }
    return literal + "\"";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: quorvane-languagenames OUTPUT ID...\n";
        return 2;
    }
    const qv::IcuLocale icu;
    std::ostringstream table;
    table << "// Written by quorvane-languagenames from ICU's locale data.\n"
             "#include \"platform/linux/ShippedLanguageNames.h\"\n\n"
             "#include <array>\n\n"
             "namespace qv {\n\n"
             "std::span<const ShippedLanguageName> ShippedLanguageNames() {\n"
             "    static constexpr std::array<ShippedLanguageName, "
          << argc - 2 << "> kNames{{\n";
    for (int i = 2; i < argc; ++i) {
        const std::string id = argv[i];
        if (id.size() != 4 || id.find_first_not_of("0123456789ABCDEF") != std::string::npos) {
            std::cerr << "quorvane-languagenames: not a language identifier: " << id << "\n";
            return 2;
        }
        table << "        {" << Literal(id) << ", " << Literal(icu.NativeLanguageName(id)) << "},\n";
    }
    table << "    }};\n    return kNames;\n}\n\n} // namespace qv\n";
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << table.str();
    out.close();
    if (!out) {
        std::cerr << "quorvane-languagenames: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
