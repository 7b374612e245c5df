// The HID platform on Linux hidraw nodes. Nodes are listed through libudev
// (a plain scan of the sysfs class folder when it is not the real /sys), and
// each top-level collection of a node is presented as an interface of its own
// (see HidrawSysfs.h for the path form). Listing needs no permission on the
// nodes; opening does, and a refusal comes back as PermissionDenied.
#pragma once

#include "platform/hid/HidPlatform.h"

#include <filesystem>

namespace qv {

class HidrawPlatform final : public HidPlatform {
public:
    // The roots are parameters so that tests can point them at a stand-in
    // tree; the program uses the real ones.
    explicit HidrawPlatform(std::filesystem::path devRoot = "/dev",
                            std::filesystem::path sysRoot = "/sys");

    std::optional<std::vector<HidInterfaceInfo>> EnumerateInterfaces() override;
    std::unique_ptr<HidDevice> Open(const std::string& path, HidOpenError& error) override;

private:
    std::vector<std::string> NodeNames() const;

    std::filesystem::path devRoot_;
    std::filesystem::path sysRoot_;
};

} // namespace qv
