// What the macro manager's rule tests share: a window stand-in with scripted
// dialog and "Create macro" answers, a recorder the test types into, and a
// notation for recordings ("A+ g3 A-": A pressed, a gap of 3 ms, A released;
// "k269-" a key by virtual-key code plus 256 for the extended flag).
#pragma once

#include "MacroNotation.h"
#include "TempDir.h"
#include "device/KeyTables.h"
#include "ui/MacroManagerRules.h"

#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qv::test {

inline TMacroKeyList Recording(const std::string& ANotation) {
    TMacroKeyList list;
    std::istringstream in(ANotation);
    for (std::string token; in >> token;) {
        if (token.front() == 'g') {
            list.push_back({0, 0, static_cast<std::uint16_t>(std::stoul(token.substr(1))), 0});
            continue;
        }
        const TMACROKEY key = ParseAction(token);
        list.push_back({1, key.nKeyState, key.VALUE1, key.VALUE2});
    }
    return list;
}

class FakeMacroHost final : public TMacroManagerHost {
public:
    int ShowDialog(const std::string& title, const std::string& text) override {
        Dialogs.push_back(title + "|" + text);
        if (Answers.empty())
            return 2;
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    TCreateMacroOutcome ShowCreateMacro(const std::filesystem::path& folder) override {
        CreateFolders.push_back(folder);
        if (Created.empty())
            return {};
        TCreateMacroOutcome outcome = Created.front();
        Created.pop_front();
        return outcome;
    }
    void CloseWindow(int result) override { Closed.push_back(result); }
    void MinimiseMainWindow() override { ++Minimised; }
    void FocusMacroList() override { ++Focused; }
    void Refresh() override { ++Refreshes; }

    std::deque<int> Answers; // dialog answers in order; Cancel when none is left
    std::deque<TCreateMacroOutcome> Created;
    std::vector<std::string> Dialogs;
    std::vector<std::filesystem::path> CreateFolders;
    std::vector<int> Closed;
    int Minimised = 0;
    int Focused = 0;
    int Refreshes = 0;
};

// Keeps what the test types and hands it over on Stop, as the keyboard hook does.
class FakeRecorder final : public TMacroRecorder {
public:
    void Start() override {
        ++Starts;
        Running = true;
        Typed.clear();
    }
    void Stop() override {
        ++Stops;
        Running = false;
        if (OnStopped)
            OnStopped(Typed);
    }
    // Records the entries; key entries are also reported at once, with the
    // gap before them.
    void Type(const std::string& ANotation) {
        std::uint32_t gap = 0;
        for (const TMACROKEYHOOK& entry : Recording(ANotation)) {
            Typed.push_back(entry);
            if (entry.nKeyType == 0) {
                gap = entry.nKeyValue;
                continue;
            }
            if (OnKey && Running)
                OnKey(entry.nKeyState, gap, KeyDescriptionOf(entry.nKeyValue, entry.nKeyValueExtended));
            gap = 0;
        }
    }

    TMacroKeyList Typed;
    bool Running = false;
    int Starts = 0;
    int Stops = 0;
};

// A manager opened on a library, with its macro folder in a fresh folder.
class ManagerFixture {
public:
    explicit ManagerFixture(const std::vector<TMACROKEYINFO>& AMacros, int AIndex = 0)
        : list(MakeLibrary(AMacros)),
          rules(std::make_unique<TMacroManagerRules>(host, recorder, list, AIndex,
                                                     folder / "Macros")) {}

    const TMacroManagerControls& C() const { return rules->Controls(); }
    TMACROKEYINFO Current() const { return *rules->Macros().CurrentMacroKeyInfo(); }
    std::string CurrentActions() const { return Notation(Current()); }
    // The rows as "kind text" items: "v A" press, "^ A" release, "d 10" delay.
    std::string Rows() const {
        std::string result;
        for (const TMacroActionRow& row : C().ActionRows) {
            static constexpr const char* kMarks[] = {"d", "v", "^", "mv", "m^"};
            result += (result.empty() ? "" : ",") + std::string(kMarks[static_cast<int>(row.Kind)]) +
                      (row.Kind == TMacroRowKind::Delay ? " " : "") + row.Text;
        }
        return result;
    }
    void Record(const std::string& ANotation) {
        rules->BtnMacroStartClick();
        recorder.Type(ANotation);
        rules->BtnMacroStopClick();
    }

    TempDir folder;
    TMACROKEYINFOLIST list;
    FakeMacroHost host;
    FakeRecorder recorder;
    std::unique_ptr<TMacroManagerRules> rules;
};

inline TMACROKEYINFO Recorded(std::u16string_view AName, const std::string& AActions,
                              std::uint16_t ALoop = 0) {
    TMACROKEYINFO macro = MakeMacro(AName, AActions);
    macro.nAutoAddDelay = 1;
    macro.nLoopCount = ALoop;
    return macro;
}

} // namespace qv::test
