#include "platform/windows/HidLibraries.h"

#include <mutex>

namespace qv::win {

namespace {

template <typename Proc> bool Bind(HMODULE module, const char* name, Proc& proc) {
    proc = reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return proc != nullptr;
}

std::shared_ptr<const HidLibraries> LoadNew() {
    auto libraries = std::make_shared<HidLibraries>();
    HidLibraries& l = *libraries;
    // The system folder only: never a library of that name beside the program.
    l.Hid = LoadLibraryExW(L"hid.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    l.SetupApi = LoadLibraryExW(L"setupapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (l.Hid == nullptr || l.SetupApi == nullptr)
        return nullptr;
    const bool bound =
        Bind(l.Hid, "HidD_GetHidGuid", l.HidD_GetHidGuid) &&
        Bind(l.Hid, "HidD_GetAttributes", l.HidD_GetAttributes) &&
        Bind(l.Hid, "HidD_GetPreparsedData", l.HidD_GetPreparsedData) &&
        Bind(l.Hid, "HidD_FreePreparsedData", l.HidD_FreePreparsedData) &&
        Bind(l.Hid, "HidD_SetFeature", l.HidD_SetFeature) &&
        Bind(l.Hid, "HidD_GetFeature", l.HidD_GetFeature) &&
        Bind(l.Hid, "HidP_GetCaps", l.HidP_GetCaps) &&
        Bind(l.Hid, "HidP_MaxUsageListLength", l.HidP_MaxUsageListLength) &&
        Bind(l.Hid, "HidP_GetUsages", l.HidP_GetUsages) &&
        Bind(l.SetupApi, "SetupDiGetClassDevsW", l.SetupDiGetClassDevsW) &&
        Bind(l.SetupApi, "SetupDiEnumDeviceInterfaces", l.SetupDiEnumDeviceInterfaces) &&
        Bind(l.SetupApi, "SetupDiGetDeviceInterfaceDetailW", l.SetupDiGetDeviceInterfaceDetailW) &&
        Bind(l.SetupApi, "SetupDiGetDeviceRegistryPropertyW", l.SetupDiGetDeviceRegistryPropertyW) &&
        Bind(l.SetupApi, "SetupDiDestroyDeviceInfoList", l.SetupDiDestroyDeviceInfoList);
    return bound ? libraries : nullptr;
}

} // namespace

HidLibraries::~HidLibraries() {
    if (Hid != nullptr)
        FreeLibrary(Hid);
    if (SetupApi != nullptr)
        FreeLibrary(SetupApi);
}

std::shared_ptr<const HidLibraries> HidLibraries::Load() {
    // One load shared by every user at a time; freed when the last one goes.
    static std::mutex lock;
    static std::weak_ptr<const HidLibraries> current;
    const std::lock_guard guard(lock);
    std::shared_ptr<const HidLibraries> libraries = current.lock();
    if (!libraries) {
        libraries = LoadNew();
        current = libraries;
    }
    return libraries;
}

} // namespace qv::win
