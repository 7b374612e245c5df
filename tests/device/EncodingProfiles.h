// Profiles for the encoding tests: an all-zero profile on the heap (a profile
// is over 100 KiB), and small builders for macro buttons and library macros.
#pragma once

#include "device/ProfileEncoding.h"
#include "profiles/FunctionTable.h"
#include "profiles/ProfileFactory.h"
#include "profiles/pubunit_larkspur.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace qv::test {

inline std::unique_ptr<TMouseProfileInfo> ZeroProfile() {
    auto profile = std::make_unique<TMouseProfileInfo>();
    std::memset(profile.get(), 0, sizeof(TMouseProfileInfo));
    return profile;
}

inline std::unique_ptr<TMouseProfileInfo> FactoryProfile() {
    auto profile = ZeroProfile();
    ApplyFactoryProfile(*profile, 45000.5);
    return profile;
}

// A macro of `count` mouse-button actions (press, release, ...) of button 1.
inline TMACROKEYINFO MouseMacro(std::uint16_t macroIndex, int count, std::uint16_t loops = 0) {
    auto macro = ZeroRecord<TMACROKEYINFO>();
    for (int j = 0; j < count && j < kMacroActionCapacity; ++j)
        macro.MacroList[j] = {1, static_cast<std::uint16_t>(j % 2 == 0 ? 1 : 0), 1, 1};
    macro.MacroListCount = count;
    macro.nLoopCount = loops;
    macro.nMacroIndex = macroIndex;
    return macro;
}

// Button `button` (profile order) plays `macro`, as the window assigns it.
inline void AssignMacro(TMouseProfileInfo& profile, int button, const TMACROKEYINFO& macro) {
    TBUTTONFUNCINFO& entry = profile.ConfigInfo.ButtonFuncInfo[button];
    entry.FunctionIndex = kFunctionIndexMacro;
    entry.FunctionType = kFunctionTypeMacro;
    entry.FunctionCode = kFunctionCodeMacro;
    entry.MacroKeyInfo = macro;
}

inline void AddLibraryMacro(TMouseProfileInfo& profile, const TMACROKEYINFO& macro) {
    TMACROKEYINFOLIST& library = profile.MacroKeyInfoList;
    library.MacroInfos[library.nMacroInfoCount++] = macro;
}

inline std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int v : values)
        bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

// The four bytes of device entry i of a button block.
inline std::vector<std::uint8_t> Entry(const TButtonBlock& block, int i) {
    const auto at = block.begin() + 1 + i * 4;
    return {at, at + 4};
}

template <class Block> std::vector<std::uint8_t> Head(const Block& block, std::size_t n) {
    return {block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n)};
}

} // namespace qv::test
