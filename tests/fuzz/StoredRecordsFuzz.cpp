// The stored record images the program loads from the registry at start: the
// profile set, the state record, a stored profile and the recorded macro,
// each at whatever size the fuzzer gives it, then everything that reads them.
//
// Input: a selector byte. Its low two bits choose the value; with bit 7 clear
// the rest is the value's image as stored, with bit 7 set the rest patches
// the record that the program itself would have written (ApplyPatches).
#include "FuzzSupport.h"
#include "ProfileReaders.h"

#include "profiles/ProfileFactory.h"
#include "profiles/ProfileFolders.h"

namespace {

using namespace qv;

std::string ValueName(int selector) {
    switch (selector) {
    case 0: return std::string(kProfileSettingGroupValueName);
    case 1: return std::string(kAllGamesInfoValueName);
    case 2: return "LK3Profile1.pfd";
    default: return std::string(kRecordMacroValueName);
    }
}

std::vector<std::uint8_t> StartingImage(int selector) {
    switch (selector) {
    case 0: {
        const auto folder = fuzz::ScratchFolder() / "documents" / "Gaming Mouse Quorvane";
        return ToImage(*std::make_unique<TProfileSettingGroup>(
            MakeFactoryProfileSet(RecordTextFromPath(folder))));
    }
    case 1: return ToImage(MakeFactoryStateRecord("0409"));
    case 2: return fuzz::FactoryProfileImage();
    default: return ToImage(MakeUserRecordedMacro());
    }
}

// A stored profile kept in a file is read and written at the folder the set
// names; the fuzzer may name any folder, so every such folder is moved into
// the scratch folder, where its file name alone still comes from the input.
void ConfineFileStorage(std::vector<std::uint8_t>& image) {
    if (image.size() < kProfileSettingGroupSize)
        return;
    auto group = std::make_unique<TProfileSettingGroup>();
    FromImage(image, *group);
    const std::u16string sandbox = RecordTextFromPath(fuzz::ScratchFolder() / "stored");
    for (TPROFILESETTINGINFO& entry : group->ProfileSettingList) {
        if (entry.StorageKind != 0)
            WriteText(entry.ProfileFolder, sandbox);
    }
    const std::vector<std::uint8_t> confined = ToImage(*group);
    std::copy(confined.begin(), confined.end(), image.begin());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputReader input({data, size});
    const std::uint8_t selector = input.Byte();
    const int value = selector & 3;
    std::vector<std::uint8_t> image;
    if ((selector & 0x80) == 0) {
        const auto rest = input.Rest();
        image.assign(rest.begin(), rest.end());
    } else {
        image = StartingImage(value);
        fuzz::ApplyPatches(image, input);
    }
    if (value == 0)
        ConfineFileStorage(image);

    MemoryRegistry registry;
    registry.WriteValue(kDMRegistryRoot, kDMRegistryKeyPath, ValueName(value),
                        RegistryValueType::Binary, image);
    const auto manager = fuzz::MakeManager(registry);
    manager->LoadRecordMacroInfoFromRegistry();
    (void)UsableLanguageIndex(manager->FAllProfileSettingInfo, 3);
    fuzz::UseProfiles(*manager);
    manager->SwitchToProfileGroup(1 - manager->ProfileGroupIndex());
    fuzz::UseProfiles(*manager);
    return 0;
}
