// HID.dll and SetupApi.dll, loaded at run time from the system folder: the
// few entry points the HID transport calls. They stay loaded for as long as
// one user holds the shared object.
#pragma once

#include <windows.h>
#include <hidsdi.h>
#include <setupapi.h>

#include <memory>

namespace qv::win {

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
    using GetClassDevsProc = HDEVINFO(WINAPI*)(const GUID*, PCWSTR, HWND, DWORD);
    using EnumInterfacesProc = BOOL(WINAPI*)(HDEVINFO, PSP_DEVINFO_DATA, const GUID*, DWORD,
                                             PSP_DEVICE_INTERFACE_DATA);
    using InterfaceDetailProc = BOOL(WINAPI*)(HDEVINFO, PSP_DEVICE_INTERFACE_DATA,
                                              PSP_DEVICE_INTERFACE_DETAIL_DATA_W, DWORD, PDWORD,
                                              PSP_DEVINFO_DATA);
    using RegistryPropertyProc = BOOL(WINAPI*)(HDEVINFO, PSP_DEVINFO_DATA, DWORD, PDWORD, PBYTE,
                                               DWORD, PDWORD);
    using DestroyListProc = BOOL(WINAPI*)(HDEVINFO);

    HidLibraries() = default;
    ~HidLibraries();
    HidLibraries(const HidLibraries&) = delete;
    HidLibraries& operator=(const HidLibraries&) = delete;

    // Both libraries with every entry point, or null.
    static std::shared_ptr<const HidLibraries> Load();

    HMODULE Hid = nullptr;
    HMODULE SetupApi = nullptr;
    GetHidGuidProc HidD_GetHidGuid = nullptr;
    GetAttributesProc HidD_GetAttributes = nullptr;
    GetPreparsedDataProc HidD_GetPreparsedData = nullptr;
    FreePreparsedDataProc HidD_FreePreparsedData = nullptr;
    FeatureProc HidD_SetFeature = nullptr;
    FeatureProc HidD_GetFeature = nullptr;
    GetCapsProc HidP_GetCaps = nullptr;
    MaxUsageListLengthProc HidP_MaxUsageListLength = nullptr;
    GetUsagesProc HidP_GetUsages = nullptr;
    GetClassDevsProc SetupDiGetClassDevsW = nullptr;
    EnumInterfacesProc SetupDiEnumDeviceInterfaces = nullptr;
    InterfaceDetailProc SetupDiGetDeviceInterfaceDetailW = nullptr;
    RegistryPropertyProc SetupDiGetDeviceRegistryPropertyW = nullptr;
    DestroyListProc SetupDiDestroyDeviceInfoList = nullptr;
};

} // namespace qv::win
