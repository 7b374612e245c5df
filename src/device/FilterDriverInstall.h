// Installing and removing the filter driver on the configured devices: which
// devices carry it, which road each takes (the driver package's installer
// tool, or the service and filter list entered by hand), the tool's folder and
// command line, and the two system checks they depend on.
#pragma once

#include "device/FilterDriverSettings.h"
#include "platform/filterdriver/FilterDriverSystem.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qv {

inline constexpr const char* kInstallerToolName = "DIFxCmd.exe";

// 64-bit when the native processor architecture is x64 (9) or Itanium (6),
// whether this program runs under WOW64 or natively.
bool Is64BitSystem(const TSystemFacts& Facts);
// Windows XP x64: NT 5.2, not Server 2003 R2, not an x86 processor, a
// workstation.
bool IsWindowsXPx64(const TSystemFacts& Facts);

// The program folder's sub-folder that holds the driver package for this
// system: "XP64", "DRIVERX64" or "DRIVERX86".
std::filesystem::path InstallerFolder(const std::filesystem::path& ProgramFolder,
                                      const TSystemFacts& Facts);
// The installer tool's run that installs (or removes) the package.
TInstallerRun InstallerRunFor(const std::filesystem::path& ProgramFolder, const TDriverInfo& Info,
                              const TSystemFacts& Facts, bool Install);

// What a device's state means for the driver:
// - Installed: its filter list (upper when UpperFilter is 1, else lower)
//   names the service, without regard to case;
// - Troubled: installed, and the device node reports a problem;
// - Signed: WHQL is set and the system is 64-bit or X32WHQL is set too, so
//   that the installer tool does the work.
// FiltersReadable is false when the filter list could not be read.
struct TFilterState {
    bool FiltersReadable = false;
    bool Installed = false;
    bool Troubled = false;
    bool Signed = false;
    bool operator==(const TFilterState&) const = default;
};
TFilterPosition FilterPositionOf(const TDriverInfo& Info);
TFilterState FilterStateOf(const HidSetupDeviceSet& Devices, std::size_t Index,
                           const TDriverInfo& Info, const TSystemFacts& Facts);

// Copies the driver into the system's driver folder, enters the kernel
// service, makes the service the device's only filter and restarts the
// device. False when the copy, the service or the filter list failed.
bool InstallByHand(FilterDriverSystem& System, HidSetupDeviceSet& Devices, std::size_t Index,
                   const TDriverInfo& Info, const std::filesystem::path& ProgramFolder,
                   const TSystemFacts& Facts);
// Deletes the service, empties the device's filter list and restarts the
// device; the driver file stays. A service that is already gone (a second
// device of the same driver) counts as deleted. False when the service could
// not be deleted or the filter list not be written.
bool UninstallByHand(FilterDriverSystem& System, HidSetupDeviceSet& Devices, std::size_t Index,
                     const TDriverInfo& Info);

// Installs (or removes) the driver on every present device whose hardware IDs
// `IsTreated` accepts. A device that already has the driver without a problem
// is left alone on install, one without it on removal. True when every device
// treated succeeded (also when none was); false when the devices could not be
// listed, a step failed, or a removal could not read a device's filter list.
bool InstallFilterDriver(FilterDriverSystem& System, const TDriverInfo& Info,
                         const std::filesystem::path& ProgramFolder, bool Install,
                         const std::function<bool(const std::vector<std::string>&)>& IsTreated);

} // namespace qv
