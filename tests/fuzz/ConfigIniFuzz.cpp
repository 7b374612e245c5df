// config.ini as the program reads it: the live settings and help files, the
// help file look-up, the configured HID device list, and the filter-driver
// component's lists, package settings and the paths it makes of them.
#include "FuzzSupport.h"

#include "app/DeviceBackend.h"
#include "app/FilterDriverConfig.h"
#include "device/FilterDriverInstall.h"
#include "app/IniFile.h"
#include "app/OtherConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    const auto program = fuzz::ScratchFolder() / "program";
    std::filesystem::create_directories(program);
    const auto path = program / "config.ini";
    fuzz::WriteBytes(path, {data, size});

    const TLiveOtherConfig config = ReadOtherConfig(path);
    for (const auto& [language, entry] : config.HelpFile)
        (void)FindHelpFile(config, language, program);
    (void)FindHelpFile(config, "0409", program);
    (void)ConfiguredHidDeviceList(path.string());
    const TFilterDriverSettings driver = ReadFilterDriverSettings(path);
    for (const bool install : {true, false})
        (void)InstallerRunFor(program, driver.DriverInfo, TSystemFacts{}, install);

    const IniFile ini = IniFile::Load(path);
    for (const std::string& key : ini.ReadSectionKeys("OtherConfig"))
        (void)ini.ReadInteger("OtherConfig", key, -1);
    return 0;
}
