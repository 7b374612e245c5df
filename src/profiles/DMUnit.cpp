#include "profiles/DMUnit.h"

#include "localisation/TextCodec.h"
#include "profiles/NativePath.h"
#include "profiles/ProfileFactory.h"
#include "profiles/ProfileFolders.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <system_error>
#include <utility>

namespace qv {

namespace fs = std::filesystem;

namespace {

// Where a stored profile is loaded from at start.
constexpr std::uint8_t kStorageRegistry = 0;
constexpr std::uint8_t kStorageFile = 1;

// The record's own bytes go to the store, without a copy on the way: the
// start writes the current profile back some twenty times.
template <RecordImage T> void WriteRecord(TuiProfile& AStore, const T& ARecord) {
    AStore.Write(RecordBytes(ARecord));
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

// The names of the other values under the program's key; a profile named
// like one of them would overwrite it with its next save.
constexpr std::string_view kReservedValueNames[] = {
    kProfileSettingGroupValueName, kAllGamesInfoValueName, kRecordMacroValueName,
    kProfileIDValueName};

// The names the five stored profiles are kept under. A stored name is taken
// when it names a file inside its folder and no other stored value or other
// profile's name equals it, compared as the registry compares names;
// otherwise the factory name serves. Factory names never collide with each
// other or with the reserved names, so the loop settles.
std::array<std::u16string, kStoredProfileCount>
UsableProfileFileNames(const TProfileSettingGroup& AGroup) {
    std::array<std::u16string, kStoredProfileCount> names;
    std::array<std::optional<std::string>, kStoredProfileCount> folded;
    for (int n = 0; n < kStoredProfileCount; ++n) {
        names[n] = ReadText(AGroup.ProfileSettingList[n].ProfileFileName);
        folded[n] = FoldRegistryName(Utf16ToUtf8(names[n]));
        const bool reserved = std::any_of(
            std::begin(kReservedValueNames), std::end(kReservedValueNames),
            [&](std::string_view name) { return folded[n] == FoldRegistryName(name); });
        if (!IsPlainFileName(names[n]) || !folded[n] || reserved) {
            names[n] = FactoryProfileFileName(n);
            folded[n] = FoldRegistryName(Utf16ToUtf8(names[n]));
        }
    }
    // Every profile that shares its own name gives way, not just the first.
    for (bool changed = true; changed;) {
        std::array<bool, kStoredProfileCount> givesWay{};
        for (int n = 0; n < kStoredProfileCount; ++n)
            givesWay[n] = std::count(folded.begin(), folded.end(), folded[n]) > 1 &&
                          names[n] != FactoryProfileFileName(n);
        changed = false;
        for (int n = 0; n < kStoredProfileCount; ++n) {
            if (!givesWay[n])
                continue;
            names[n] = FactoryProfileFileName(n);
            folded[n] = FoldRegistryName(Utf16ToUtf8(names[n]));
            changed = true;
        }
    }
    return names;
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

    const auto fileNames = UsableProfileFileNames(FProfileSettingGroup);
    for (int n = 0; n < kStoredProfileCount; ++n)
        LoadStoredProfile(n, fileNames[n]);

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
        FStartupNotices.push_back(
            {AStore.FileName(), AStore.Size(), recordSize, TDMNoticeKind::SizeDiffers, {}});
    // A short image grows with zero bytes, so it never shows another record's
    // tail; a longer one keeps its extra bytes, which later saves carry along.
    if (AStore.Size() < recordSize)
        AStore.SetSize(recordSize);
}

void TDM::Notice(const TuiProfile& AStore, TDMNoticeKind AKind, std::string ADetail) {
    FStartupNotices.push_back({AStore.FileName(), AStore.Size(), AStore.Size(), AKind,
                               std::move(ADetail)});
}

std::u16string TDM::UsableProfileFolder(int AProfileIndex) {
    const std::u16string stored =
        ReadText(FProfileSettingGroup.ProfileSettingList[AProfileIndex].ProfileFolder);
    // A relative folder would put the files wherever the program happens to run.
    if (stored.empty() || PathFromRecordText(stored).is_absolute())
        return stored;
    return RecordTextFromPath(GetProfileFolder());
}

void TDM::LoadStoredProfile(int AProfileIndex, const std::u16string& AFileName) {
    TuiProfile& store = *FProfileGroup[static_cast<std::size_t>(AProfileIndex)];
    const TPROFILESETTINGINFO& entry = FProfileSettingGroup.ProfileSettingList[AProfileIndex];

    ConfigureStore(store, Utf16ToUtf8(AFileName), kMouseProfileInfoSize);
    store.SetOnRestoreToDefault([this](TMemoryStream& AStream) { RestoreProfile(AStream); });
    const std::u16string storedName = ReadText(entry.ProfileFileName);
    if (storedName != AFileName && IsPlainFileName(storedName))
        Notice(store, TDMNoticeKind::FileNameRefused, Utf16ToUtf8(storedName));
    const std::u16string folder = UsableProfileFolder(AProfileIndex);
    if (folder != ReadText(entry.ProfileFolder))
        Notice(store, TDMNoticeKind::FolderRefused, Utf16ToUtf8(ReadText(entry.ProfileFolder)));
    FProfileFolders[AProfileIndex] = folder;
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
        const std::string file = Utf16ToUtf8(JoinNativePath(folder, AFileName));
        std::error_code error;
        const bool exists = fs::exists(PathFromUtf8(file), error);
        if (!exists && !error) {
            store.RestoreToDefault();
            store.SaveStreamToFile(file);
        } else if (exists && store.LoadStreamFromFile(file)) {
            FitStore(store, kMouseProfileInfoSize);
        } else {
            // There but unreadable (no permission, too large, not a file):
            // the user's file stays as it is, and the profile starts from
            // factory values that are not saved over it.
            store.RestoreToDefault();
            FFileHeldBack[AProfileIndex] = true;
            Notice(store, TDMNoticeKind::FileUnreadable, file);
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

bool TDM::SaveStoreToFile(int AProfileIndex) {
    if (FFileHeldBack[AProfileIndex])
        return false;
    TuiProfile& store = *FProfileGroup[static_cast<std::size_t>(AProfileIndex)];
    // A folder removed since the start is made again, as the first run makes
    // it; the store takes it once it exists.
    if (const std::u16string& folder = FProfileFolders[AProfileIndex]; !folder.empty()) {
        std::error_code error;
        fs::create_directories(PathFromRecordText(folder), error);
        store.SetFilePath(Utf16ToUtf8(folder));
    }
    return store.SaveStreamToFile();
}

bool TDM::SaveCurrentProfileInfoToFile() {
    return SaveStoreToFile(FProfileIndex);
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
    for (int n = 0; n < kStoredProfileCount; ++n)
        saved &= SaveStoreToFile(n);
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
    // An imported profile replaces the stored one whole, at the record's size;
    // the user chose it, so it may go over a file that could not be read.
    CurrentStore().SetSize(static_cast<std::int64_t>(kMouseProfileInfoSize));
    CurrentStore().Write(AImage.first(kMouseProfileInfoSize));
    FFileHeldBack[FProfileIndex] = false;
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

// A restore is the user's choice: the restored profile may go over a file
// that could not be read.
void TDM::RestoreCurrentProfileInfoToDefault() {
    CurrentStore().RestoreToDefault();
    FFileHeldBack[FProfileIndex] = false;
    RefreshWorkingCopy();
}

void TDM::RestoreAllProfileInfoToDefault() {
    for (TuiProfile* store : FProfileGroup)
        store->RestoreToDefault();
    FFileHeldBack.fill(false);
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
