// The per-application rules file as the monitor reads it, then a rule added
// and the file written back: whatever was read must come back the same, with
// the new rule, when the written text is read again.
#include "FuzzSupport.h"

#include "app/AppProfileRulesFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    const auto path = fuzz::ScratchFolder() / "app-profiles.json";
    fuzz::WriteBytes(path, {data, size});
    TRulesRead read = ReadAppProfileRules(path);
    if (read.Error)
        return 0;

    const TActiveWindow window{1, "instance", "Class", 0};
    (void)read.Rules.SlotFor(window);
    std::vector<TAppProfileRule> expected = read.Rules.Rules();
    if (!read.Rules.Set("Fuzzed-Program", 1)) {
        if (auto slot = read.Rules.SlotForProgram("Fuzzed-Program"); slot == 1) {
            bool changed = false;
            for (TAppProfileRule& rule : expected)
                if (SameProgramName(rule.Program, "Fuzzed-Program"))
                    changed = true, rule.Slot = 1;
            if (!changed)
                expected.push_back({"Fuzzed-Program", 1});
        }
    }
    const TRulesRead again = TAppProfileRules::Parse(read.Rules.Serialise());
    if (again.Error || again.Rules.Rules() != expected)
        std::abort();
    return 0;
}
