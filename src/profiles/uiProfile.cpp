/*
 * Keeps one record image as a bounded in-memory byte stream and copies it whole between that
 * stream and either a binary registry value or a file. TMemoryStream checks every size, position
 * and write against kMaxProfileStreamSize. TuiProfile wraps the stream and reads and writes it
 * from position 0. Each load or save first asks its before-handler, which can veto, then checks
 * the location and moves the bytes; only on success does it call its after-handler with the
 * stream.
 */
#include "profiles/uiProfile.h"

#include "profiles/NativePath.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/RegularFile.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace qv {

namespace fs = std::filesystem;

namespace {

// Both ends are inclusive, so exactly kMaxProfileStreamSize is accepted and negative values are
// not.
bool InStreamRange(std::int64_t value) {
    return value >= 0 && value <= kMaxProfileStreamSize;
}

// The program's texts are UTF-8; a plain std::string would be taken in the
// system code page on Windows.
fs::path PathFromUtf8(const std::string& text) {
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

// Profile files are user documents: a new one is made as the user's other
// documents are, as the umask allows.
constexpr fs::perms kDocumentPermissions = fs::perms::owner_read | fs::perms::owner_write |
                                           fs::perms::group_read | fs::perms::group_write |
                                           fs::perms::others_read | fs::perms::others_write;

} // namespace

bool TMemoryStream::SetSize(std::int64_t size) {
    if (!InStreamRange(size))
        return false;
    // Growing fills the new bytes with zero, and shrinking drops the tail. position_ is left as it
    // was, even past the new end.
    bytes_.resize(static_cast<std::size_t>(size), 0);
    return true;
}

bool TMemoryStream::SetPosition(std::int64_t position) {
    if (!InStreamRange(position))
        return false;
    position_ = position;
    return true;
}

std::int64_t TMemoryStream::Write(std::span<const std::uint8_t> buffer) {
    const auto count = static_cast<std::int64_t>(buffer.size());
    // Comparing count with the room left, rather than adding first, keeps position_ + count from
    // overflowing. With position_ at kMaxProfileStreamSize - 4, an 8-byte write returns 0 and
    // changes nothing.
    if (count > kMaxProfileStreamSize - position_)
        return 0;
    const std::int64_t end = position_ + count;
    // A position past the end is allowed, so this resize also zero-fills the gap between the old
    // end and position_.
    if (end > Size())
        bytes_.resize(static_cast<std::size_t>(end), 0);
    std::copy(buffer.begin(), buffer.end(), bytes_.begin() + position_);
    position_ = end;
    return count;
}

std::int64_t TMemoryStream::Read(std::span<std::uint8_t> buffer) {
    // After a shrink, position_ may exceed Size(). The clamp then makes available 0, so nothing is
    // copied from outside the buffer.
    const std::int64_t available = std::max<std::int64_t>(Size() - position_, 0);
    const std::int64_t count = std::min(available, static_cast<std::int64_t>(buffer.size()));
    if (count == 0)
        return 0;
    std::copy_n(bytes_.begin() + position_, count, buffer.begin());
    position_ += count;
    return count;
}

void TMemoryStream::Assign(std::vector<std::uint8_t> bytes) {
    bytes_ = std::move(bytes);
    position_ = 0;
}

void TuiProfile::SetFilePath(const std::string& AFilePath) {
    if (AFilePath == FFilePath)
        return;
    std::error_code error;
    // The error_code overload turns failures such as denied access into false instead of throwing,
    // so any folder that cannot be confirmed is ignored.
    if (!fs::is_directory(PathFromUtf8(AFilePath), error))
        return;
    FFilePath = AFilePath;
    // Load and save build the file as FFilePath + FFileName, which relies on this trailing
    // separator.
    EnsureTrailingSeparator(FFilePath);
}

bool TuiProfile::SetSize(std::int64_t ASize) {
    // An unchanged size returns true without rewinding, so the position stays where it was.
    if (ASize == FMemoryStream.Size())
        return true;
    if (!FMemoryStream.SetSize(ASize))
        return false;
    FMemoryStream.SetPosition(0);
    return true;
}

std::int64_t TuiProfile::Write(std::span<const std::uint8_t> Buffer) {
    FMemoryStream.SetPosition(0);
    return FMemoryStream.Write(Buffer);
}

std::int64_t TuiProfile::Read(std::span<std::uint8_t> Buffer) {
    FMemoryStream.SetPosition(0);
    return FMemoryStream.Read(Buffer);
}

bool TuiProfile::Allowed(const TuiProfileEvent& ABefore) {
    // With no handler the operation goes ahead. A handler gets the stream by reference, so it may
    // change the stream before the operation uses it.
    bool bContinue = true;
    if (ABefore)
        ABefore(FMemoryStream, bContinue);
    return bContinue;
}

void TuiProfile::Notify(const TuiProfileEvent2& AAfter) {
    if (AAfter)
        AAfter(FMemoryStream);
}

bool TuiProfile::RegistryLocationUsable() const {
    return (FRootKey == RegistryRoot::CurrentUser || FRootKey == RegistryRoot::LocalMachine) &&
           !FKeyPath.empty() && !FFileName.empty();
}

bool TuiProfile::LoadStreamFromRegistry() {
    if (!Allowed(FOnBeforeLoadFromRegistry) || !RegistryLocationUsable())
        return false;
    // A key that cannot be opened is a failure like a missing value: the
    // owner then falls back to factory values instead of trusting the stream.
    const RegistryOpenResult opened =
        FRegistry.OpenKey(FRootKey, FKeyPath, RegistryOpen::CreateMissing);
    if (opened.status != RegistryStatus::Ok)
        return false;
    RegistryReadResult read = opened.key->ReadValue(FFileName);
    if (read.status != RegistryStatus::Ok || read.value.type != RegistryValueType::Binary ||
        !InStreamRange(static_cast<std::int64_t>(read.value.data.size())))
        return false;
    std::vector<std::uint8_t>& data = read.value.data;
    // When the sizes match, copying into the existing storage keeps the vector, so spans taken
    // earlier from Bytes() stay valid and the position is kept. A different size or an empty
    // stream is replaced through Assign, which rewinds to 0.
    if (FMemoryStream.Size() != static_cast<std::int64_t>(data.size()) || FMemoryStream.Size() == 0)
        FMemoryStream.Assign(std::move(data));
    else
        std::copy(data.begin(), data.end(), FMemoryStream.Bytes().begin());
    Notify(FOnAfterLoadFromRegistry);
    return true;
}

bool TuiProfile::SaveStreamToRegistry() {
    if (!Allowed(FOnBeforeSaveToRegistry) || !RegistryLocationUsable())
        return false;
    const RegistryOpenResult opened =
        FRegistry.OpenKey(FRootKey, FKeyPath, RegistryOpen::CreateMissing);
    if (opened.status != RegistryStatus::Ok)
        return false;
    if (opened.key->WriteValue(FFileName, RegistryValueType::Binary, FMemoryStream.Bytes()) !=
        RegistryStatus::Ok)
        return false;
    Notify(FOnAfterSaveToRegistry);
    return true;
}

bool TuiProfile::ReplaceStreamFromFile(const fs::path& AFile) {
    const FileReadResult read =
        ReadRegularFile(AFile, static_cast<std::size_t>(kMaxProfileStreamSize));
    if (!read.Ok())
        return false;
    // ReadRegularFile is given the stream limit, so an oversized or unreadable file returns false
    // before Assign and the stream keeps its old contents.
    FMemoryStream.Assign({read.bytes.begin(), read.bytes.end()});
    return true;
}

bool TuiProfile::WriteStreamToFile(const fs::path& AFile) {
    return !WriteFileAtomically(AFile, FMemoryStream.Bytes(), kDocumentPermissions);
}

bool TuiProfile::LoadStreamFromFile() {
    if (!Allowed(FOnBeforeLoadFromFile) || FFilePath.empty())
        return false;
    const fs::path file = PathFromUtf8(FFilePath + FFileName);
    std::error_code error;
    if (!fs::is_regular_file(file, error) || !ReplaceStreamFromFile(file))
        return false;
    Notify(FOnAfterLoadFromFile);
    return true;
}

bool TuiProfile::LoadStreamFromFile(const std::string& strFilewithpath) {
    const fs::path file = PathFromUtf8(strFilewithpath);
    std::error_code error;
    // The file is checked again after the before-handler, so a handler that removes the file is
    // seen before reading.
    if (!fs::is_regular_file(file, error) || !Allowed(FOnBeforeLoadFromFile) ||
        !fs::is_regular_file(file, error) || !ReplaceStreamFromFile(file))
        return false;
    Notify(FOnAfterLoadFromFile);
    return true;
}

bool TuiProfile::SaveStreamToFile() {
    if (!Allowed(FOnBeforeSaveToFile) || FFilePath.empty() ||
        !WriteStreamToFile(PathFromUtf8(FFilePath + FFileName)))
        return false;
    Notify(FOnAfterSaveToFile);
    return true;
}

bool TuiProfile::SaveStreamToFile(const std::string& strFileWithPath) {
    // Asked before the folder is made, so that a veto leaves the disk as it was.
    if (!Allowed(FOnBeforeSaveToFile))
        return false;
    const fs::path file = PathFromUtf8(strFileWithPath);
    const fs::path folder = file.parent_path();
    std::error_code error;
    // create_directory makes only the last folder, so a path whose grandparent is missing fails
    // here. A bare file name has an empty parent and is written relative to the current directory.
    if (!folder.empty() && !fs::is_directory(folder, error) && !fs::create_directory(folder, error))
        return false;
    if (!WriteStreamToFile(file))
        return false;
    Notify(FOnAfterSaveToFile);
    return true;
}

void TuiProfile::RestoreToDefault() {
    if (FOnRestoreToDefault)
        FOnRestoreToDefault(FMemoryStream);
}

} // namespace qv
