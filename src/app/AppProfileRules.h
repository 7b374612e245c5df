// The per-application rules: which on-board profile to use while a given
// program's window is in front. They are kept as JSON in the user's
// configuration folder:
//
//   { "version": 1,
//     "rules": [ { "program": "firefox", "profile": 1 },
//                { "program": "supertuxkart", "profile": 2 } ] }
//
// "program" is compared, ignoring ASCII case, with the window's class, then
// with its instance name (X11's WM_CLASS); "profile" is 1 or 2. Keys the
// program does not know are kept when it writes the file back.
#pragma once

#include "platform/window/ActiveWindow.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

// Bounds on what is read; a file beyond them is refused, never cut.
inline constexpr std::size_t kAppProfileRulesFileLimit = 256 * 1024;
// Rules need three levels; the cap leaves room for keys of other programs
// while keeping the recursive copy and write of the document shallow.
inline constexpr std::size_t kAppProfileRulesDepthLimit = 64;
inline constexpr std::size_t kAppProfileRuleLimit = 1000;
inline constexpr std::size_t kAppProfileProgramNameLimit = 255; // bytes of UTF-8
inline constexpr int kAppProfileRulesVersion = 1;

struct TAppProfileRule {
    std::string Program;
    int Slot = 0; // 0 or 1; the file says profile 1 or 2
    bool operator==(const TAppProfileRule&) const = default;
};

enum class TRulesFault : std::uint8_t {
    Unreadable,       // Detail: the system's reason
    TooLarge,         // Where: the limit in bytes
    TooDeep,          // Where: the limit in levels of nesting
    NotJson,          // Where: the byte the reader stopped at
    DuplicateKey,     // Detail: the key
    Layout,           // not an object, or "rules" not a list, or "version" not a number
    NewerVersion,     // Where: the version the file has
    BadRule,          // Where: the rule's number, from 1
    DuplicateProgram, // Where: the rule's number, from 1
    TooManyRules,     // Where: the limit
    BadProgramName,   // a rule to add names no program, or one too long or not UTF-8
    NotWritten,       // Detail: the system's reason
};

struct TRulesError {
    TRulesError(TRulesFault AFault = TRulesFault::Unreadable, std::uint64_t AWhere = 0,
                std::string ADetail = {})
        : Fault(AFault), Where(AWhere), Detail(std::move(ADetail)) {}
    TRulesFault Fault;
    std::uint64_t Where;
    std::string Detail;
    bool operator==(const TRulesError&) const = default;
};

struct TRulesRead;

class TAppProfileRules {
public:
    TAppProfileRules(); // no rules, as for a file that does not exist
    ~TAppProfileRules();
    TAppProfileRules(const TAppProfileRules& AOther);
    TAppProfileRules& operator=(const TAppProfileRules& AOther);
    TAppProfileRules(TAppProfileRules&&) noexcept;
    TAppProfileRules& operator=(TAppProfileRules&&) noexcept;

    // Reads a file's text; any fault leaves the rules empty and says why.
    // Blank text is a file with no rules.
    static TRulesRead Parse(std::string_view AText);

    const std::vector<TAppProfileRule>& Rules() const { return FRules; }

    // The slot for the program of `AWindow`: a rule for its class first,
    // then one for its instance name.
    std::optional<int> SlotFor(const TActiveWindow& AWindow) const;
    std::optional<int> SlotForProgram(std::string_view AProgram) const;

    // Makes `AProgram` use slot `ASlot` (0 or 1): the rule naming it changes,
    // or a new one is added at the end. The size cap is the writer's to
    // check, on the text it writes (TAppProfileRulesFile::SetRule).
    std::optional<TRulesError> Set(std::string_view AProgram, int ASlot);

    // The text to write: the file as read, with the changes made by Set.
    std::string Serialise() const;

private:
    std::unique_ptr<nlohmann::ordered_json> FDocument;
    std::vector<TAppProfileRule> FRules;
};

struct TRulesRead {
    TAppProfileRules Rules;
    std::optional<TRulesError> Error;
};

// Two program names are the same when they differ in ASCII case only.
bool SameProgramName(std::string_view ALeft, std::string_view ARight);

} // namespace qv
