// The stream store: one record image held in memory, moved unchanged and
// whole to and from a binary registry value or a file. It knows nothing of
// the record's layout; the registry value or the file is exactly the
// stream's bytes. The profile set manager keeps one per stored record and
// supplies the factory values through the restore event.
#pragma once

#include "platform/registry/Registry.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace qv {

// No record of this program comes close to this; larger streams, files and
// values are refused rather than held in memory.
inline constexpr std::int64_t kMaxProfileStreamSize = 16 * 1024 * 1024;

// A growable byte stream with a size and a position. Bytes it gains are zero.
class TMemoryStream {
public:
    std::int64_t Size() const { return static_cast<std::int64_t>(bytes_.size()); }
    // Refused (false, nothing changes) outside 0..kMaxProfileStreamSize. The
    // position stays where it was, also beyond a shrunk end.
    bool SetSize(std::int64_t size);
    std::int64_t Position() const { return position_; }
    // Refused (false) outside 0..kMaxProfileStreamSize.
    bool SetPosition(std::int64_t position);

    // Writes at the position, growing the stream as needed; returns the count
    // written (0 when the stream would outgrow its limit) and moves past it.
    std::int64_t Write(std::span<const std::uint8_t> buffer);
    // Copies from the position up to the end; returns the count copied and
    // moves past it.
    std::int64_t Read(std::span<std::uint8_t> buffer);

    std::span<std::uint8_t> Bytes() { return bytes_; }
    std::span<const std::uint8_t> Bytes() const { return bytes_; }
    // The stream becomes exactly `bytes`, position 0.
    void Assign(std::vector<std::uint8_t> bytes);

private:
    std::vector<std::uint8_t> bytes_;
    std::int64_t position_ = 0;
};

using TuiProfileOnRestoreToDefault = std::function<void(TMemoryStream& AStream)>;
// bContinue arrives true; setting it false cancels the operation.
using TuiProfileEvent = std::function<void(TMemoryStream& AStream, bool& bContinue)>;
using TuiProfileEvent2 = std::function<void(TMemoryStream& AStream)>;

class TuiProfile {
public:
    // The registry must outlive the component.
    explicit TuiProfile(Registry& ARegistry) : FRegistry(ARegistry) {}
    TuiProfile(const TuiProfile&) = delete;
    TuiProfile& operator=(const TuiProfile&) = delete;

    RegistryRoot RootKey() const { return FRootKey; }
    void SetRootKey(RegistryRoot ARootKey) { FRootKey = ARootKey; }
    const std::string& KeyPath() const { return FKeyPath; }
    void SetKeyPath(const std::string& AKeyPath) { FKeyPath = AKeyPath; }
    // Also the name of the registry value.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& AFileName) { FFileName = AFileName; }
    // Empty, or a folder ending with the native separator.
    const std::string& FilePath() const { return FFilePath; }
    // Taken only when it differs and the folder exists; a missing folder
    // silently keeps the previous one.
    void SetFilePath(const std::string& AFilePath);
    std::int64_t Size() const { return FMemoryStream.Size(); }
    // When different: resizes (new bytes zero) and moves the position to 0.
    // Refused (false) outside 0..kMaxProfileStreamSize.
    bool SetSize(std::int64_t ASize);

    TMemoryStream& Stream() { return FMemoryStream; }
    const TMemoryStream& Stream() const { return FMemoryStream; }

    // From position 0: writes all of `Buffer`, growing a smaller stream to its
    // size; a larger stream keeps its size and tail. Returns the count written.
    std::int64_t Write(std::span<const std::uint8_t> Buffer);
    // From position 0: copies min(buffer size, stream size) bytes; the rest of
    // `Buffer` is untouched. Returns the count copied.
    std::int64_t Read(std::span<std::uint8_t> Buffer);

    // The value FileName under RootKey\KeyPath. False when vetoed, when the
    // root is neither HKEY_CURRENT_USER nor HKEY_LOCAL_MACHINE, the key path
    // or file name is empty, the key cannot be opened, or the value is
    // missing, not binary or unreadable; the stream is then unchanged.
    bool LoadStreamFromRegistry();
    bool SaveStreamToRegistry();
    // FilePath + FileName; false when vetoed, FilePath is empty, or the file
    // is missing, unreadable or larger than kMaxProfileStreamSize.
    bool LoadStreamFromFile();
    bool LoadStreamFromFile(const std::string& strFilewithpath);
    // Replaces the file atomically; false when vetoed, FilePath is empty or
    // the write fails.
    bool SaveStreamToFile();
    // Creates the file's folder (one level) when missing.
    bool SaveStreamToFile(const std::string& strFileWithPath);
    // Lets OnRestoreToDefault fill the stream in place; the owner sizes it.
    void RestoreToDefault();

    const TuiProfileOnRestoreToDefault& OnRestoreToDefault() const { return FOnRestoreToDefault; }
    void SetOnRestoreToDefault(TuiProfileOnRestoreToDefault AHandler) {
        FOnRestoreToDefault = std::move(AHandler);
    }
    const TuiProfileEvent& OnBeforeSaveToRegistry() const { return FOnBeforeSaveToRegistry; }
    void SetOnBeforeSaveToRegistry(TuiProfileEvent AHandler) {
        FOnBeforeSaveToRegistry = std::move(AHandler);
    }
    const TuiProfileEvent& OnBeforeSaveToFile() const { return FOnBeforeSaveToFile; }
    void SetOnBeforeSaveToFile(TuiProfileEvent AHandler) {
        FOnBeforeSaveToFile = std::move(AHandler);
    }
    const TuiProfileEvent& OnBeforeLoadFromRegistry() const { return FOnBeforeLoadFromRegistry; }
    void SetOnBeforeLoadFromRegistry(TuiProfileEvent AHandler) {
        FOnBeforeLoadFromRegistry = std::move(AHandler);
    }
    const TuiProfileEvent& OnBeforeLoadFromFile() const { return FOnBeforeLoadFromFile; }
    void SetOnBeforeLoadFromFile(TuiProfileEvent AHandler) {
        FOnBeforeLoadFromFile = std::move(AHandler);
    }
    const TuiProfileEvent2& OnAfterSaveToRegistry() const { return FOnAfterSaveToRegistry; }
    void SetOnAfterSaveToRegistry(TuiProfileEvent2 AHandler) {
        FOnAfterSaveToRegistry = std::move(AHandler);
    }
    const TuiProfileEvent2& OnAfterSaveToFile() const { return FOnAfterSaveToFile; }
    void SetOnAfterSaveToFile(TuiProfileEvent2 AHandler) {
        FOnAfterSaveToFile = std::move(AHandler);
    }
    const TuiProfileEvent2& OnAfterLoadFromRegistry() const { return FOnAfterLoadFromRegistry; }
    void SetOnAfterLoadFromRegistry(TuiProfileEvent2 AHandler) {
        FOnAfterLoadFromRegistry = std::move(AHandler);
    }
    const TuiProfileEvent2& OnAfterLoadFromFile() const { return FOnAfterLoadFromFile; }
    void SetOnAfterLoadFromFile(TuiProfileEvent2 AHandler) {
        FOnAfterLoadFromFile = std::move(AHandler);
    }

private:
    bool Allowed(const TuiProfileEvent& ABefore);
    void Notify(const TuiProfileEvent2& AAfter);
    bool RegistryLocationUsable() const;
    bool ReplaceStreamFromFile(const std::filesystem::path& AFile);
    bool WriteStreamToFile(const std::filesystem::path& AFile);

    Registry& FRegistry;
    TMemoryStream FMemoryStream;
    RegistryRoot FRootKey = RegistryRoot::CurrentUser;
    std::string FKeyPath;
    std::string FFileName;
    std::string FFilePath;
    TuiProfileOnRestoreToDefault FOnRestoreToDefault;
    TuiProfileEvent FOnBeforeSaveToRegistry;
    TuiProfileEvent FOnBeforeSaveToFile;
    TuiProfileEvent FOnBeforeLoadFromRegistry;
    TuiProfileEvent FOnBeforeLoadFromFile;
    TuiProfileEvent2 FOnAfterSaveToRegistry;
    TuiProfileEvent2 FOnAfterSaveToFile;
    TuiProfileEvent2 FOnAfterLoadFromRegistry;
    TuiProfileEvent2 FOnAfterLoadFromFile;
};

} // namespace qv
