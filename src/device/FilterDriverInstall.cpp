/*
 * Installs or removes the filter driver on each present device that the caller's predicate
 * accepts. For each device, FilterStateOf reads its filter list and node status and decides
 * whether the driver is present and whether it is signed. A signed package goes to the installer
 * tool, run from a folder chosen by processor architecture and Windows version. An unsigned one is
 * handled by hand: the driver file is copied, the kernel service is created or changed, the
 * device's filter list is set and the device is restarted. Removal deletes the service and clears
 * the list.
 */
#include "device/FilterDriverInstall.h"

#include "device/uiHIDData.h"

#include <algorithm>

namespace qv {
namespace {

// Values compared with the native processor architecture and product type in TSystemFacts.
constexpr std::uint16_t kArchitectureX86 = 0;
constexpr std::uint16_t kArchitectureItanium = 6;
constexpr std::uint16_t kArchitectureX64 = 9;
constexpr std::uint8_t kWorkstation = 1;

// config.ini's strings are UTF-8 whatever the system's narrow code page.
std::filesystem::path PathFromUtf8(const std::string& text) {
    // Each byte is copied as a char8_t, so the path reads the bytes as UTF-8 rather than through
    // the narrow code page.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// config.ini is not trusted: the driver's file name must stay inside the
// folders it is copied from and into.
bool IsPlainFileName(const std::string& name) {
    // Rejects empty, ".", ".." and any name with a slash, backslash, colon or NUL; the view's
    // length of 4 is what keeps the NUL in the set, since a C string would end before it.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos;
}

TKernelServiceConfig ServiceConfig(const std::filesystem::path& ImagePath, std::string DisplayName) {
    return TKernelServiceConfig{ImagePath, std::move(DisplayName)};
}

// Enters the kernel service: an existing one is given the new settings, a
// missing one is created, and one created meanwhile counts as entered.
bool EnterService(FilterDriverSystem& System, const TDriverInfo& Info,
                  const std::filesystem::path& ImagePath) {
    const std::unique_ptr<ServiceManager> manager = System.OpenServiceManager();
    // No service manager means nothing can be entered.
    if (!manager)
        return false;
    // An existing service gets the display name with "_DisplayChange" appended, a new one
    // "_Display": for the default service name, "usbxflt00001_Display".
    if (manager->HasService(Info.ServiceName))
        return manager->ChangeKernelService(
                   Info.ServiceName, ServiceConfig(ImagePath, Info.ServiceName + "_DisplayChange")) ==
               filter_error::kSuccess;
    const std::uint32_t created = manager->CreateKernelService(
        Info.ServiceName, ServiceConfig(ImagePath, Info.ServiceName + "_Display"));
    // kServiceExists covers a service created between HasService and CreateKernelService.
    return created == filter_error::kSuccess || created == filter_error::kServiceExists;
}

} // namespace

bool Is64BitSystem(const TSystemFacts& Facts) {
    // A missing architecture counts as not 64-bit.
    return Facts.NativeProcessorArchitecture &&
           (*Facts.NativeProcessorArchitecture == kArchitectureX64 ||
            *Facts.NativeProcessorArchitecture == kArchitectureItanium);
}

bool IsWindowsXPx64(const TSystemFacts& Facts) {
    return Facts.MajorVersion == 5 && Facts.MinorVersion == 2 && Facts.ServerR2 == 0 &&
           Facts.NativeProcessorArchitecture &&
           *Facts.NativeProcessorArchitecture != kArchitectureX86 &&
           Facts.ProductType == kWorkstation;
}

std::filesystem::path InstallerFolder(const std::filesystem::path& ProgramFolder,
                                      const TSystemFacts& Facts) {
    // XP x64 is tested first: with an x64 processor it would also pass Is64BitSystem and land in
    // DRIVERX64.
    const char* folder = IsWindowsXPx64(Facts) ? "XP64"
                         : Is64BitSystem(Facts) ? "DRIVERX64"
                                                : "DRIVERX86";
    // With its trailing separator, as the tool's working folder.
    return ProgramFolder / folder / "";
}

TInstallerRun InstallerRunFor(const std::filesystem::path& ProgramFolder, const TDriverInfo& Info,
                              const TSystemFacts& Facts, bool Install) {
    const std::filesystem::path folder = InstallerFolder(ProgramFolder, Facts);
    // With the defaults on a system other than XP x64, an install runs "/i usbxflt00001.inf
    // DRIVER_PACKAGE_SILENT DRIVER_PACKAGE_FORCE", and a removal runs "/u" with
    // DRIVER_PACKAGE_DELETE_FILES added; on XP x64 only the first two words are passed.
    std::string parameters = (Install ? "/i " : "/u ") + Info.InfFileName;
    if (!IsWindowsXPx64(Facts)) {
        parameters += " DRIVER_PACKAGE_SILENT DRIVER_PACKAGE_FORCE";
        if (!Install)
            parameters += " DRIVER_PACKAGE_DELETE_FILES";
    }
    // The tool is started from the package folder, which is also its working folder.
    return TInstallerRun{folder / kInstallerToolName, parameters, folder};
}

TFilterPosition FilterPositionOf(const TDriverInfo& Info) {
    // Only exactly 1 selects the upper list; 0, 2 or a negative value give lower.
    return Info.UpperFilter == 1 ? TFilterPosition::Upper : TFilterPosition::Lower;
}

TFilterState FilterStateOf(const HidSetupDeviceSet& Devices, std::size_t Index,
                           const TDriverInfo& Info, const TSystemFacts& Facts) {
    TFilterState state;
    const auto filters = Devices.Filters(Index, FilterPositionOf(Info));
    // An unreadable list leaves both FiltersReadable and Installed false.
    state.FiltersReadable = filters.has_value();
    state.Installed = filters && std::any_of(filters->begin(), filters->end(),
                                             [&](const std::string& name) {
                                                 return SameHardwareId(name, Info.ServiceName);
                                             });
    // The node status is read only for an installed driver; a status that cannot be read leaves
    // Troubled false.
    if (state.Installed) {
        const std::optional<std::uint32_t> status = Devices.DevNodeStatus(Index);
        state.Troubled = status && (*status & kDevNodeHasProblem) != 0;
    }
    // Signed depends only on the settings and the system: WHQL 1 with X32WHQL 0 on a 32-bit system
    // gives false, so that system installs by hand.
    state.Signed = Info.WHQL != 0 && (Info.X32WHQL != 0 || Is64BitSystem(Facts));
    return state;
}

bool InstallByHand(FilterDriverSystem& System, HidSetupDeviceSet& Devices, std::size_t Index,
                   const TDriverInfo& Info, const std::filesystem::path& ProgramFolder,
                   const TSystemFacts& Facts) {
    const std::optional<std::filesystem::path> driverFolder = System.DriverFolder();
    // Fails before anything is touched when the driver folder is unknown or the file name could
    // leave its folder.
    if (!driverFolder || !IsPlainFileName(Info.FileName))
        return false;
    const std::filesystem::path fileName = PathFromUtf8(Info.FileName);
    const std::filesystem::path source =
        ProgramFolder / (Is64BitSystem(Facts) ? "DRIVERX64" : "DRIVERX86") / fileName;
    const std::filesystem::path target = *driverFolder / fileName;
    // A missing target is no failure; a copy that does not land is.
    System.RemoveFile(target);
    if (!System.CopyFileOver(source, target))
        return false;
    // The service points at the copy in the driver folder, not at the program folder's file.
    if (!EnterService(System, Info, target))
        return false;
    const bool filtered =
        Devices.SetFilters(Index, FilterPositionOf(Info), std::vector<std::string>{Info.ServiceName});
    // The restart runs even when the list could not be written; only the list's outcome is
    // returned.
    Devices.Restart(Index);
    return filtered;
}

bool UninstallByHand(FilterDriverSystem& System, HidSetupDeviceSet& Devices, std::size_t Index,
                     const TDriverInfo& Info) {
    const std::unique_ptr<ServiceManager> manager = System.OpenServiceManager();
    if (!manager)
        return false;
    const std::uint32_t deleted = manager->RemoveService(Info.ServiceName);
    // A service already gone or marked for deletion counts as removed, which lets a second device
    // of the same driver pass.
    if (deleted != filter_error::kSuccess && deleted != filter_error::kServiceDoesNotExist &&
        deleted != filter_error::kServiceMarkedForDelete)
        return false;
    // An empty list clears every filter in that position, not only this service.
    const bool cleared = Devices.SetFilters(Index, FilterPositionOf(Info), {});
    Devices.Restart(Index);
    return cleared;
}

bool InstallFilterDriver(FilterDriverSystem& System, const TDriverInfo& Info,
                         const std::filesystem::path& ProgramFolder, bool Install,
                         const std::function<bool(const std::vector<std::string>&)>& IsTreated) {
    const std::unique_ptr<HidSetupDeviceSet> devices = System.PresentHidSetupDevices();
    // If the devices cannot be listed, no device is touched.
    if (!devices)
        return false;
    const TSystemFacts facts = System.SystemFacts();
    // Starts true, so a run that treats no device succeeds.
    bool succeeded = true;
    for (std::size_t index = 0; index < devices->Count(); ++index) {
        if (!IsTreated(devices->HardwareIds(index)))
            continue;
        const TFilterState state = FilterStateOf(*devices, index, Info, facts);
        bool done = true;
        // On install, a missing or troubled driver is (re)installed; on removal, an unreadable
        // list fails and a present driver is removed; every other case is left alone and counts as
        // done.
        if (Install && (!state.Installed || state.Troubled)) {
            done = state.Signed
                       ? System.RunInstallerAndWait(InstallerRunFor(ProgramFolder, Info, facts, true))
                       : InstallByHand(System, *devices, index, Info, ProgramFolder, facts);
        } else if (!Install && !state.FiltersReadable) {
            // Whether the driver is there cannot be told, so nothing is removed.
            done = false;
        } else if (!Install && state.Installed) {
            done = state.Signed ? System.RunInstallerAndWait(
                                      InstallerRunFor(ProgramFolder, Info, facts, false))
                                : UninstallByHand(System, *devices, index, Info);
        }
        // A failure does not stop the loop; later devices are still treated and the result is the
        // AND of all.
        succeeded = succeeded && done;
    }
    return succeeded;
}

} // namespace qv
