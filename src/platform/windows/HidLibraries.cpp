/*
 * Loads hid.dll and setupapi.dll from the system folder and binds their entry points into shared
 * HidLibraries and SetupApi objects. Each Load goes through LoadShared, which hands a caller the
 * object still alive or else loads a fresh one, so one load serves every holder at once and goes
 * away with the last shared pointer. A load counts only when every entry point binds; otherwise
 * the caller gets null and the modules already loaded are freed with the dropped object.
 * HidLibraries holds its own SetupApi pointer, so SetupAPI stays loaded while the HID side is in
 * use.
 */
#include "platform/windows/HidLibraries.h"

#include "platform/windows/ProcAddress.h"
#include "platform/windows/WideText.h"

#include <cwchar>
#include <mutex>

namespace qv::win {

namespace {

// The system folder only: never a library of that name beside the program.
UniqueModule LoadSystemLibrary(const wchar_t* name) {
    // LOAD_LIBRARY_SEARCH_SYSTEM32 limits the search to the system folder; a failed load gives an
    // empty UniqueModule.
    return UniqueModule(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
}

// One load shared by every user at a time; freed when the last one goes.
template <typename Library>
std::shared_ptr<const Library> LoadShared(std::shared_ptr<const Library> (*loadNew)()) {
    // These statics belong to the template instance, so SetupApi and HidLibraries each get their
    // own lock and weak pointer.
    static std::mutex lock;
    static std::weak_ptr<const Library> current;
    const std::lock_guard guard(lock);
    // The weak pointer keeps nothing loaded: once every holder has let go, lock() yields null and
    // a fresh load follows. A failed load stores null, so the next call tries again.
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
    if (BindProc(s.Module.get(), "CM_Get_DevNode_Status", s.CM_Get_DevNode_Status))
        return true;
    // Kept in ConfigManager so cfgmgr32.dll stays loaded for as long as the bound pointer may be
    // called.
    s.ConfigManager = LoadSystemLibrary(L"cfgmgr32.dll");
    return s.ConfigManager &&
           BindProc(s.ConfigManager.get(), "CM_Get_DevNode_Status", s.CM_Get_DevNode_Status);
}

std::shared_ptr<const SetupApi> LoadNewSetupApi() {
    auto api = std::make_shared<SetupApi>();
    SetupApi& s = *api;
    s.Module = LoadSystemLibrary(L"setupapi.dll");
    if (!s.Module)
        return nullptr;
    const HMODULE m = s.Module.get();
    const bool bound =
        BindProc(m, "SetupDiGetClassDevsW", s.SetupDiGetClassDevsW) &&
        BindProc(m, "SetupDiEnumDeviceInterfaces", s.SetupDiEnumDeviceInterfaces) &&
        BindProc(m, "SetupDiGetDeviceInterfaceDetailW", s.SetupDiGetDeviceInterfaceDetailW) &&
        BindProc(m, "SetupDiEnumDeviceInfo", s.SetupDiEnumDeviceInfo) &&
        BindProc(m, "SetupDiGetDeviceRegistryPropertyW", s.SetupDiGetDeviceRegistryPropertyW) &&
        BindProc(m, "SetupDiSetDeviceRegistryPropertyW", s.SetupDiSetDeviceRegistryPropertyW) &&
        BindProc(m, "SetupDiSetClassInstallParamsW", s.SetupDiSetClassInstallParamsW) &&
        BindProc(m, "SetupDiCallClassInstaller", s.SetupDiCallClassInstaller) &&
        BindProc(m, "SetupDiDestroyDeviceInfoList", s.SetupDiDestroyDeviceInfoList) &&
        BindDevNodeStatus(s);
    // When any entry point is missing the object is dropped, which frees every module it loaded.
    return bound ? api : nullptr;
}

std::shared_ptr<const HidLibraries> LoadNewHidLibraries() {
    auto libraries = std::make_shared<HidLibraries>();
    HidLibraries& l = *libraries;
    l.Hid = LoadSystemLibrary(L"hid.dll");
    l.Setup = SetupApi::Load();
    // Either library failing is enough for null; the one that did load goes with the dropped
    // object.
    if (!l.Hid || !l.Setup)
        return nullptr;
    const HMODULE h = l.Hid.get();
    const bool bound =
        BindProc(h, "HidD_GetHidGuid", l.HidD_GetHidGuid) &&
        BindProc(h, "HidD_GetAttributes", l.HidD_GetAttributes) &&
        BindProc(h, "HidD_GetPreparsedData", l.HidD_GetPreparsedData) &&
        BindProc(h, "HidD_FreePreparsedData", l.HidD_FreePreparsedData) &&
        BindProc(h, "HidD_SetFeature", l.HidD_SetFeature) &&
        BindProc(h, "HidD_GetFeature", l.HidD_GetFeature) &&
        BindProc(h, "HidP_GetCaps", l.HidP_GetCaps) &&
        BindProc(h, "HidP_MaxUsageListLength", l.HidP_MaxUsageListLength) &&
        BindProc(h, "HidP_GetUsages", l.HidP_GetUsages);
    return bound ? libraries : nullptr;
}

} // namespace

std::shared_ptr<const SetupApi> SetupApi::Load() {
    return LoadShared(&LoadNewSetupApi);
}

DWORD ReadMultiStringProperty(const SetupApi& api, HDEVINFO list, SP_DEVINFO_DATA node,
                              DWORD property, std::vector<std::string>& items) {
    items.clear();
    // NULs beyond what the system may write, so the walk below stops inside.
    std::vector<wchar_t> text(kPropertyBufferBytes / sizeof(wchar_t) + 2, L'\0');
    // The node is a copy, and its address goes to the system call, so the caller's SP_DEVINFO_DATA
    // is never changed.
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

std::shared_ptr<const HidLibraries> HidLibraries::Load() {
    return LoadShared(&LoadNewHidLibraries);
}

} // namespace qv::win
