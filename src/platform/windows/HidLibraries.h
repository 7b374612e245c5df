// HID.dll and SetupApi.dll, loaded at run time from the system folder: the
// few entry points the HID transport and the filter-driver component call.
// Each library stays loaded for as long as one user holds its shared object.
#pragma once

#include <windows.h>
#include <cfgmgr32.h>
#include <hidsdi.h>
#include <setupapi.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace qv::win {

// A library loaded at run time, freed when its owner goes.
struct FreeModule {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using UniqueModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, FreeModule>;

// SetupAPI: device lists, their interfaces and properties, the class
// installer, and the configuration manager's node status.
struct SetupApi {
    using GetClassDevsProc = HDEVINFO(WINAPI*)(const GUID*, PCWSTR, HWND, DWORD);
    using EnumInterfacesProc = BOOL(WINAPI*)(HDEVINFO, PSP_DEVINFO_DATA, const GUID*, DWORD,
                                             PSP_DEVICE_INTERFACE_DATA);
    using InterfaceDetailProc = BOOL(WINAPI*)(HDEVINFO, PSP_DEVICE_INTERFACE_DATA,
                                              PSP_DEVICE_INTERFACE_DETAIL_DATA_W, DWORD, PDWORD,
                                              PSP_DEVINFO_DATA);
    using EnumDeviceInfoProc = BOOL(WINAPI*)(HDEVINFO, DWORD, PSP_DEVINFO_DATA);
    using GetPropertyProc = BOOL(WINAPI*)(HDEVINFO, PSP_DEVINFO_DATA, DWORD, PDWORD, PBYTE, DWORD,
                                          PDWORD);
    using SetPropertyProc = BOOL(WINAPI*)(HDEVINFO, PSP_DEVINFO_DATA, DWORD, const BYTE*, DWORD);
    using SetClassInstallParamsProc = BOOL(WINAPI*)(HDEVINFO, PSP_DEVINFO_DATA,
                                                    PSP_CLASSINSTALL_HEADER, DWORD);
    using CallClassInstallerProc = BOOL(WINAPI*)(DI_FUNCTION, HDEVINFO, PSP_DEVINFO_DATA);
    using DestroyListProc = BOOL(WINAPI*)(HDEVINFO);
    using DevNodeStatusProc = CONFIGRET(WINAPI*)(PULONG, PULONG, DEVINST, ULONG);

    // The library with every entry point, or null.
    static std::shared_ptr<const SetupApi> Load();

    UniqueModule Module;
    // Only where SetupAPI forwards no configuration manager calls.
    UniqueModule ConfigManager;
    GetClassDevsProc SetupDiGetClassDevsW = nullptr;
    EnumInterfacesProc SetupDiEnumDeviceInterfaces = nullptr;
    InterfaceDetailProc SetupDiGetDeviceInterfaceDetailW = nullptr;
    EnumDeviceInfoProc SetupDiEnumDeviceInfo = nullptr;
    GetPropertyProc SetupDiGetDeviceRegistryPropertyW = nullptr;
    SetPropertyProc SetupDiSetDeviceRegistryPropertyW = nullptr;
    SetClassInstallParamsProc SetupDiSetClassInstallParamsW = nullptr;
    CallClassInstallerProc SetupDiCallClassInstaller = nullptr;
    DestroyListProc SetupDiDestroyDeviceInfoList = nullptr;
    DevNodeStatusProc CM_Get_DevNode_Status = nullptr;
};

// Property buffers hold this many bytes, as the driver package's tools use.
constexpr DWORD kPropertyBufferBytes = 32768;

// A device's property that is a list of strings (hardware IDs, filters), in
// `items`. Returns the system's error code: ERROR_INVALID_DATA where the
// device has no such value.
DWORD ReadMultiStringProperty(const SetupApi& api, HDEVINFO list, SP_DEVINFO_DATA node,
                              DWORD property, std::vector<std::string>& items);

struct HidLibraries {
    using GetHidGuidProc = void(__stdcall*)(LPGUID);
    using GetAttributesProc = BOOLEAN(__stdcall*)(HANDLE, PHIDD_ATTRIBUTES);
    using GetPreparsedDataProc = BOOLEAN(__stdcall*)(HANDLE, PHIDP_PREPARSED_DATA*);
    using FreePreparsedDataProc = BOOLEAN(__stdcall*)(PHIDP_PREPARSED_DATA);
    using FeatureProc = BOOLEAN(__stdcall*)(HANDLE, PVOID, ULONG);
    using GetCapsProc = NTSTATUS(__stdcall*)(PHIDP_PREPARSED_DATA, PHIDP_CAPS);
    using MaxUsageListLengthProc = ULONG(__stdcall*)(HIDP_REPORT_TYPE, USAGE, PHIDP_PREPARSED_DATA);
    using GetUsagesProc = NTSTATUS(__stdcall*)(HIDP_REPORT_TYPE, USAGE, USHORT, PUSAGE, PULONG,
                                               PHIDP_PREPARSED_DATA, PCHAR, ULONG);

    // Both libraries with every entry point, or null.
    static std::shared_ptr<const HidLibraries> Load();

    UniqueModule Hid;
    std::shared_ptr<const SetupApi> Setup;
    GetHidGuidProc HidD_GetHidGuid = nullptr;
    GetAttributesProc HidD_GetAttributes = nullptr;
    GetPreparsedDataProc HidD_GetPreparsedData = nullptr;
    FreePreparsedDataProc HidD_FreePreparsedData = nullptr;
    FeatureProc HidD_SetFeature = nullptr;
    FeatureProc HidD_GetFeature = nullptr;
    GetCapsProc HidP_GetCaps = nullptr;
    MaxUsageListLengthProc HidP_MaxUsageListLength = nullptr;
    GetUsagesProc HidP_GetUsages = nullptr;
};

} // namespace qv::win
