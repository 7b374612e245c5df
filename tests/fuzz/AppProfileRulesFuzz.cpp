// The per-application rules file as the monitor reads it, then a rule added
// and the file written back: whatever was read must come back the same, with
// the new rule, when the written file is read again; a refused rule leaves
// the file as it was.
#include "FuzzSupport.h"

#include "app/AppProfileRulesFile.h"
#include "platform/files/RegularFile.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    const auto path = fuzz::ScratchFolder() / "app-profiles.json";
    fuzz::WriteBytes(path, {data, size});
    const TRulesRead read = ReadAppProfileRules(path);
    if (read.Error)
        return 0;

    const TActiveWindow window{1, "instance", "Class", 0};
    (void)read.Rules.SlotFor(window);
    std::vector<TAppProfileRule> expected = read.Rules.Rules();
    TAppProfileRulesFile file(path);
    if (file.SetRule("Fuzzed-Program", 1)) {
        const FileReadResult kept = ReadRegularFile(path, size);
        if (!kept.Ok() || !std::ranges::equal(kept.Bytes(), std::span(data, size)))
            std::abort();
    } else {
        bool changed = false;
        for (TAppProfileRule& rule : expected)
            if (SameProgramName(rule.Program, "Fuzzed-Program"))
                changed = true, rule.Slot = 1;
        if (!changed)
            expected.push_back({"Fuzzed-Program", 1});
    }
    const TRulesRead again = ReadAppProfileRules(path);
    if (again.Error || again.Rules.Rules() != expected)
        std::abort();
    return 0;
}
