// The present devices of the HID setup class through SetupAPI, loaded at run
// time from the system folder: hardware IDs, filter lists, device node status
// and the restart that rebuilds a device's driver stack.
#include "platform/windows/HidLibraries.h"
#include "platform/windows/WideText.h"
#include "platform/windows/WinFilterDriverParts.h"

#include <string>
#include <vector>

namespace qv::win {
namespace {

// {745A17A0-74D3-11D0-B6FE-00A0C90F57DA}
constexpr GUID kHidSetupClass = {0x745a17a0, 0x74d3, 0x11d0,
                                 {0xb6, 0xfe, 0x00, 0xa0, 0xc9, 0x0f, 0x57, 0xda}};
// More devices than any system carries; the listing stops there.
constexpr DWORD kMaxDevices = 4096;

// The registry property that holds the filter list at the given position.
DWORD FilterProperty(TFilterPosition Position) {
    return Position == TFilterPosition::Upper ? SPDRP_UPPERFILTERS : SPDRP_LOWERFILTERS;
}

// Owns the device info list and destroys it once. nodes_ records each device's SP_DEVINFO_DATA at
// construction, so indices stay fixed for the set's life. The public methods check Index against
// nodes_.
class WinHidSetupDeviceSet final : public HidSetupDeviceSet {
public:
    WinHidSetupDeviceSet(std::shared_ptr<const SetupApi> api, HDEVINFO list)
        : api_(std::move(api)), list_(list) {
        SP_DEVINFO_DATA node{};
        node.cbSize = sizeof node;
        // Stops at the first failed enumeration or at kMaxDevices.
        for (DWORD index = 0;
             index < kMaxDevices && api_->SetupDiEnumDeviceInfo(list_, index, &node); ++index)
            nodes_.push_back(node);
    }
    ~WinHidSetupDeviceSet() override { api_->SetupDiDestroyDeviceInfoList(list_); }

    std::size_t Count() const override { return nodes_.size(); }

    std::vector<std::string> HardwareIds(std::size_t Index) const override {
        std::vector<std::string> ids;
        if (ReadProperty(Index, SPDRP_HARDWAREID, ids) != ERROR_SUCCESS)
            return {};
        return ids;
    }

    std::optional<std::vector<std::string>> Filters(std::size_t Index,
                                                    TFilterPosition Position) const override {
        std::vector<std::string> filters;
        const DWORD error = ReadProperty(Index, FilterProperty(Position), filters);
        // A device without the value has no filters of that kind.
        if (error == ERROR_INVALID_DATA)
            return std::vector<std::string>{};
        if (error != ERROR_SUCCESS)
            return std::nullopt;
        return filters;
    }

    // Builds a multi-string: each name followed by a null, then one closing null. Example:
    // {"a","b"} gives a\0b\0\0, which is 5 wide characters or 10 bytes. An empty list gives two
    // nulls.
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
        // The SetupAPI call takes a non-const pointer, so it gets a copy and nodes_ stays as
        // recorded.
        SP_DEVINFO_DATA node = nodes_[Index];
        return api_->SetupDiSetDeviceRegistryPropertyW(list_, &node, FilterProperty(Position),
                                                       reinterpret_cast<const BYTE*>(text.data()),
                                                       static_cast<DWORD>(bytes)) != FALSE;
    }

    // Only the status flags are returned; the problem code is dropped.
    std::optional<std::uint32_t> DevNodeStatus(std::size_t Index) const override {
        if (Index >= nodes_.size())
            return std::nullopt;
        ULONG status = 0;
        ULONG problem = 0;
        if (api_->CM_Get_DevNode_Status(&status, &problem, nodes_[Index].DevInst, 0) != CR_SUCCESS)
            return std::nullopt;
        return status;
    }

    // Disabling and then enabling the device rebuilds its driver stack. The enable runs even when
    // the disable failed, and the result is true only if both succeeded. The call blocks for at
    // least 100 ms.
    bool Restart(std::size_t Index) override {
        if (Index >= nodes_.size())
            return false;
        const bool disabled = ChangeState(Index, DICS_DISABLE);
        Sleep(100);
        const bool enabled = ChangeState(Index, DICS_ENABLE);
        return disabled && enabled;
    }

private:
    // The system's error code.
    DWORD ReadProperty(std::size_t Index, DWORD Property, std::vector<std::string>& items) const {
        if (Index >= nodes_.size())
            return ERROR_INVALID_PARAMETER;
        return ReadMultiStringProperty(*api_, list_, nodes_[Index], Property, items);
    }

    // Callers have already checked Index. The property-change parameters are set on the node, and
    // then the class installer is called to apply them; DICS_FLAG_GLOBAL applies the change across
    // all hardware profiles.
    bool ChangeState(std::size_t Index, DWORD State) {
        SP_PROPCHANGE_PARAMS params{};
        params.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
        params.ClassInstallHeader.InstallFunction = DIF_PROPERTYCHANGE;
        params.StateChange = State;
        params.Scope = DICS_FLAG_GLOBAL;
        params.HwProfile = 0;
        SP_DEVINFO_DATA node = nodes_[Index];
        return api_->SetupDiSetClassInstallParamsW(list_, &node, &params.ClassInstallHeader,
                                                   sizeof params) &&
               api_->SetupDiCallClassInstaller(DIF_PROPERTYCHANGE, list_, &node);
    }

    std::shared_ptr<const SetupApi> api_;
    HDEVINFO list_;
    std::vector<SP_DEVINFO_DATA> nodes_;
};

} // namespace

// Null when SetupAPI cannot be loaded or the list cannot be made. The set takes ownership of the
// list and keeps api alive.
std::unique_ptr<HidSetupDeviceSet> ListPresentHidSetupDevices() {
    auto api = SetupApi::Load();
    if (!api)
        return nullptr;
    const HDEVINFO list =
        api->SetupDiGetClassDevsW(&kHidSetupClass, nullptr, nullptr, DIGCF_PRESENT);
    if (list == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::make_unique<WinHidSetupDeviceSet>(std::move(api), list);
}

} // namespace qv::win
