/*
 * Puts one shared VirtualMouse behind the HID platform interface. EnumerateInterfaces lists the
 * two collections at their fixed paths, with hardware IDs and usages from the descriptor module.
 * Open maps a path back to a collection, applies the mouse's absent and permission faults, and
 * returns a VirtualCollectionDevice. That device forwards feature and output transfers to the
 * mouse, tagged with its collection, and reads input from a queue of its own.
 * MakeVirtualMousePlatform parses the device string and, when it names a folder, creates the
 * folder before building the mouse.
 */
#include "emulator/VirtualMousePlatform.h"

#include <system_error>
#include <utility>

namespace qv {
namespace {

// The device string must equal this name, or start with it followed by ':' and a folder.
constexpr std::string_view kDeviceName = "emulator";

// One open handle of a collection.
class VirtualCollectionDevice : public HidDevice {
public:
    // input_ is initialised from mouse_, which works because mouse_ is declared, and so
    // initialised, before input_. Each handle opens its own input queue.
    VirtualCollectionDevice(std::shared_ptr<VirtualMouse> mouse, VirtualCollection collection)
        : mouse_(std::move(mouse)), collection_(collection),
          input_(mouse_->OpenInputQueue(collection)) {}

    // The queue is ended here with kInvalidHandle, but with kOperationAborted by CancelRead, so
    // closing and cancelling carry different codes.
    ~VirtualCollectionDevice() override { input_->End(hid_error::kInvalidHandle); }

    std::optional<HidAttributes> Attributes() const override {
        return HidAttributes{kVirtualMouseVendorId, kVirtualMouseProductId, kVirtualMouseRevision};
    }

    std::optional<HidCaps> Caps() const override { return VirtualCollectionCaps(collection_); }

    std::uint32_t SetFeature(std::span<const std::uint8_t> report) override {
        return mouse_->SetFeature(collection_, report);
    }

    std::uint32_t GetFeature(std::span<std::uint8_t> report) override {
        return mouse_->GetFeature(collection_, report);
    }

    // The output bytes are ignored and written is always 0; only the mouse's result code for this
    // collection is returned.
    std::uint32_t WriteOutput(std::span<const std::uint8_t>, std::size_t& written) override {
        written = 0;
        return mouse_->WriteOutput(collection_);
    }

    HidReadResult ReadInput(std::span<std::uint8_t> buffer) override { return input_->Pop(buffer); }

    void CancelRead() override { input_->End(hid_error::kOperationAborted); }

    std::size_t MaxUsageListLength() const override {
        return collection_ == VirtualCollection::Mouse ? kMouseButtonCount : 0;
    }

    // Only a mouse-collection report with ID 1 yields usages. Bit n of byte 1 maps to Button usage
    // n+1, so 0x05 gives buttons 1 and 3, and bits 3 to 7 are ignored.
    std::vector<HidUsage> ButtonUsages(std::span<const std::uint8_t> report) const override {
        std::vector<HidUsage> usages;
        if (collection_ != VirtualCollection::Mouse || report.size() < 2 ||
            report[0] != kMouseInputReportId) {
            return usages;
        }
        for (std::size_t bit = 0; bit < kMouseButtonCount; ++bit) {
            if (report[1] & (1u << bit)) {
                usages.push_back(HidUsage{kButtonPage, static_cast<std::uint16_t>(bit + 1)});
            }
        }
        return usages;
    }

private:
    std::shared_ptr<VirtualMouse> mouse_;
    VirtualCollection collection_;
    std::shared_ptr<InputReportQueue> input_;
};

std::optional<VirtualCollection> CollectionAt(const std::string& path) {
    if (path == kMouseCollectionPath) {
        return VirtualCollection::Mouse;
    }
    if (path == kVendorCollectionPath) {
        return VirtualCollection::Vendor;
    }
    return std::nullopt;
}

} // namespace

VirtualMousePlatform::VirtualMousePlatform(std::shared_ptr<VirtualMouse> mouse)
    : mouse_(std::move(mouse)) {}

std::optional<std::vector<HidInterfaceInfo>> VirtualMousePlatform::EnumerateInterfaces() {
    std::vector<HidInterfaceInfo> interfaces;
    // An absent mouse yields an empty list, not nullopt, so the enumeration itself still succeeds.
    if (mouse_->Faults().Absent) {
        return interfaces;
    }
    for (const auto& [path, collection] : {std::pair{kMouseCollectionPath, VirtualCollection::Mouse},
                                          std::pair{kVendorCollectionPath, VirtualCollection::Vendor}}) {
        const HidCaps caps = VirtualCollectionCaps(collection);
        interfaces.push_back(HidInterfaceInfo{path, VirtualCollectionHardwareIds(collection),
                                              HidUsage{caps.UsagePage, caps.Usage}});
    }
    return interfaces;
}

std::unique_ptr<HidDevice> VirtualMousePlatform::Open(const std::string& path,
                                                      HidOpenError& error) {
    // The faults are read once, so both checks see the same state. Absent is tested first, so
    // NotFound wins when both faults are set.
    const VirtualMouseFaults faults = mouse_->Faults();
    const auto collection = CollectionAt(path);
    if (!collection || faults.Absent) {
        error = HidOpenError::NotFound;
        return nullptr;
    }
    if (faults.PermissionDenied) {
        error = HidOpenError::PermissionDenied;
        return nullptr;
    }
    // Only opening the vendor collection calls Reload, and it does so on every open.
    if (*collection == VirtualCollection::Vendor) {
        mouse_->Reload();
    }
    error = HidOpenError::None;
    return std::make_unique<VirtualCollectionDevice>(mouse_, *collection);
}

std::optional<VirtualMouseSelection> ParseVirtualMouseSelection(std::string_view device) {
    if (device == kDeviceName) {
        return VirtualMouseSelection{};
    }
    // The length test requires at least one character after the colon, so "emulator:" is rejected.
    // "emulator:/tmp/m" selects the folder "/tmp/m", and "emulatorX" fails the colon test.
    if (device.size() > kDeviceName.size() + 1 && device.starts_with(kDeviceName) &&
        device[kDeviceName.size()] == ':') {
        return VirtualMouseSelection{std::filesystem::path(device.substr(kDeviceName.size() + 1))};
    }
    return std::nullopt;
}

std::unique_ptr<VirtualMousePlatform> MakeVirtualMousePlatform(std::string_view device) {
    const auto parsed = ParseVirtualMouseSelection(device);
    if (!parsed) {
        return nullptr;
    }
    if (parsed->Directory) {
        std::error_code error;
        // The error_code overloads report failure instead of throwing. An existing folder is
        // accepted, and is_directory rejects a path that exists as something other than a folder.
        std::filesystem::create_directories(*parsed->Directory, error);
        if (error || !std::filesystem::is_directory(*parsed->Directory, error)) {
            return nullptr;
        }
    }
    // Every call builds a new mouse, which the platform and all the handles it opens share through
    // shared_ptr.
    return std::make_unique<VirtualMousePlatform>(
        std::make_shared<VirtualMouse>(parsed->Directory));
}

} // namespace qv
