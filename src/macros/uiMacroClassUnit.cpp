/*
 * Holds a macro library as a vector of records, the index of the current record, and one
 * TuiActionsClass editor over that record. The editor writes its changes straight into the library
 * through EditedRecord. Every library change made here ends in RebuildEditor, which swaps in a
 * fresh editor over the current record, so the editor's copied header never stays stale. Renumber
 * rewrites each record's nMacroIndex to its position after additions, deletions and moves. Name
 * lookups compare MacroNamePart of the argument exactly against the stored name.
 */
#include "macros/uiMacroClassUnit.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "macros/MacroCheck.h"
#include "macros/MacroRecord.h"

namespace qv {

TuiMacroClass::TuiMacroClass(const TMACROKEYINFOLIST& AMacroKeyInfoList) {
    SetMacroKeyInfoList(AMacroKeyInfoList);
}

void TuiMacroClass::SetMacroListIndex(int AIndex) {
    if (!IsValidMacro(AIndex))
        return;
    FMacroListIndex = AIndex;
    RebuildEditor();
}

std::optional<TMACROKEYINFO> TuiMacroClass::CurrentMacroKeyInfo() const {
    return GetMacroItem(FMacroListIndex);
}

void TuiMacroClass::SetMacroKeyInfoList(const TMACROKEYINFOLIST& AMacroKeyInfoList) {
    // A stored count above the record's 21 slots is invalid data; it is
    // deliberately clamped so that nothing is read past the record.
    const int stored = std::min<int>(AMacroKeyInfoList.nMacroInfoCount, kMacroLibraryCapacity);
    // Stops at the clamped stored count or at the library's capacity, whichever comes first,
    // counting any records already held.
    for (int i = 0; i < stored && MacroListCount() < kMacroLibraryCapacity; ++i)
        FMacroKeyInfoList.push_back(AMacroKeyInfoList.MacroInfos[i]);
    // An empty list leaves the index as it was, and RebuildEditor drops the editor if that index
    // names no record.
    if (!IsEmpty())
        FMacroListIndex = 0;
    RebuildEditor();
}

void TuiMacroClass::GetMacroKeyInfoList(TMACROKEYINFOLIST& AMacroKeyInfoList) const {
    // Only the first MacroListCount slots of the output are written; later slots keep what the
    // caller passed in.
    AMacroKeyInfoList.nMacroInfoCount = static_cast<std::uint16_t>(MacroListCount());
    std::copy(FMacroKeyInfoList.begin(), FMacroKeyInfoList.end(), AMacroKeyInfoList.MacroInfos);
}

std::optional<TMACROKEYINFO> TuiMacroClass::GetMacroItem(int AIndex) const {
    if (!IsValidMacro(AIndex))
        return std::nullopt;
    // Returned by value, so the caller's copy does not follow later edits.
    return FMacroKeyInfoList[AIndex];
}

bool TuiMacroClass::CreateNewMacro(std::u16string_view AMacroName) {
    // Beyond the record's slots a macro could never be stored.
    if (MacroListCount() >= kMacroLibraryCapacity)
        return false;
    auto record = ZeroRecord<TMACROKEYINFO>();
    WriteText(record.szMacroName, MacroNamePart(AMacroName));
    // The new record is zero apart from its name; it is appended, numbered by Renumber, and made
    // current.
    FMacroKeyInfoList.push_back(record);
    Renumber();
    FMacroListIndex = MacroListCount() - 1;
    RebuildEditor();
    return true;
}

bool TuiMacroClass::DeleteMacro(int AIndex) {
    if (!IsValidMacro(AIndex))
        return false;
    FMacroKeyInfoList.erase(FMacroKeyInfoList.begin() + AIndex);
    Renumber();
    // Past the end means the last macro; an empty library gives -1.
    if (FMacroListIndex >= MacroListCount())
        FMacroListIndex = MacroListCount() - 1;
    RebuildEditor();
    return true;
}

bool TuiMacroClass::DeleteMacro(std::u16string_view AMacroName) {
    // An unknown name gives -1, which DeleteMacro rejects, so nothing is removed and false is
    // returned.
    return DeleteMacro(IndexOfMacroName(AMacroName));
}

bool TuiMacroClass::MacroExists(std::u16string_view AMacroName) const {
    return IndexOfMacroName(AMacroName) >= 0;
}

int TuiMacroClass::IndexOfMacroName(std::u16string_view AMacroName) const {
    // The argument is cut the way stored names are written, so a name longer than the limit still
    // finds its record; with repeated names the first match wins.
    const std::u16string_view name = MacroNamePart(AMacroName);
    for (int i = 0; i < MacroListCount(); ++i)
        if (ReadText(FMacroKeyInfoList[i].szMacroName) == name)
            return i;
    return -1;
}

bool TuiMacroClass::SaveBackCurrentMacroKeyInfo(const TMACROKEYINFO& AMacroKeyInfo) {
    if (!IsValidMacro(FMacroListIndex))
        return false;
    // The whole record, header included, is replaced, and the editor is rebuilt over the new one.
    FMacroKeyInfoList[FMacroListIndex] = AMacroKeyInfo;
    RebuildEditor();
    return true;
}

bool TuiMacroClass::SetMacroLoopValue(int AIndex, int ALoopValue) {
    if (!IsValidMacro(AIndex))
        return false;
    // Clamped rather than wrapped: -1 stores 0 and 70000 stores 65535.
    FMacroKeyInfoList[AIndex].nLoopCount =
        static_cast<std::uint16_t>(std::clamp(ALoopValue, 0, 65535));
    // The editor's copy of the header must carry the new count, or its next
    // write-back would restore the old one.
    RebuildEditor();
    return true;
}

template <class Insert>
bool TuiMacroClass::InsertBlock(const TMACROKEYINFO& AMacroKeyInfo, int AIndex, Insert AInsert) {
    if (!FCurrentMacroAction)
        return false;
    // Taken first: the editor writes into the library while it inserts.
    const std::vector<TMACROKEY> block(AMacroKeyInfo.MacroList,
                                       AMacroKeyInfo.MacroList + StoredActionCount(AMacroKeyInfo));
    // The position is judged once for the whole block: checked action by
    // action, a negative one would start inserting part-way through the block.
    const bool inside = AIndex >= 0 && AIndex <= FCurrentMacroAction->MacroListCount();
    // Positions advance with i, so the block keeps its order. InsertMacro of X,Y at 1 into A,B,C
    // gives A,X,Y,B,C; once the editor is full, the remaining actions are skipped.
    for (int i = 0; inside && i < static_cast<int>(block.size()); ++i)
        if (!FCurrentMacroAction->IsFull())
            AInsert(*FCurrentMacroAction, block[i], AIndex + i);
    // Each insert has already written into the library; the new editor starts from the updated
    // record with its first action current.
    RebuildEditor();
    return true;
}

bool TuiMacroClass::InsertMacroAfter(const TMACROKEYINFO& AMacroKeyInfo, int AIndex) {
    return InsertBlock(AMacroKeyInfo, AIndex,
                       [](TuiActionsClass& AEditor, const TMACROKEY& AAction, int APosition) {
                           AEditor.InsertActionAfter(AAction, APosition);
                       });
}

bool TuiMacroClass::InsertMacro(const TMACROKEYINFO& AMacroKeyInfo, int AIndex) {
    return InsertBlock(AMacroKeyInfo, AIndex,
                       [](TuiActionsClass& AEditor, const TMACROKEY& AAction, int APosition) {
                           AEditor.InsertAction(AAction, APosition);
                       });
}

bool TuiMacroClass::ReNameMacro(std::u16string_view AMacroName, int AIndex) {
    if (!IsValidMacro(AIndex))
        return false;
    TMACROKEYINFO& record = FMacroKeyInfoList[AIndex];
    // The field is zeroed first so that no unit of the old name remains after a shorter new one.
    std::memset(record.szMacroName, 0, sizeof record.szMacroName);
    WriteText(record.szMacroName, MacroNamePart(AMacroName));
    // Otherwise the editor's next write-back would restore the old name.
    RebuildEditor();
    return true;
}

bool TuiMacroClass::MoveUpMacro(int AIndex) {
    if (!IsValidMacro(AIndex) || AIndex == 0)
        return false;
    std::swap(FMacroKeyInfoList[AIndex], FMacroKeyInfoList[AIndex - 1]);
    Renumber();
    // The current index follows the swap, so the same macro stays current.
    if (FMacroListIndex == AIndex)
        FMacroListIndex = AIndex - 1;
    else if (FMacroListIndex == AIndex - 1)
        FMacroListIndex = AIndex;
    RebuildEditor();
    return true;
}

bool TuiMacroClass::MoveDownMacro(int AIndex) {
    if (!IsValidMacro(AIndex) || AIndex == MacroListCount() - 1)
        return false;
    std::swap(FMacroKeyInfoList[AIndex], FMacroKeyInfoList[AIndex + 1]);
    Renumber();
    if (FMacroListIndex == AIndex)
        FMacroListIndex = AIndex + 1;
    else if (FMacroListIndex == AIndex + 1)
        FMacroListIndex = AIndex;
    RebuildEditor();
    return true;
}

int TuiMacroClass::CheckAllErrors() {
    int withErrors = 0;
    for (TMACROKEYINFO& record : FMacroKeyInfoList) {
        // Errors are counted over the clamped stored actions of each record; the result is the
        // number of macros with errors, not the sum of their errors.
        const int errors = CountMacroErrors(
            std::span<const TMACROKEY>(record.MacroList, StoredActionCount(record)));
        record.HaveErrors = errors > 0 ? 1 : 0;
        record.ErrorCount = errors;
        withErrors += record.HaveErrors;
    }
    // Rebuilt so the editor's header copy carries the new error fields into its next write-back.
    RebuildEditor();
    return withErrors;
}

TMACROKEYINFO* TuiMacroClass::EditedRecord(int AIndex) {
    // Null for an out-of-range index lets an editor skip its write-back once its slot is gone.
    return IsValidMacro(AIndex) ? &FMacroKeyInfoList[AIndex] : nullptr;
}

void TuiMacroClass::Renumber() {
    for (std::size_t i = 0; i < FMacroKeyInfoList.size(); ++i)
        FMacroKeyInfoList[i].nMacroIndex = static_cast<std::uint16_t>(i);
}

void TuiMacroClass::RebuildEditor() {
    // The old editor is released here; it never outlives the record it edits.
    if (!IsValidMacro(FMacroListIndex)) {
        FCurrentMacroAction.reset();
        return;
    }
    // The editor gets this library and the current index, so its write-backs land in the slot it
    // was built from.
    FCurrentMacroAction.reset(
        new TuiActionsClass(FMacroKeyInfoList[FMacroListIndex], *this, FMacroListIndex));
}

} // namespace qv
