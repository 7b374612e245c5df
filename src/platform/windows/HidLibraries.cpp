#include "platform/windows/HidLibraries.h"

#include "platform/windows/ProcAddress.h"

#include <mutex>

namespace qv::win {

namespace {

std::shared_ptr<const HidLibraries> LoadNew() {
    auto libraries = std::make_shared<HidLibraries>();
    HidLibraries& l = *libraries;
    // The system folder only: never a library of that name beside the program.
    l.Hid = LoadLibraryExW(L"hid.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    l.SetupApi = LoadLibraryExW(L"setupapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (l.Hid == nullptr || l.SetupApi == nullptr)
        return nullptr;
    const bool bound =
        BindProc(l.Hid, "HidD_GetHidGuid", l.HidD_GetHidGuid) &&
        BindProc(l.Hid, "HidD_GetAttributes", l.HidD_GetAttributes) &&
        BindProc(l.Hid, "HidD_GetPreparsedData", l.HidD_GetPreparsedData) &&
        BindProc(l.Hid, "HidD_FreePreparsedData", l.HidD_FreePreparsedData) &&
        BindProc(l.Hid, "HidD_SetFeature", l.HidD_SetFeature) &&
        BindProc(l.Hid, "HidD_GetFeature", l.HidD_GetFeature) &&
        BindProc(l.Hid, "HidP_GetCaps", l.HidP_GetCaps) &&
        BindProc(l.Hid, "HidP_MaxUsageListLength", l.HidP_MaxUsageListLength) &&
        BindProc(l.Hid, "HidP_GetUsages", l.HidP_GetUsages) &&
        BindProc(l.SetupApi, "SetupDiGetClassDevsW", l.SetupDiGetClassDevsW) &&
        BindProc(l.SetupApi, "SetupDiEnumDeviceInterfaces", l.SetupDiEnumDeviceInterfaces) &&
        BindProc(l.SetupApi, "SetupDiGetDeviceInterfaceDetailW", l.SetupDiGetDeviceInterfaceDetailW) &&
        BindProc(l.SetupApi, "SetupDiGetDeviceRegistryPropertyW", l.SetupDiGetDeviceRegistryPropertyW) &&
        BindProc(l.SetupApi, "SetupDiDestroyDeviceInfoList", l.SetupDiDestroyDeviceInfoList);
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
