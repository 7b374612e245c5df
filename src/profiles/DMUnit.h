// The profile set manager: owns every stored record of the program and the
// working copy of the profile being edited.
//
// The mouse keeps two on-board slots; each slot shows one of five stored
// profiles (the profile set maps them, slot 0 to profile 0 and slot 1 to
// profile 1). Each stored record lives in its own stream store, which moves it
// to and from the registry and the profile files. Creation loads everything,
// falling back to factory values; after that nothing is saved unless a save
// operation is called (the window decides when).
//
// Stored values are not trusted: a current slot other than 0 or 1 reads as
// slot 0, a slot mapped outside the five profiles shows profile 0, and every
// store holds exactly one record whatever size its stored image had (a short
// image is completed with zero bytes and reported in StartupNotices). A
// stored file name must name a file of its own: one that leaves its folder,
// or names another stored value or another profile's file, gives way to the
// factory name; a folder that is not an absolute path gives way to the
// profile folder. A profile file that exists but cannot be read is never
// replaced by factory values behind the user's back.
//
// Setting the HID collection that the device layer looks for is not done
// here: the device layer keeps the mouse's collection itself.
#pragma once

#include "platform/registry/Registry.h"
#include "profiles/OtherConfigSettings.h"
#include "profiles/ProfileFileDialog.h"
#include "profiles/pubunit_larkspur.h"
#include "profiles/uiProfile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Where every store keeps its value, and the names of the values.
inline constexpr RegistryRoot kDMRegistryRoot = RegistryRoot::CurrentUser;
inline constexpr std::string_view kDMRegistryKeyPath = "software\\Quorvanegmmouse";
inline constexpr std::string_view kProfileSettingGroupValueName = "LK3ProfileSettingGroup.pfd";
inline constexpr std::string_view kAllGamesInfoValueName = "LK3PROFILE.pfd";
inline constexpr std::string_view kRecordMacroValueName = "RecordRPROFILE.pfd";
// REG_DWORD: the current slot, written by a slot switch (StoreProfileIndex).
inline constexpr std::string_view kProfileIDValueName = "ProfileID";

// The profile file dialogs.
inline constexpr std::string_view kProfileFileFilter = "pfd|*.pfd";
inline constexpr std::string_view kProfileFileExtension = ".pfd";
// The folder that Save As creates and removes to learn whether it may write.
inline constexpr std::string_view kWriteProbeFolderName = "tmp2323";

// Results of ImportProfileFile and ExportProfileFile.
inline constexpr int kImportDone = 1;
inline constexpr int kImportCancelled = 2;
inline constexpr int kImportRefused = 3;
inline constexpr int kExportNotSaved = 0;
inline constexpr int kExportDone = 1;

// What the manager needs from outside.
struct TDMDependencies {
    Registry& registry; // must outlive the manager
    // The user's documents folder; nullopt when the desktop cannot name it.
    std::optional<std::filesystem::path> documentsFolder;
    // The operating system's default language ("0804"), for a new state record.
    std::string osDefaultLanguageShortId;
    // The local date and time as a day count (DayCount.h), for new profiles.
    std::function<double()> clock;
    // The live settings, read from config.ini once at creation.
    std::function<TLiveOtherConfig()> readOtherConfig;
};

// What creation found amiss in a store.
enum class TDMNoticeKind : std::uint8_t {
    // The stored image's size (StoredSize) was not its record's (RecordSize).
    SizeDiffers,
    // The profile's file (Detail) exists but could not be read: the store
    // holds factory values, and the file is kept from every save until the
    // profile is restored or imported.
    FileUnreadable,
    // The stored file name (Detail) would have named another stored value or
    // another profile's file: the factory name serves instead.
    FileNameRefused,
    // The stored folder (Detail) is not an absolute path: the profile folder
    // serves instead.
    FolderRefused,
};

struct TDMStoreNotice {
    std::string ValueName;
    std::int64_t StoredSize = 0;
    std::int64_t RecordSize = 0;
    TDMNoticeKind Kind = TDMNoticeKind::SizeDiffers;
    std::string Detail;
};

struct TImportResult {
    int Result = kImportCancelled; // kImportDone, kImportCancelled or kImportRefused
    // With kImportRefused: the translated warning to show under "Warning".
    std::string Warning;
    // With kImportDone: whether the registry took the imported profile.
    bool Stored = true;
};

class TDM {
public:
    // Creates the stores and loads everything (the program's start); see the
    // header comment for the fallbacks. Large: keep it on the heap.
    explicit TDM(TDMDependencies ADependencies);
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // The records the window reads and edits in place.
    TALLGAMESINFO FAllProfileSettingInfo;
    TProfileSettingGroup FProfileSettingGroup;
    TMouseProfileInfo FCurrentProfileInfo; // working copy of stored profile ProfileIndex()
    TLiveOtherConfig FOtherConfig;
    TMACROKEYINFO FRecordMacroInfo;

    int ProfileGroupIndex() const { return FProfileGroupIndex; } // 0 or 1
    int ProfileIndex() const { return FProfileIndex; }           // 0 to 4
    // The stored profile that slot AProfileGroupIndex shows; profile 0 for a
    // slot other than 0 or 1 and when the set maps the slot outside the five.
    int StoredProfileOfSlot(int AProfileGroupIndex) const;

    // False for an index other than 0 or 1. Otherwise the slot becomes
    // current and its stored profile is switched to.
    bool SwitchToProfileGroup(int AProfileGroupIndex);
    // False outside 0 to 4. Otherwise the working copy becomes that store's
    // image (the old working copy is not saved) and CurrentGame the index.
    bool SwitchToProfile(int AProfileIndex);

    // The working copy into the current store (memory only).
    void SaveBackToCurrentProfileInfo();
    // SaveBackToCurrentProfileInfo, then the current store to the registry.
    bool SaveCurrentProfileInfoToRegistry();
    // The current store to its file (profile folder + file name), making the
    // folder again when it has gone.
    bool SaveCurrentProfileInfoToFile();
    // The current store to AFile; the working copy is not written back first.
    bool SaveCurrentProfileInfoToFile(const std::string& AFile);
    // Each of the five stores to the registry (the two names do the same).
    bool SaveBackAllProfileInfo();
    bool SaveBackAllProfileInfoToRegistry();
    // Each of the five stores to its file.
    bool SaveBackAllProfileInfoToFile();
    // CurrentGame := ProfileIndex(); the state record into its store and to
    // the registry.
    bool SaveBackAllProfileSettingInfo();
    // The profile set record into its store (memory only).
    void SaveBackToProfileGroupSettingInfo();
    // ... and to the registry.
    bool SaveProfileGroupSettingInfoToRegistry();

    // False outside 0 to 4; otherwise copies that store's image.
    bool ReadProfileInfo(TMouseProfileInfo& AProfileInfo, int AProfileIndex) const;
    // False outside 0 to 4; otherwise AProfileInfo becomes that store's
    // record (memory only). The working copy is not touched.
    bool WriteProfileInfo(const TMouseProfileInfo& AProfileInfo, int AProfileIndex);
    // The current store takes the file when it holds at least a whole profile
    // (cut to the record's size); the working copy becomes the store's image
    // in every case. False when the file was not taken.
    bool LoadCurrentProfileInfoFromFile(const std::string& AFile);

    // Factory values into the current store, or into all five, in place: the
    // bytes the factory values do not name (Sensorlift, CPI level 10, button
    // entries 10 to 14, ...) stay. The working copy becomes the current store.
    void RestoreCurrentProfileInfoToDefault();
    void RestoreAllProfileInfoToDefault();

    // "RecordRPROFILE.pfd" into FRecordMacroInfo; a missing value keeps the
    // previous bytes (false).
    bool LoadRecordMacroInfoFromRegistry();

    static bool IsProfileGroupIndexInRange(int AIndex) { return AIndex == 0 || AIndex == 1; }

    // Load File: asks AChooser for a .pfd file starting in AInitialFolder. A
    // file that is not a whole profile of version 259 is refused and nothing
    // changes; otherwise it replaces the current stored profile whole, which
    // goes to the registry with the profile set.
    TImportResult ImportProfileFile(const std::string& AInitialFolder,
                                    const TFileChooser& AChooser);
    // Save As: asks AChooser for a file name (".pfd" added when it has none),
    // checks that the folder is writable by creating and removing
    // "tmp2323" in it (AMessages shows the refusal), then writes the current
    // store. kExportDone or kExportNotSaved.
    int ExportProfileFile(const std::string& AInitialFolder, const TFileChooser& AChooser,
                          const TPlainMessageSink& AMessages);

    // The profile folder in the documents folder, created when missing; empty
    // when the documents folder is unknown.
    std::filesystem::path GetProfileFolder() const;

    const std::vector<TDMStoreNotice>& StartupNotices() const { return FStartupNotices; }

private:
    void ConfigureStore(TuiProfile& AStore, std::string_view AValueName, std::size_t ARecordSize);
    // Makes the store hold exactly ARecordSize bytes; a loaded image of
    // another size is noted while starting.
    void FitStore(TuiProfile& AStore, std::size_t ARecordSize);
    void LoadStoredProfile(int AProfileIndex, const std::u16string& AFileName);
    // The folder stored profile AProfileIndex is kept in: its stored one, or
    // the profile folder when that is not an absolute path.
    std::u16string UsableProfileFolder(int AProfileIndex);
    // The store to its file, making its folder again when it has gone; false
    // for a file that could not be read at creation.
    bool SaveStoreToFile(int AProfileIndex);
    void Notice(const TuiProfile& AStore, TDMNoticeKind AKind, std::string ADetail);
    void RestoreProfileSet(TMemoryStream& AStream);
    void RestoreStateRecord(TMemoryStream& AStream);
    void RestoreProfile(TMemoryStream& AStream);
    TuiProfile& CurrentStore() { return *FProfileGroup[static_cast<std::size_t>(FProfileIndex)]; }
    // The first record's bytes of AImage into the current store; false (and
    // nothing changes) when AImage is shorter than a profile.
    bool TakeProfileImage(std::span<const std::uint8_t> AImage);
    // The working copy := the current store's image.
    void RefreshWorkingCopy();

    TDMDependencies FDependencies;
    bool FStarting = true;
    std::vector<TDMStoreNotice> FStartupNotices;

    TuiProfile uiProfileAllSettingInfo;
    TuiProfile uiProfileGame1;
    TuiProfile uiProfileGame2;
    TuiProfile uiProfileGame3;
    TuiProfile uiProfileGame4;
    TuiProfile uiProfileGame5;
    TuiProfile uiProfileSettingGroup;
    TuiProfile uiProfileRecordMacroInfo;
    // The stores of stored profiles 0 to 4.
    std::array<TuiProfile*, kStoredProfileCount> FProfileGroup;
    // Their folders, as taken at creation (empty: none).
    std::array<std::u16string, kStoredProfileCount> FProfileFolders;
    // Files that could not be read at creation: kept from saves until the
    // profile's content is replaced on purpose (restore or import).
    std::array<bool, kStoredProfileCount> FFileHeldBack{};

    int FProfileGroupIndex = 0;
    int FProfileIndex = 0;
};

// The window's record of the current slot: the integer value "ProfileID"
// under the program's key, written only when the key already exists. False
// when it was not written.
bool StoreProfileIndex(Registry& ARegistry, int AProfileGroupIndex);

// The interface language to activate: the state record's CurrentLanguage
// when the language list (ALanguageCount entries) holds it, else language 0.
int UsableLanguageIndex(const TALLGAMESINFO& AState, int ALanguageCount);

} // namespace qv
