#include "platform/linux/DlopenHookLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace qv {

DlopenHookModuleLoader::DlopenHookModuleLoader(std::filesystem::path AFolder)
    : FFolder(std::move(AFolder)) {}

DlopenHookModuleLoader::~DlopenHookModuleLoader() { Close(); }

bool DlopenHookModuleLoader::Open(const std::string& AFileName) {
    Close();
    // Only a folder found from the executable's own location is searched;
    // a relative one would depend on the working directory.
    if (!FFolder.is_absolute())
        return false;
    // A path with a slash keeps dlopen from searching LD_LIBRARY_PATH and the
    // system folders: only the library shipped beside the program is taken.
    const std::filesystem::path file = FFolder / AFileName;
    FHandle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    return FHandle != nullptr;
}

void* DlopenHookModuleLoader::Find(const char* AName) {
    return FHandle ? dlsym(FHandle, AName) : nullptr;
}

void DlopenHookModuleLoader::Close() {
    if (FHandle)
        dlclose(FHandle);
    FHandle = nullptr;
}

} // namespace qv
