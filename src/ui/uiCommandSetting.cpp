/*
 * Keeps the command table as a vector of named commands and runs their handlers in list order, all
 * with one shared buffer. Get and set differ only in the mode each handler receives.
 */
#include "ui/uiCommandSetting.h"

#include <algorithm>

namespace qv {

TuiCommand& TuiCommandSetting::Add(std::string AName) {
    // With no name given, names are tried from "Command1" upward, so with Command1 and Command3
    // present the new command becomes Command2. A given name is not checked, so duplicates can
    // exist and Find returns the first.
    if (AName.empty()) {
        for (int n = 1;; ++n) {
            std::string candidate = "Command" + std::to_string(n);
            if (!Find(candidate)) {
                AName = std::move(candidate);
                break;
            }
        }
    }
    FCommands.push_back({std::move(AName), {}, {}});
    // The reference lasts only until the next Add, because push_back may move the vector's
    // elements.
    return FCommands.back();
}

void TuiCommandSetting::Delete(int AIndex) {
    if (AIndex < 0 || static_cast<std::size_t>(AIndex) >= FCommands.size())
        return;
    FCommands.erase(FCommands.begin() + AIndex);
}

TuiCommand* TuiCommandSetting::Find(const std::string& AName) {
    const auto found = std::find_if(FCommands.begin(), FCommands.end(),
                                    [&](const TuiCommand& c) { return c.Name == AName; });
    return found == FCommands.end() ? nullptr : &*found;
}

bool TuiCommandSetting::GetData(void* ABuffer, std::uint32_t ASize) const {
    return Run(TuiGetSet::uiGet, ABuffer, ASize);
}

bool TuiCommandSetting::SetData(void* ABuffer, std::uint32_t ASize) const {
    return Run(TuiGetSet::uiSet, ABuffer, ASize);
}

bool TuiCommandSetting::Run(TuiGetSet AType, void* ABuffer, std::uint32_t ASize) const {
    // A handler may not change the list while it runs; iterate over a copy
    // of the handlers so that it could not invalidate the loop anyway.
    std::vector<TOnGetAndSetSetting> handlers;
    for (const TuiCommand& command : FCommands)
        if (command.OnExecute)
            handlers.push_back(command.OnExecute);
    for (const auto& handler : handlers)
        handler(AType, ABuffer, ASize);
    return true;
}

} // namespace qv
