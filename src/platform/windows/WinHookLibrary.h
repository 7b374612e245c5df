// Opens the keyboard hook library from the program's own folder with
// LoadLibraryW, and tells the user in a message box when it is missing.
#pragma once

#include "platform/hook/HookLibrary.h"

#include <filesystem>

namespace qv {

class WinHookModuleLoader final : public HookModuleLoader {
public:
    // Libraries are looked for in AFolder only, never on the search path.
    explicit WinHookModuleLoader(std::filesystem::path AFolder);
    ~WinHookModuleLoader() override;
    WinHookModuleLoader(const WinHookModuleLoader&) = delete;
    WinHookModuleLoader& operator=(const WinHookModuleLoader&) = delete;

    bool Open(const std::string& AFileName) override;
    void* Find(const char* AName) override;
    void Close() override;

private:
    std::filesystem::path FFolder;
    void* FModule = nullptr;
};

class WinHookLibraryMessages final : public HookLibraryMessages {
public:
    void LibraryMissing(const std::string& AFileName) override;
};

} // namespace qv
