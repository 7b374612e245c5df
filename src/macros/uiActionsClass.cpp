// The editor of one macro's action list (declared in uiMacroClassUnit.h).
#include <algorithm>
#include <utility>

#include "macros/MacroCheck.h"
#include "macros/MacroRecord.h"
#include "macros/uiMacroClassUnit.h"

namespace qv {

// Keeps a copy of the whole record as the source of the header for later write-backs; FMacroIndex
// is the slot in the owning TuiMacroClass that SaveBack writes to.
TuiActionsClass::TuiActionsClass(const TMACROKEYINFO& AMacroKeyInfo, TuiMacroClass& AMacroClass,
                                 int AMacroIndex)
    : FORGMacroKeyInfo(AMacroKeyInfo), FMacroClass(AMacroClass), FMacroIndex(AMacroIndex) {
    LoadActions(AMacroKeyInfo);
}

bool TuiActionsClass::IsValidAction(int AIndex) const {
    return AIndex >= 0 && AIndex < MacroListCount();
}

void TuiActionsClass::LoadActions(const TMACROKEYINFO& AMacroKeyInfo) {
    // Only the clamped stored count is copied, so a damaged MacroListCount never reads past
    // MacroList; the current index starts at the first action, or at -1 when there is none.
    FActionsList.assign(AMacroKeyInfo.MacroList,
                        AMacroKeyInfo.MacroList + StoredActionCount(AMacroKeyInfo));
    FActionsIndex = FActionsList.empty() ? -1 : 0;
}

void TuiActionsClass::KeepIndexInRange() {
    // After a removal the index may point past the end; it is pulled to the last action, or to -1
    // once the list is empty.
    if (FActionsIndex >= MacroListCount())
        FActionsIndex = MacroListCount() - 1;
}

void TuiActionsClass::SetActionIndex(int AIndex) {
    if (IsValidAction(AIndex))
        FActionsIndex = AIndex;
}

std::int32_t TuiActionsClass::TotalDelay() const {
    std::int32_t total = 0;
    // Summed in 32 bits, so three Delay actions of 65535 ms give 196605 without wrapping.
    for (const TMACROKEY& action : FActionsList)
        if (KindOf(action) == MacroActionKind::Delay)
            total += action.Value();
    return total;
}

void TuiActionsClass::SetMacroKeyInfo(const TMACROKEYINFO& AMacroKeyInfo) {
    FORGMacroKeyInfo = AMacroKeyInfo;
    LoadActions(FORGMacroKeyInfo);
    // Writes back at once, so the library slot matches the new record before any edit.
    SaveBack();
}

TMACROKEYINFO TuiActionsClass::GetMacroKeyInfo() const {
    // Starting from the saved header carries the name, loop count and error flags through
    // unchanged; only the count and the leading action slots are overwritten, and the slots after
    // them keep what the header held.
    TMACROKEYINFO result = FORGMacroKeyInfo;
    result.MacroListCount = MacroListCount();
    std::copy(FActionsList.begin(), FActionsList.end(), result.MacroList);
    return result;
}

void TuiActionsClass::SaveBack() {
    // EditedRecord returns null when FMacroIndex no longer names a slot, and then nothing is
    // written; re-reading the stored record keeps FORGMacroKeyInfo equal to the library's copy.
    if (TMACROKEYINFO* stored = FMacroClass.EditedRecord(FMacroIndex)) {
        *stored = GetMacroKeyInfo();
        FORGMacroKeyInfo = *stored;
    }
}

bool TuiActionsClass::InsertAction(const TMACROKEY& AAction, int AIndex) {
    // Inserts only at an existing position, so an empty list rejects every insert here; appending
    // goes through InsertActionAfter.
    if (IsFull() || !IsValidAction(AIndex))
        return false;
    FActionsList.insert(FActionsList.begin() + AIndex, AAction);
    if (FActionsIndex == AIndex)
        FActionsIndex = AIndex + 1; // the current action moved back by one
    SaveBack();
    return true;
}

bool TuiActionsClass::InsertActionAfter(const TMACROKEY& AAction, int AIndex) {
    if (IsFull() || AIndex < 0 || AIndex > MacroListCount())
        return false;
    // AIndex equal to the count appends; otherwise the action lands just after AIndex. With 3
    // actions, AIndex 1 inserts at 2 and AIndex 3 inserts at 3.
    const int at = AIndex == MacroListCount() ? AIndex : AIndex + 1;
    FActionsList.insert(FActionsList.begin() + at, AAction);
    SaveBack();
    return true;
}

bool TuiActionsClass::DeleteAction(int AIndex) {
    if (!IsValidAction(AIndex))
        return false;
    FActionsList.erase(FActionsList.begin() + AIndex);
    KeepIndexInRange();
    SaveBack();
    return true;
}

bool TuiActionsClass::MoveUpAction(int AIndex) {
    if (!IsValidAction(AIndex) || AIndex == 0)
        return false;
    std::swap(FActionsList[AIndex], FActionsList[AIndex - 1]);
    // The current index follows the swap, so the same action stays selected.
    if (FActionsIndex == AIndex)
        FActionsIndex = AIndex - 1;
    else if (FActionsIndex == AIndex - 1)
        FActionsIndex = AIndex;
    SaveBack();
    return true;
}

bool TuiActionsClass::MoveDownAction(int AIndex) {
    if (!IsValidAction(AIndex) || AIndex == MacroListCount() - 1)
        return false;
    std::swap(FActionsList[AIndex], FActionsList[AIndex + 1]);
    if (FActionsIndex == AIndex)
        FActionsIndex = AIndex + 1;
    else if (FActionsIndex == AIndex + 1)
        FActionsIndex = AIndex;
    SaveBack();
    return true;
}

bool TuiActionsClass::CopyAction(int AIndex) {
    if (!IsValidAction(AIndex))
        return false;
    // The clipboard holds exactly one action; a copy clears the cut flag, so repeated pastes keep
    // reusing it.
    FSavedActionsList.assign(1, FActionsList[AIndex]);
    FCutOperationFlag = false;
    SaveBack();
    return true;
}

bool TuiActionsClass::CutAction(int AIndex) {
    if (!IsValidAction(AIndex))
        return false;
    FSavedActionsList.assign(1, FActionsList[AIndex]);
    // DeleteAction already writes the library back; the flag set afterwards makes the next
    // successful paste empty the clipboard.
    DeleteAction(AIndex);
    FCutOperationFlag = true;
    return true;
}

bool TuiActionsClass::PasteAction(int AIndex) {
    // A paste that cannot insert keeps the clipboard, so a cut action is not lost.
    if (FSavedActionsList.empty() || !InsertAction(FSavedActionsList.front(), AIndex))
        return false;
    if (FCutOperationFlag) {
        FSavedActionsList.clear();
        FCutOperationFlag = false;
    }
    return true;
}

std::uint16_t TuiActionsClass::GetDelayValue(int AIndex) const {
    return IsValidAction(AIndex) ? FActionsList[AIndex].Value() : 0;
}

bool TuiActionsClass::SetDelayValue(int AIndex, int ADelay) {
    if (!IsValidAction(AIndex))
        return false;
    // Out-of-range values are clamped, not wrapped: -5 becomes 0 and 70000 becomes 65535.
    FActionsList[AIndex].SetValue(static_cast<std::uint16_t>(std::clamp(ADelay, 0, 65535)));
    SaveBack();
    return true;
}

int TuiActionsClass::CheckErrors() {
    const int errors = CountMacroErrors(FActionsList);
    // Only the error fields of the header and of the library slot change here; the actions
    // themselves are not written back.
    FORGMacroKeyInfo.HaveErrors = errors > 0 ? 1 : 0;
    FORGMacroKeyInfo.ErrorCount = errors;
    if (TMACROKEYINFO* stored = FMacroClass.EditedRecord(FMacroIndex)) {
        stored->HaveErrors = FORGMacroKeyInfo.HaveErrors;
        stored->ErrorCount = FORGMacroKeyInfo.ErrorCount;
    }
    return errors;
}

void TuiActionsClass::RemoveErrors() {
    RemoveHangingPresses(FActionsList);
    // Removing presses can shorten the list, so the index is pulled back into range before the
    // write-back.
    KeepIndexInRange();
    FORGMacroKeyInfo.HaveErrors = 0;
    FORGMacroKeyInfo.ErrorCount = 0;
    SaveBack();
}

} // namespace qv
