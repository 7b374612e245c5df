/*
 * Finds, reads and writes the rules file. TAppProfileRulesFile caches the last read behind a stamp
 * made of existence, size and write time. Current rereads the file only when that stamp changes.
 * SetRule rereads the file, applies one change and writes the whole text atomically.
 */
#include "app/AppProfileRulesFile.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/RegularFile.h"

namespace qv {

namespace fs = std::filesystem;

fs::path AppProfileRulesPath(const fs::path& AUserConfigFolder) {
    return AUserConfigFolder / "quorvane" / kAppProfileRulesFileName;
}

TRulesRead ReadAppProfileRules(const fs::path& APath) {
    // The read is capped at the parser's own limit, and each read status is mapped to a rules
    // fault.
    const FileReadResult read = ReadRegularFile(APath, kAppProfileRulesFileLimit);
    switch (read.status) {
    case FileReadStatus::Ok:
        return TAppProfileRules::Parse(read.bytes);
    case FileReadStatus::NotFound:
        // A missing file means no rules and no error.
        return {};
    case FileReadStatus::TooLarge:
        return {TAppProfileRules(),
                TRulesError{TRulesFault::TooLarge, kAppProfileRulesFileLimit}};
    case FileReadStatus::NotRegular:
        return {TAppProfileRules(),
                TRulesError{TRulesFault::Unreadable, 0, "not a regular file"}};
    case FileReadStatus::Failed:
        break;
    }
    return {TAppProfileRules(), TRulesError{TRulesFault::Unreadable, 0, read.error.message()}};
}

TAppProfileRulesFile::TAppProfileRulesFile(fs::path APath) : FPath(std::move(APath)) {}

TAppProfileRulesFile::TStamp TAppProfileRulesFile::StampOf(const fs::path& APath) {
    TStamp stamp;
    std::error_code error;
    const fs::file_status status = fs::status(APath, error);
    // An absent or unreadable path gives a stamp with Exists false, so repeated calls while the
    // file stays missing keep the cached read.
    if (error || !fs::exists(status))
        return stamp;
    stamp.Exists = true;
    stamp.Size = fs::is_regular_file(status) ? fs::file_size(APath, error) : 0;
    stamp.Time = fs::last_write_time(APath, error);
    return stamp;
}

const TRulesRead& TAppProfileRulesFile::Current() {
    const TStamp stamp = StampOf(FPath);
    // The first call has no stamp and always reads.
    if (!FStamp || *FStamp != stamp) {
        FRead = ReadAppProfileRules(FPath);
        FStamp = stamp;
    }
    return FRead;
}

std::optional<TRulesError> TAppProfileRulesFile::SetRule(std::string_view AProgram, int ASlot) {
    // Afresh, so that an edit made by hand since the last read is kept.
    const TStamp before = StampOf(FPath);
    TRulesRead read = ReadAppProfileRules(FPath);
    FRead = read;
    // The stamp is taken before the read, so a change made during the read makes the next Current
    // read the file again.
    FStamp = before;
    if (read.Error)
        return read.Error;
    if (auto refused = read.Rules.Set(AProgram, ASlot))
        return refused;

    const std::string text = read.Rules.Serialise();
    // The text written must be one the reader takes back: a change that
    // would take it past the size cap is refused, and FRead keeps the
    // document as it was read.
    if (text.size() > kAppProfileRulesFileLimit)
        return TRulesError{TRulesFault::TooLarge, kAppProfileRulesFileLimit};
    std::error_code error;
    // The configuration folder may not exist yet, so it is created before writing.
    fs::create_directories(FPath.parent_path(), error);
    if (!error)
        error = WriteFileAtomically(
            FPath, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    if (error)
        return TRulesError{TRulesFault::NotWritten, 0, error.message()};
    // The cache is updated to the edited rules only after the write succeeds, and it is restamped
    // from the new file.
    FRead = std::move(read);
    FStamp = StampOf(FPath);
    return std::nullopt;
}

} // namespace qv
