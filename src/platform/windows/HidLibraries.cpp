#include "platform/windows/HidLibraries.h"

#include "platform/windows/ProcAddress.h"
#include "platform/windows/WideText.h"

#include <cwchar>
#include <mutex>

namespace qv::win {

namespace {

// The system folder only: never a library of that name beside the program.
HMODULE LoadSystemLibrary(const wchar_t* name) {
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// One load shared by every user at a time; freed when the last one goes.
template <typename Library>
std::shared_ptr<const Library> LoadShared(std::shared_ptr<const Library> (*loadNew)()) {
    static std::mutex lock;
    static std::weak_ptr<const Library> current;
    const std::lock_guard guard(lock);
    std::shared_ptr<const Library> library = current.lock();
    if (!library) {
        library = loadNew();
        current = library;
    }
    return library;
}

// SetupAPI carries the configuration manager's calls too; where it forwards
// none, they are in CfgMgr32.dll.
bool BindDevNodeStatus(SetupApi& s) {
    if (BindProc(s.Module, "CM_Get_DevNode_Status", s.CM_Get_DevNode_Status))
        return true;
    s.ConfigManager = LoadSystemLibrary(L"cfgmgr32.dll");
    return s.ConfigManager != nullptr &&
           BindProc(s.ConfigManager, "CM_Get_DevNode_Status", s.CM_Get_DevNode_Status);
}

std::shared_ptr<const SetupApi> LoadNewSetupApi() {
    auto api = std::make_shared<SetupApi>();
    SetupApi& s = *api;
    s.Module = LoadSystemLibrary(L"setupapi.dll");
    if (s.Module == nullptr)
        return nullptr;
    const bool bound =
        BindProc(s.Module, "SetupDiGetClassDevsW", s.SetupDiGetClassDevsW) &&
        BindProc(s.Module, "SetupDiEnumDeviceInterfaces", s.SetupDiEnumDeviceInterfaces) &&
        BindProc(s.Module, "SetupDiGetDeviceInterfaceDetailW",
                 s.SetupDiGetDeviceInterfaceDetailW) &&
        BindProc(s.Module, "SetupDiEnumDeviceInfo", s.SetupDiEnumDeviceInfo) &&
        BindProc(s.Module, "SetupDiGetDeviceRegistryPropertyW",
                 s.SetupDiGetDeviceRegistryPropertyW) &&
        BindProc(s.Module, "SetupDiSetDeviceRegistryPropertyW",
                 s.SetupDiSetDeviceRegistryPropertyW) &&
        BindProc(s.Module, "SetupDiSetClassInstallParamsW", s.SetupDiSetClassInstallParamsW) &&
        BindProc(s.Module, "SetupDiCallClassInstaller", s.SetupDiCallClassInstaller) &&
        BindProc(s.Module, "SetupDiDestroyDeviceInfoList", s.SetupDiDestroyDeviceInfoList) &&
        BindDevNodeStatus(s);
    return bound ? api : nullptr;
}

std::shared_ptr<const HidLibraries> LoadNewHidLibraries() {
    auto libraries = std::make_shared<HidLibraries>();
    HidLibraries& l = *libraries;
    l.Hid = LoadSystemLibrary(L"hid.dll");
    l.Setup = SetupApi::Load();
    if (l.Hid == nullptr || !l.Setup)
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
        BindProc(l.Hid, "HidP_GetUsages", l.HidP_GetUsages);
    return bound ? libraries : nullptr;
}

} // namespace

SetupApi::~SetupApi() {
    for (HMODULE module : {Module, ConfigManager})
        if (module != nullptr)
            FreeLibrary(module);
}

std::shared_ptr<const SetupApi> SetupApi::Load() {
    return LoadShared(&LoadNewSetupApi);
}

DWORD ReadMultiStringProperty(const SetupApi& api, HDEVINFO list, SP_DEVINFO_DATA node,
                              DWORD property, std::vector<std::string>& items) {
    items.clear();
    // NULs beyond what the system may write, so the walk below stops inside.
    std::vector<wchar_t> text(kPropertyBufferBytes / sizeof(wchar_t) + 2, L'\0');
    if (!api.SetupDiGetDeviceRegistryPropertyW(list, &node, property, nullptr,
                                               reinterpret_cast<PBYTE>(text.data()),
                                               kPropertyBufferBytes, nullptr))
        return GetLastError();
    // A list of strings, each ended by a NUL, the list by another.
    for (std::size_t at = 0; at < text.size() && text[at] != L'\0';) {
        const std::size_t length = std::wcslen(text.data() + at);
        items.push_back(Narrow(std::wstring_view(text.data() + at, length)));
        at += length + 1;
    }
    return ERROR_SUCCESS;
}

HidLibraries::~HidLibraries() {
    if (Hid != nullptr)
        FreeLibrary(Hid);
}

std::shared_ptr<const HidLibraries> HidLibraries::Load() {
    return LoadShared(&LoadNewHidLibraries);
}

} // namespace qv::win
