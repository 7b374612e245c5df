// Opens the keyboard hook library from the program's own folder with dlopen.
#pragma once

#include <filesystem>
#include <string>

#include "platform/hook/HookLibrary.h"

namespace qv {

class DlopenHookModuleLoader final : public HookModuleLoader {
public:
    // Libraries are looked for in AFolder only, never on the search path.
    explicit DlopenHookModuleLoader(std::filesystem::path AFolder);
    ~DlopenHookModuleLoader() override;
    DlopenHookModuleLoader(const DlopenHookModuleLoader&) = delete;
    DlopenHookModuleLoader& operator=(const DlopenHookModuleLoader&) = delete;

    bool Open(const std::string& AFileName) override;
    void* Find(const char* AName) override;
    void Close() override;

private:
    std::filesystem::path FFolder;
    void* FHandle = nullptr;
};

} // namespace qv
