#include "platform/windows/WinHookLibrary.h"

#include "platform/windows/WideText.h"

#include <windows.h>

#include <utility>

namespace qv {

WinHookModuleLoader::WinHookModuleLoader(std::filesystem::path AFolder)
    : FFolder(std::move(AFolder)) {}

WinHookModuleLoader::~WinHookModuleLoader() { Close(); }

bool WinHookModuleLoader::Open(const std::string& AFileName) {
    Close();
    // A full path keeps the loader from searching the system's folders or
    // the current one: only the library shipped beside the program is taken.
    const std::filesystem::path file = std::filesystem::absolute(FFolder / win::Widen(AFileName));
    FModule = LoadLibraryW(file.c_str());
    return FModule != nullptr;
}

void* WinHookModuleLoader::Find(const char* AName) {
    if (FModule == nullptr)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(FModule), AName));
}

void WinHookModuleLoader::Close() {
    if (FModule != nullptr)
        FreeLibrary(static_cast<HMODULE>(FModule));
    FModule = nullptr;
}

void WinHookLibraryMessages::LibraryMissing(const std::string& AFileName) {
    const std::wstring text = win::Widen(AFileName + " can not be found!");
    MessageBoxW(nullptr, text.c_str(), L"Error", MB_OK | MB_ICONERROR);
}

} // namespace qv
