/*
 * Reads, queries and edits the per-application rules while keeping the parsed JSON document next
 * to a flat list of the rules it holds. Parse refuses text that is too large, too deep, not JSON,
 * has a key twice, has the wrong layout or a newer version, and otherwise fills both. Set edits
 * the list and the document's "rules" array in step, so list entry i is always array entry i.
 * Serialise writes the whole document back, unknown keys included. Lookups read only the list,
 * comparing names with SameProgramName.
 */
#include "app/AppProfileRules.h"

#include <nlohmann/json.hpp>

#include <set>

namespace qv {

using nlohmann::ordered_json;

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Blank(std::string_view AText) {
    return AText.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The value of an integer number, when it is one that fits.
std::optional<std::int64_t> IntegerOf(const ordered_json& AValue) {
    // An unsigned number above INT64_MAX has no int64 value, so it counts as no integer rather
    // than wrapping to a negative one; a float such as 1.0 is not an integer either.
    if (AValue.is_number_unsigned()) {
        const auto value = AValue.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(INT64_MAX))
            return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    if (AValue.is_number_integer())
        return AValue.get<std::int64_t>();
    return std::nullopt;
}

bool ValidProgramName(std::string_view AProgram) {
    if (AProgram.empty() || AProgram.size() > kAppProfileProgramNameLimit)
        return false;
    try {
        // Strict dumping refuses a string that is not UTF-8.
        (void)ordered_json(std::string(AProgram)).dump();
        return true;
    } catch (const ordered_json::exception&) {
        return false;
    }
}

// One rule of the list, or nothing when it is not a valid one.
std::optional<TAppProfileRule> RuleOf(const ordered_json& AValue) {
    if (!AValue.is_object())
        return std::nullopt;
    const auto program = AValue.find("program");
    const auto profile = AValue.find("profile");
    if (program == AValue.end() || profile == AValue.end() || !program->is_string())
        return std::nullopt;
    const auto& name = program->get_ref<const std::string&>();
    const auto number = IntegerOf(*profile);
    // The file's profile 1 or 2 becomes slot 0 or 1, so {"program": "firefox", "profile": 2} gives
    // slot 1; any other number refuses the rule.
    if (!ValidProgramName(name) || !number || (*number != 1 && *number != 2))
        return std::nullopt;
    return TAppProfileRule{name, static_cast<int>(*number - 1)};
}

TRulesRead Refused(TRulesFault AFault, std::uint64_t AWhere = 0, std::string ADetail = {}) {
    return TRulesRead{TAppProfileRules(), TRulesError{AFault, AWhere, std::move(ADetail)}};
}

ordered_json EmptyDocument() {
    return ordered_json{{"version", kAppProfileRulesVersion}, {"rules", ordered_json::array()}};
}

} // namespace

bool SameProgramName(std::string_view ALeft, std::string_view ARight) {
    if (ALeft.size() != ARight.size())
        return false;
    for (std::size_t i = 0; i < ALeft.size(); ++i)
        if (LowerAscii(ALeft[i]) != LowerAscii(ARight[i]))
            return false;
    return true;
}

// The default holds the current version and an empty "rules" array, which is what Serialise writes
// for a missing file.
TAppProfileRules::TAppProfileRules() : FDocument(std::make_unique<ordered_json>(EmptyDocument())) {}
TAppProfileRules::~TAppProfileRules() = default;
// Each object owns its own document, so the copy gets a document of its own rather than a shared
// pointer.
TAppProfileRules::TAppProfileRules(const TAppProfileRules& AOther)
    : FDocument(std::make_unique<ordered_json>(*AOther.FDocument)), FRules(AOther.FRules) {}
TAppProfileRules& TAppProfileRules::operator=(const TAppProfileRules& AOther) {
    if (this != &AOther) {
        *FDocument = *AOther.FDocument;
        FRules = AOther.FRules;
    }
    return *this;
}
TAppProfileRules::TAppProfileRules(TAppProfileRules&&) noexcept = default;
TAppProfileRules& TAppProfileRules::operator=(TAppProfileRules&&) noexcept = default;

TRulesRead TAppProfileRules::Parse(std::string_view AText) {
    if (AText.size() > kAppProfileRulesFileLimit)
        return Refused(TRulesFault::TooLarge, kAppProfileRulesFileLimit);
    // A blank file gives the default result: no rules and no error.
    if (Blank(AText))
        return {};

    // A key given twice would lose one of its values when the file is
    // written back, so such a file is refused rather than read.
    std::vector<std::set<std::string>> keys;
    std::optional<std::string> duplicate;
    // A value nested deeper than the cap is dropped unbuilt (the parser
    // itself does not recurse) and the file refused.
    bool tooDeep = false;
    // Returning false from the callback makes the parser discard that value; tooDeep records that
    // this happened, because discarding alone raises no error.
    const ordered_json::parser_callback_t watch = [&](int ADepth, ordered_json::parse_event_t AEvent,
                                                      ordered_json& AParsed) {
        const bool opens = AEvent == ordered_json::parse_event_t::object_start ||
                           AEvent == ordered_json::parse_event_t::array_start;
        if (opens && static_cast<std::size_t>(ADepth) >= kAppProfileRulesDepthLimit) {
            tooDeep = true;
            return false;
        }
        if (AEvent == ordered_json::parse_event_t::object_start) {
            // Each open object gets its own key set, so the same key in two sibling rules is
            // allowed while a repeat within one object is caught.
            keys.emplace_back();
        } else if (AEvent == ordered_json::parse_event_t::object_end) {
            if (!keys.empty())
                keys.pop_back();
        } else if (AEvent == ordered_json::parse_event_t::key && !keys.empty() &&
                   AParsed.is_string()) {
            const auto& key = AParsed.get_ref<const std::string&>();
            if (!keys.back().insert(key).second && !duplicate)
                duplicate = key;
        }
        return true;
    };
    ordered_json document;
    try {
        // Exceptions are on and comments are not allowed, so a file with comments is refused as
        // NotJson.
        document = ordered_json::parse(AText, watch, true, false);
    } catch (const ordered_json::parse_error& error) {
        // The parse error's byte is the position where reading stopped, reported as Where.
        return Refused(TRulesFault::NotJson, error.byte);
    } catch (const ordered_json::exception&) {
        return Refused(TRulesFault::NotJson);
    }
    if (tooDeep)
        return Refused(TRulesFault::TooDeep, kAppProfileRulesDepthLimit);
    if (duplicate)
        return Refused(TRulesFault::DuplicateKey, 0, *duplicate);
    if (!document.is_object())
        return Refused(TRulesFault::Layout);

    // A missing "version" is accepted as the current one. A version newer than this code knows is
    // refused, so that this code never writes back a layout it does not know.
    if (const auto version = document.find("version"); version != document.end()) {
        const auto number = IntegerOf(*version);
        if (!number || *number < 1)
            return Refused(TRulesFault::Layout);
        if (*number > kAppProfileRulesVersion)
            return Refused(TRulesFault::NewerVersion, static_cast<std::uint64_t>(*number));
    }
    TRulesRead read;
    const auto list = document.find("rules");
    if (list != document.end()) {
        if (!list->is_array())
            return Refused(TRulesFault::Layout);
        if (list->size() > kAppProfileRuleLimit)
            return Refused(TRulesFault::TooManyRules, kAppProfileRuleLimit);
        for (std::size_t i = 0; i < list->size(); ++i) {
            auto rule = RuleOf((*list)[i]);
            // Any invalid rule refuses the whole file, which keeps every array entry matched by
            // one list entry; the rule number counts from 1.
            if (!rule)
                return Refused(TRulesFault::BadRule, i + 1);
            // Names repeated in a different ASCII case count as duplicates, so "Firefox" after
            // "firefox" refuses the file at rule 2.
            if (read.Rules.SlotForProgram(rule->Program))
                return Refused(TRulesFault::DuplicateProgram, i + 1);
            read.Rules.FRules.push_back(std::move(*rule));
        }
    }
    *read.Rules.FDocument = std::move(document);
    return read;
}

std::optional<int> TAppProfileRules::SlotForProgram(std::string_view AProgram) const {
    for (const TAppProfileRule& rule : FRules)
        if (SameProgramName(rule.Program, AProgram))
            return rule.Slot;
    return std::nullopt;
}

// A class with no rule falls through to the instance name, and a window whose names are both empty
// gets no slot.
std::optional<int> TAppProfileRules::SlotFor(const TActiveWindow& AWindow) const {
    if (!AWindow.Class.empty())
        if (const auto slot = SlotForProgram(AWindow.Class))
            return slot;
    if (!AWindow.Instance.empty())
        return SlotForProgram(AWindow.Instance);
    return std::nullopt;
}

std::optional<TRulesError> TAppProfileRules::Set(std::string_view AProgram, int ASlot) {
    // A slot outside 0 and 1 is also reported as BadProgramName.
    if (!ValidProgramName(AProgram) || (ASlot != 0 && ASlot != 1))
        return TRulesError{TRulesFault::BadProgramName};
    // operator[] creates "rules" when the file had no such key, and the first push_back turns it
    // into an array.
    auto& list = (*FDocument)["rules"];
    for (std::size_t i = 0; i < FRules.size(); ++i) {
        if (SameProgramName(FRules[i].Program, AProgram)) {
            FRules[i].Slot = ASlot;
            // The document stores the file's numbering, slot plus one.
            list[i]["profile"] = ASlot + 1;
            return std::nullopt;
        }
    }
    // The rule limit is checked only when a rule is added; changing an existing rule is always
    // allowed.
    if (FRules.size() >= kAppProfileRuleLimit)
        return TRulesError{TRulesFault::TooManyRules, kAppProfileRuleLimit};
    FRules.push_back({std::string(AProgram), ASlot});
    list.push_back(ordered_json{{"program", std::string(AProgram)}, {"profile", ASlot + 1}});
    return std::nullopt;
}

// replace substitutes invalid UTF-8 instead of throwing, so writing cannot fail; the text ends
// with a newline.
std::string TAppProfileRules::Serialise() const {
    // Compact: indenting would cost the depth of each value on every line.
    return FDocument->dump(-1, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

} // namespace qv
