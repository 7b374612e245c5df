// The present devices of the HID setup class through SetupAPI, loaded at run
// time from the system folder: hardware IDs, filter lists, device node status
// and the restart that rebuilds a device's driver stack.
#include "platform/windows/ProcAddress.h"
#include "platform/windows/WideText.h"
#include "platform/windows/WinFilterDriverParts.h"

#include <cfgmgr32.h>
#include <setupapi.h>

#include <cwchar>
#include <string>
#include <vector>

namespace qv::win {
namespace {

// {745A17A0-74D3-11D0-B6FE-00A0C90F57DA}
constexpr GUID kHidSetupClass = {0x745a17a0, 0x74d3, 0x11d0,
                                 {0xb6, 0xfe, 0x00, 0xa0, 0xc9, 0x0f, 0x57, 0xda}};
// Property buffers hold this many bytes, as the driver package's tools use.
constexpr DWORD kPropertyBufferBytes = 32768;
// More devices than any system carries; the listing stops there.
constexpr DWORD kMaxDevices = 4096;

class SetupApi {
public:
    using GetClassDevsProc = HDEVINFO(WINAPI*)(const GUID*, PCWSTR, HWND, DWORD);
    using EnumDeviceInfoProc = BOOL(WINAPI*)(HDEVINFO, DWORD, PSP_DEVINFO_DATA);
    using GetPropertyProc = BOOL(WINAPI*)(HDEVINFO, PSP_DEVINFO_DATA, DWORD, PDWORD, PBYTE, DWORD,
                                          PDWORD);
    using SetPropertyProc = BOOL(WINAPI*)(HDEVINFO, PSP_DEVINFO_DATA, DWORD, const BYTE*, DWORD);
    using SetClassInstallParamsProc = BOOL(WINAPI*)(HDEVINFO, PSP_DEVINFO_DATA,
                                                    PSP_CLASSINSTALL_HEADER, DWORD);
    using CallClassInstallerProc = BOOL(WINAPI*)(DI_FUNCTION, HDEVINFO, PSP_DEVINFO_DATA);
    using DestroyListProc = BOOL(WINAPI*)(HDEVINFO);
    using DevNodeStatusProc = CONFIGRET(WINAPI*)(PULONG, PULONG, DEVINST, ULONG);

    SetupApi() = default;
    ~SetupApi() {
        for (HMODULE module : {module_, configManager_})
            if (module != nullptr)
                FreeLibrary(module);
    }
    SetupApi(const SetupApi&) = delete;
    SetupApi& operator=(const SetupApi&) = delete;

    bool Load() {
        // The system folder only: never a library of that name beside the program.
        module_ = LoadLibraryExW(L"setupapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return module_ != nullptr &&
               BindProc(module_, "SetupDiGetClassDevsW", GetClassDevs) &&
               BindProc(module_, "SetupDiEnumDeviceInfo", EnumDeviceInfo) &&
               BindProc(module_, "SetupDiGetDeviceRegistryPropertyW", GetProperty) &&
               BindProc(module_, "SetupDiSetDeviceRegistryPropertyW", SetProperty) &&
               BindProc(module_, "SetupDiSetClassInstallParamsW", SetClassInstallParams) &&
               BindProc(module_, "SetupDiCallClassInstaller", CallClassInstaller) &&
               BindProc(module_, "SetupDiDestroyDeviceInfoList", DestroyList) &&
               BindDevNodeStatus();
    }

    GetClassDevsProc GetClassDevs = nullptr;
    EnumDeviceInfoProc EnumDeviceInfo = nullptr;
    GetPropertyProc GetProperty = nullptr;
    SetPropertyProc SetProperty = nullptr;
    SetClassInstallParamsProc SetClassInstallParams = nullptr;
    CallClassInstallerProc CallClassInstaller = nullptr;
    DestroyListProc DestroyList = nullptr;
    DevNodeStatusProc DevNodeStatus = nullptr;

private:
    // SetupAPI carries the configuration manager's calls too; where it
    // forwards none, they are in CfgMgr32.dll.
    bool BindDevNodeStatus() {
        if (BindProc(module_, "CM_Get_DevNode_Status", DevNodeStatus))
            return true;
        configManager_ = LoadLibraryExW(L"cfgmgr32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return configManager_ != nullptr &&
               BindProc(configManager_, "CM_Get_DevNode_Status", DevNodeStatus);
    }

    HMODULE module_ = nullptr;
    HMODULE configManager_ = nullptr;
};

// A list of strings, each ended by a NUL, the list by another. `text` ends
// in NULs beyond what the system wrote, so the walk stops inside it.
std::vector<std::string> SplitMultiString(const std::vector<wchar_t>& text) {
    std::vector<std::string> items;
    for (std::size_t at = 0; at < text.size() && text[at] != L'\0';) {
        const std::size_t length = std::wcslen(text.data() + at);
        items.push_back(Narrow(std::wstring_view(text.data() + at, length)));
        at += length + 1;
    }
    return items;
}

DWORD FilterProperty(TFilterPosition Position) {
    return Position == TFilterPosition::Upper ? SPDRP_UPPERFILTERS : SPDRP_LOWERFILTERS;
}

class WinHidSetupDeviceSet final : public HidSetupDeviceSet {
public:
    WinHidSetupDeviceSet(std::unique_ptr<SetupApi> api, HDEVINFO list)
        : api_(std::move(api)), list_(list) {
        SP_DEVINFO_DATA node{};
        node.cbSize = sizeof node;
        for (DWORD index = 0; index < kMaxDevices && api_->EnumDeviceInfo(list_, index, &node);
             ++index)
            nodes_.push_back(node);
    }
    ~WinHidSetupDeviceSet() override { api_->DestroyList(list_); }

    std::size_t Count() const override { return nodes_.size(); }

    std::vector<std::string> HardwareIds(std::size_t Index) const override {
        std::vector<wchar_t> text;
        if (ReadProperty(Index, SPDRP_HARDWAREID, text) != ERROR_SUCCESS)
            return {};
        return SplitMultiString(text);
    }

    std::optional<std::vector<std::string>> Filters(std::size_t Index,
                                                    TFilterPosition Position) const override {
        std::vector<wchar_t> text;
        const DWORD error = ReadProperty(Index, FilterProperty(Position), text);
        // A device without the value has no filters of that kind.
        if (error == ERROR_INVALID_DATA)
            return std::vector<std::string>{};
        if (error != ERROR_SUCCESS)
            return std::nullopt;
        return SplitMultiString(text);
    }

    bool SetFilters(std::size_t Index, TFilterPosition Position,
                    const std::vector<std::string>& Names) override {
        if (Index >= nodes_.size())
            return false;
        std::wstring text;
        for (const std::string& name : Names) {
            const std::wstring wide = Widen(name);
            // An empty entry would end the list early.
            if (wide.empty() || wide.find(L'\0') != std::wstring::npos)
                return false;
            text += wide;
            text += L'\0';
        }
        text += L'\0';
        if (Names.empty())
            text += L'\0';
        const std::size_t bytes = text.size() * sizeof(wchar_t);
        if (bytes > kPropertyBufferBytes)
            return false;
        SP_DEVINFO_DATA node = nodes_[Index];
        return api_->SetProperty(list_, &node, FilterProperty(Position),
                                 reinterpret_cast<const BYTE*>(text.data()),
                                 static_cast<DWORD>(bytes)) != FALSE;
    }

    std::optional<std::uint32_t> DevNodeStatus(std::size_t Index) const override {
        if (Index >= nodes_.size())
            return std::nullopt;
        ULONG status = 0;
        ULONG problem = 0;
        if (api_->DevNodeStatus(&status, &problem, nodes_[Index].DevInst, 0) != CR_SUCCESS)
            return std::nullopt;
        return status;
    }

    bool Restart(std::size_t Index) override {
        if (Index >= nodes_.size())
            return false;
        const bool disabled = ChangeState(Index, DICS_DISABLE);
        Sleep(100);
        const bool enabled = ChangeState(Index, DICS_ENABLE);
        return disabled && enabled;
    }

private:
    // The property as text, padded with NULs; the system's error code.
    DWORD ReadProperty(std::size_t Index, DWORD Property, std::vector<wchar_t>& text) const {
        if (Index >= nodes_.size())
            return ERROR_INVALID_PARAMETER;
        text.assign(kPropertyBufferBytes / sizeof(wchar_t) + 2, L'\0');
        SP_DEVINFO_DATA node = nodes_[Index];
        if (!api_->GetProperty(list_, &node, Property, nullptr, reinterpret_cast<PBYTE>(text.data()),
                               kPropertyBufferBytes, nullptr))
            return GetLastError();
        return ERROR_SUCCESS;
    }

    bool ChangeState(std::size_t Index, DWORD State) {
        SP_PROPCHANGE_PARAMS params{};
        params.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
        params.ClassInstallHeader.InstallFunction = DIF_PROPERTYCHANGE;
        params.StateChange = State;
        params.Scope = DICS_FLAG_GLOBAL;
        params.HwProfile = 0;
        SP_DEVINFO_DATA node = nodes_[Index];
        return api_->SetClassInstallParams(list_, &node, &params.ClassInstallHeader,
                                           sizeof params) &&
               api_->CallClassInstaller(DIF_PROPERTYCHANGE, list_, &node);
    }

    std::unique_ptr<SetupApi> api_;
    HDEVINFO list_;
    std::vector<SP_DEVINFO_DATA> nodes_;
};

} // namespace

std::unique_ptr<HidSetupDeviceSet> ListPresentHidSetupDevices() {
    auto api = std::make_unique<SetupApi>();
    if (!api->Load())
        return nullptr;
    const HDEVINFO list = api->GetClassDevs(&kHidSetupClass, nullptr, nullptr, DIGCF_PRESENT);
    if (list == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::make_unique<WinHidSetupDeviceSet>(std::move(api), list);
}

} // namespace qv::win
