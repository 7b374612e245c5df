#include "profiles/DMUnit.h"

#include "localisation/TextCodec.h"
#include "profiles/NativePath.h"
#include "profiles/ProfileFactory.h"
#include "profiles/ProfileFolders.h"

#include <memory>
#include <system_error>
#include <utility>

namespace qv {

namespace fs = std::filesystem;

namespace {

// Where a stored profile is loaded from at start.
constexpr std::uint8_t kStorageRegistry = 0;
constexpr std::uint8_t kStorageFile = 1;

template <RecordImage T> void WriteRecord(TuiProfile& AStore, const T& ARecord) {
    AStore.Write(ToImage(ARecord));
}

// Stores always hold a whole record, so this fills every byte of ARecord.
template <RecordImage T> void ReadRecord(const TuiProfile& AStore, T& ARecord) {
    FromImage(AStore.Stream().Bytes(), ARecord);
}

// Records are large; factory values are built on the heap.
template <RecordImage T> std::unique_ptr<T> RecordOf(const TMemoryStream& AStream) {
    auto record = std::make_unique<T>(ZeroRecord<T>());
    FromImage(AStream.Bytes(), *record);
    return record;
}

template <RecordImage T> void PutRecord(TMemoryStream& AStream, const T& ARecord) {
    AStream.SetPosition(0);
    AStream.Write(ToImage(ARecord));
}

} // namespace

TDM::TDM(TDMDependencies ADependencies)
    : FAllProfileSettingInfo(ZeroRecord<TALLGAMESINFO>()),
      FProfileSettingGroup(ZeroRecord<TProfileSettingGroup>()),
      FCurrentProfileInfo(ZeroRecord<TMouseProfileInfo>()),
      FRecordMacroInfo(ZeroRecord<TMACROKEYINFO>()), FDependencies(std::move(ADependencies)),
      uiProfileAllSettingInfo(FDependencies.registry), uiProfileGame1(FDependencies.registry),
      uiProfileGame2(FDependencies.registry), uiProfileGame3(FDependencies.registry),
      uiProfileGame4(FDependencies.registry), uiProfileGame5(FDependencies.registry),
      uiProfileSettingGroup(FDependencies.registry),
      uiProfileRecordMacroInfo(FDependencies.registry), FProfileGroup{
                                                            &uiProfileGame1, &uiProfileGame2,
                                                            &uiProfileGame3, &uiProfileGame4,
                                                            &uiProfileGame5} {
    FProfileGroupIndex = 0;

    // The profile set: a missing one is made and saved at once.
    ConfigureStore(uiProfileSettingGroup, kProfileSettingGroupValueName, kProfileSettingGroupSize);
    uiProfileSettingGroup.SetOnRestoreToDefault(
        [this](TMemoryStream& AStream) { RestoreProfileSet(AStream); });
    if (uiProfileSettingGroup.LoadStreamFromRegistry()) {
        FitStore(uiProfileSettingGroup, kProfileSettingGroupSize);
    } else {
        uiProfileSettingGroup.RestoreToDefault();
        uiProfileSettingGroup.SaveStreamToRegistry();
    }
    ReadRecord(uiProfileSettingGroup, FProfileSettingGroup);
    const int storedSlot = FProfileSettingGroup.CurrentProfileGroup;
    FProfileGroupIndex = IsProfileGroupIndexInRange(storedSlot) ? storedSlot : 0;
    FProfileIndex = StoredProfileOfSlot(FProfileGroupIndex);

    // The state record: likewise made and saved at once when missing.
    ConfigureStore(uiProfileAllSettingInfo, kAllGamesInfoValueName, kAllGamesInfoSize);
    uiProfileAllSettingInfo.SetOnRestoreToDefault(
        [this](TMemoryStream& AStream) { RestoreStateRecord(AStream); });
    if (uiProfileAllSettingInfo.LoadStreamFromRegistry()) {
        FitStore(uiProfileAllSettingInfo, kAllGamesInfoSize);
    } else {
        uiProfileAllSettingInfo.RestoreToDefault();
        uiProfileAllSettingInfo.SaveStreamToRegistry();
    }
    ReadRecord(uiProfileAllSettingInfo, FAllProfileSettingInfo);

    // The recorded macro is read only when the companion program reports one.
    ConfigureStore(uiProfileRecordMacroInfo, kRecordMacroValueName, kMacroKeyInfoSize);

    for (int n = 0; n < kStoredProfileCount; ++n)
        LoadStoredProfile(n);

    SwitchToProfileGroup(FProfileGroupIndex);
    if (FDependencies.readOtherConfig)
        FOtherConfig = FDependencies.readOtherConfig();
    FStarting = false;
}

void TDM::ConfigureStore(TuiProfile& AStore, std::string_view AValueName, std::size_t ARecordSize) {
    AStore.SetRootKey(kDMRegistryRoot);
    AStore.SetKeyPath(std::string(kDMRegistryKeyPath));
    AStore.SetFileName(std::string(AValueName));
    const std::vector<std::uint8_t> zeros(ARecordSize, 0);
    AStore.Write(zeros);
}

void TDM::FitStore(TuiProfile& AStore, std::size_t ARecordSize) {
    const std::int64_t recordSize = static_cast<std::int64_t>(ARecordSize);
    if (AStore.Size() == recordSize)
        return;
    if (FStarting)
        FStartupNotices.push_back({AStore.FileName(), AStore.Size(), recordSize});
    // A short image grows with zero bytes, so it never shows another record's
    // tail; a longer one keeps its extra bytes, which later saves carry along.
    if (AStore.Size() < recordSize)
        AStore.SetSize(recordSize);
}

void TDM::LoadStoredProfile(int AProfileIndex) {
    TuiProfile& store = *FProfileGroup[static_cast<std::size_t>(AProfileIndex)];
    const TPROFILESETTINGINFO& entry = FProfileSettingGroup.ProfileSettingList[AProfileIndex];

    // A stored name that would lead out of its folder is not used.
    std::u16string fileName = ReadText(entry.ProfileFileName);
    if (!IsPlainFileName(fileName))
        fileName = FactoryProfileFileName(AProfileIndex);
    const std::u16string folder = ReadText(entry.ProfileFolder);
    ConfigureStore(store, Utf16ToUtf8(fileName), kMouseProfileInfoSize);
    store.SetOnRestoreToDefault([this](TMemoryStream& AStream) { RestoreProfile(AStream); });
    if (!folder.empty())
        store.SetFilePath(Utf16ToUtf8(folder));

    if (entry.StorageKind == kStorageRegistry) {
        if (store.LoadStreamFromRegistry())
            FitStore(store, kMouseProfileInfoSize);
        else
            store.RestoreToDefault();
    } else if (entry.StorageKind == kStorageFile) {
        // Without a folder the file would be looked for wherever the program
        // happens to run.
        if (folder.empty()) {
            store.RestoreToDefault();
            return;
        }
        const std::string file = Utf16ToUtf8(JoinNativePath(folder, fileName));
        std::error_code error;
        if (!fs::exists(PathFromUtf8(file), error)) {
            store.RestoreToDefault();
            store.SaveStreamToFile(file);
        } else if (store.LoadStreamFromFile(file)) {
            FitStore(store, kMouseProfileInfoSize);
        } else {
            store.RestoreToDefault();
            store.SaveStreamToFile();
        }
    }
    // Any other storage kind keeps the zero bytes.
}

void TDM::RestoreProfileSet(TMemoryStream& AStream) {
    const fs::path profileFolder = GetProfileFolder();
    const std::u16string folderText = RecordTextFromPath(profileFolder);
    auto group = RecordOf<TProfileSettingGroup>(AStream);
    const bool fits = ApplyFactoryProfileSet(*group, folderText);
    for (int n = 0; n < kStoredProfileCount; ++n) {
        TPROFILESETTINGINFO& entry = group->ProfileSettingList[n];
        // With no profile folder a macro folder would be a bare name that
        // points wherever the program happens to run.
        if (folderText.empty() || !fits) {
            WriteText(entry.MacroFolder, u"");
            continue;
        }
        EnsureFolder(PathFromRecordText(ReadText(entry.MacroFolder)));
    }
    PutRecord(AStream, *group);
}

void TDM::RestoreStateRecord(TMemoryStream& AStream) {
    auto state = RecordOf<TALLGAMESINFO>(AStream);
    ApplyFactoryStateRecord(*state, FDependencies.osDefaultLanguageShortId);
    PutRecord(AStream, *state);
}

void TDM::RestoreProfile(TMemoryStream& AStream) {
    auto profile = RecordOf<TMouseProfileInfo>(AStream);
    ApplyFactoryProfile(*profile, FDependencies.clock ? FDependencies.clock() : 0.0);
    PutRecord(AStream, *profile);
}

int TDM::StoredProfileOfSlot(int AProfileGroupIndex) const {
    if (!IsProfileGroupIndexInRange(AProfileGroupIndex))
        return 0;
    const int mapped = FProfileSettingGroup.ProfileIndexOfProfileGroup[AProfileGroupIndex];
    return mapped >= 0 && mapped < kStoredProfileCount ? mapped : 0;
}

bool TDM::SwitchToProfileGroup(int AProfileGroupIndex) {
    if (!IsProfileGroupIndexInRange(AProfileGroupIndex))
        return false;
    FProfileSettingGroup.CurrentProfileGroup = AProfileGroupIndex;
    FProfileGroupIndex = AProfileGroupIndex;
    FProfileIndex = StoredProfileOfSlot(AProfileGroupIndex);
    return SwitchToProfile(FProfileIndex);
}

bool TDM::SwitchToProfile(int AProfileIndex) {
    if (AProfileIndex < 0 || AProfileIndex >= kStoredProfileCount)
        return false;
    FProfileIndex = AProfileIndex;
    RefreshWorkingCopy();
    FAllProfileSettingInfo.CurrentGame = static_cast<std::uint16_t>(AProfileIndex);
    return true;
}

void TDM::SaveBackToCurrentProfileInfo() {
    WriteRecord(CurrentStore(), FCurrentProfileInfo);
}

bool TDM::SaveCurrentProfileInfoToRegistry() {
    SaveBackToCurrentProfileInfo();
    return CurrentStore().SaveStreamToRegistry();
}

bool TDM::SaveCurrentProfileInfoToFile() {
    return CurrentStore().SaveStreamToFile();
}

bool TDM::SaveCurrentProfileInfoToFile(const std::string& AFile) {
    return CurrentStore().SaveStreamToFile(AFile);
}

bool TDM::SaveBackAllProfileInfo() {
    bool saved = true;
    for (TuiProfile* store : FProfileGroup)
        saved &= store->SaveStreamToRegistry();
    return saved;
}

bool TDM::SaveBackAllProfileInfoToRegistry() {
    return SaveBackAllProfileInfo();
}

bool TDM::SaveBackAllProfileInfoToFile() {
    bool saved = true;
    for (TuiProfile* store : FProfileGroup)
        saved &= store->SaveStreamToFile();
    return saved;
}

bool TDM::SaveBackAllProfileSettingInfo() {
    FAllProfileSettingInfo.CurrentGame = static_cast<std::uint16_t>(FProfileIndex);
    WriteRecord(uiProfileAllSettingInfo, FAllProfileSettingInfo);
    return uiProfileAllSettingInfo.SaveStreamToRegistry();
}

void TDM::SaveBackToProfileGroupSettingInfo() {
    WriteRecord(uiProfileSettingGroup, FProfileSettingGroup);
}

bool TDM::SaveProfileGroupSettingInfoToRegistry() {
    SaveBackToProfileGroupSettingInfo();
    return uiProfileSettingGroup.SaveStreamToRegistry();
}

bool TDM::ReadProfileInfo(TMouseProfileInfo& AProfileInfo, int AProfileIndex) const {
    if (AProfileIndex < 0 || AProfileIndex >= kStoredProfileCount)
        return false;
    ReadRecord(*FProfileGroup[static_cast<std::size_t>(AProfileIndex)], AProfileInfo);
    return true;
}

bool TDM::WriteProfileInfo(const TMouseProfileInfo& AProfileInfo, int AProfileIndex) {
    if (AProfileIndex < 0 || AProfileIndex >= kStoredProfileCount)
        return false;
    WriteRecord(*FProfileGroup[static_cast<std::size_t>(AProfileIndex)], AProfileInfo);
    return true;
}

bool TDM::TakeProfileImage(std::span<const std::uint8_t> AImage) {
    if (AImage.size() < kMouseProfileInfoSize)
        return false;
    // An imported profile replaces the stored one whole, at the record's size.
    CurrentStore().SetSize(static_cast<std::int64_t>(kMouseProfileInfoSize));
    CurrentStore().Write(AImage.first(kMouseProfileInfoSize));
    return true;
}

void TDM::RefreshWorkingCopy() {
    ReadRecord(CurrentStore(), FCurrentProfileInfo);
}

bool TDM::LoadCurrentProfileInfoFromFile(const std::string& AFile) {
    TuiProfile loaded(FDependencies.registry);
    const bool taken =
        loaded.LoadStreamFromFile(AFile) && TakeProfileImage(loaded.Stream().Bytes());
    RefreshWorkingCopy();
    return taken;
}

void TDM::RestoreCurrentProfileInfoToDefault() {
    CurrentStore().RestoreToDefault();
    RefreshWorkingCopy();
}

void TDM::RestoreAllProfileInfoToDefault() {
    for (TuiProfile* store : FProfileGroup)
        store->RestoreToDefault();
    RefreshWorkingCopy();
}

bool TDM::LoadRecordMacroInfoFromRegistry() {
    if (!uiProfileRecordMacroInfo.LoadStreamFromRegistry())
        return false;
    FitStore(uiProfileRecordMacroInfo, kMacroKeyInfoSize);
    ReadRecord(uiProfileRecordMacroInfo, FRecordMacroInfo);
    return true;
}

fs::path TDM::GetProfileFolder() const {
    return MakeProfileFolder(FDependencies.documentsFolder);
}

bool StoreProfileIndex(Registry& ARegistry, int AProfileGroupIndex) {
    RegistryOpenResult opened =
        ARegistry.OpenKey(kDMRegistryRoot, kDMRegistryKeyPath, RegistryOpen::Existing);
    if (opened.status != RegistryStatus::Ok)
        return false;
    return opened.key->WriteDWord(kProfileIDValueName,
                                  static_cast<std::uint32_t>(AProfileGroupIndex)) ==
           RegistryStatus::Ok;
}

int UsableLanguageIndex(const TALLGAMESINFO& AState, int ALanguageCount) {
    const int stored = AState.CurrentLanguage;
    return stored < ALanguageCount ? stored : 0;
}

} // namespace qv
