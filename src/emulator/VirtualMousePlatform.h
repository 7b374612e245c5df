// The virtual mouse behind the HID platform interface, chosen at run time by
// a device string: "emulator" keeps the mouse in memory for the life of the
// process, "emulator:DIR" keeps its state in the folder DIR so that separate
// processes see the same mouse.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "emulator/VirtualMouse.h"
#include "platform/hid/HidPlatform.h"

namespace qv {

class VirtualMousePlatform : public HidPlatform {
public:
    explicit VirtualMousePlatform(std::shared_ptr<VirtualMouse> mouse);

    // The two collections, mouse first, while the mouse is plugged in.
    std::optional<std::vector<HidInterfaceInfo>> EnumerateInterfaces() override;
    std::unique_ptr<HidDevice> Open(const std::string& path, HidOpenError& error) override;

    // The mouse itself, for tests and for the command line's own checks.
    VirtualMouse& Mouse() const { return *mouse_; }

private:
    std::shared_ptr<VirtualMouse> mouse_;
};

struct VirtualMouseSelection {
    std::optional<std::filesystem::path> Directory;
};

// "emulator" or "emulator:DIR" (DIR not empty); nullopt for anything else.
std::optional<VirtualMouseSelection> ParseVirtualMouseSelection(std::string_view device);

// A platform with a fresh virtual mouse, or null when the device string is not one of
// the virtual mouse's or its folder cannot be created.
std::unique_ptr<VirtualMousePlatform> MakeVirtualMousePlatform(std::string_view device);

} // namespace qv
