// The filter-driver component's system layer on Linux, which has no
// filter-driver packages of that kind: the present HID devices and their
// hardware IDs are those the HID transport builds from sysfs, and the
// driver's control device is a character device "/dev/" + its name. Nothing
// else is offered: there are no filter lists to read or write, no service
// manager, driver folder or installer tool, so installing and removing the
// driver fail and change nothing.
//
// Control exchanges are ioctl() calls with the control code as the request
// and one buffer that holds at least the size the request declares. On a
// device opened Overlapped, an exchange first waits in poll() until the
// device is readable or the exchange is cancelled; an ioctl the driver holds
// itself cannot be cancelled.
#pragma once

#include "platform/filterdriver/FilterDriverSystem.h"

#include <filesystem>

namespace qv {

class LinuxFilterDriverSystem final : public FilterDriverSystem {
public:
    // The roots are parameters so that tests can point them at stand-in
    // trees; the program uses the real ones.
    explicit LinuxFilterDriverSystem(std::filesystem::path devRoot = "/dev",
                                     std::filesystem::path sysRoot = "/sys");

    std::unique_ptr<HidSetupDeviceSet> PresentHidSetupDevices() override;
    std::unique_ptr<ServiceManager> OpenServiceManager() override { return nullptr; }
    std::optional<std::filesystem::path> DriverFolder() override { return std::nullopt; }
    bool RemoveFile(const std::filesystem::path&) override { return false; }
    bool CopyFileOver(const std::filesystem::path&, const std::filesystem::path&) override {
        return false;
    }
    bool RunInstallerAndWait(const TInstallerRun&) override { return false; }
    TSystemFacts SystemFacts() override;
    std::string ControlDevicePath(const std::string& DeviceName) const override;
    std::unique_ptr<FilterControlDevice> OpenControlDevice(const std::string& Path,
                                                           TControlOpenMode Mode,
                                                           std::uint32_t& Error) override;

private:
    std::filesystem::path devRoot_;
    std::filesystem::path sysRoot_;
};

// The error code, in the component's numbering, of an errno value.
std::uint32_t FilterErrorFromErrno(int error);

// GetNativeSystemInfo's architecture number for a uname() machine name;
// nullopt for one it has no number for.
std::optional<std::uint16_t> ProcessorArchitectureOf(const std::string& machine);

} // namespace qv
