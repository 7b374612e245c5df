// quorvane-uilocal: compiles the translation sources into "ui.local".
#include "UiLocalCompiler.h"

#include "platform/files/AtomicFile.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>

// Returns 0 once the image is written, and 1 after printing one error line when reading the
// kept-text list, compiling or writing fails.
int main(int argc, char** argv) {
    CLI::App app{"Compiles the translation sources <shortid>.txt into the binary translation "
                 "file ui.local. Languages are stored in the order given; their positions are "
                 "the language indices that the program stores."};
    app.name("quorvane-uilocal");
    std::filesystem::path sources;
    std::filesystem::path output;
    std::vector<std::string> shortIds;
    std::filesystem::path keptList;
    app.add_option("--sources", sources, "Folder with 0409.txt and the other <shortid>.txt files")
        ->required();
    app.add_option("--output", output, "The ui.local file to write")->required();
    app.add_option("--require-complete", keptList,
                   "Fail when a language lacks a text of 0409.txt or leaves one empty, except "
                   "the texts listed in this file");
    // The order of these identifiers sets each language's stored index, so reordering the
    // arguments changes the indices the program stores.
    app.add_option("languages", shortIds, "Language short identifiers, e.g. 0409 0804 0404 0419")
        ->required();
    CLI11_PARSE(app, argc, argv);

    // Stays empty without --require-complete; a null pointer is then passed, so missing or empty
    // texts give warnings rather than errors.
    std::optional<qv::KeptTexts> kept;
    if (!keptList.empty()) {
        qv::KeptTextsParse parsed = qv::ReadKeptTexts(keptList);
        if (!parsed.Texts) {
            std::cerr << "quorvane-uilocal: error: " << parsed.Error << '\n';
            return 1;
        }
        kept = std::move(parsed.Texts);
    }
    const qv::UiLocalCompilation compiled =
        qv::CompileUiLocalFolder(sources, shortIds, kept ? &*kept : nullptr);
    // Warnings are printed even when compilation fails, and come before the error line.
    for (const auto& warning : compiled.Warnings)
        std::cerr << warning << '\n';
    if (!compiled.Image) {
        std::cerr << "quorvane-uilocal: error: " << compiled.Error << '\n';
        return 1;
    }
    using std::filesystem::perms;
    // The owner may read and write the output and everyone else may only read it; a nonzero
    // error_code means the write failed.
    const std::error_code written = qv::WriteFileAtomically(
        output, *compiled.Image,
        perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
    if (written) {
        std::cerr << "quorvane-uilocal: error: cannot write " << output.string() << ": "
                  << written.message() << '\n';
        return 1;
    }
    return 0;
}
