// The macro library model (TuiMacroClass) and the editor of one macro's
// action list (TuiActionsClass).
//
// Ownership: the library model owns its records and the one editor of its
// current macro. The editor refers back to the model without owning it and
// writes every change straight into the model's record, so the library always
// holds the edited state. Only the model creates, replaces and releases the
// editor, and it does so whenever the current macro changes or the model
// rewrites records itself; the editor therefore never outlives its model, and a
// pointer from CurrentMacroAction() is valid only until the next model
// operation. Neither class is copied or moved: the editor's reference must stay
// true.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "macros/MacroFiles.h"
#include "profiles/pubunit_larkspur.h"

namespace qv {

class TuiMacroClass;

// Positions are action positions; an invalid position makes an operation do
// nothing (the Boolean results say whether anything changed). Every operation
// that changes the actions ends with SaveBack.
class TuiActionsClass {
public:
    static constexpr int FMaxActionsCount = kMacroActionCapacity;

    TuiActionsClass(const TuiActionsClass&) = delete;
    TuiActionsClass& operator=(const TuiActionsClass&) = delete;

    int ActionIndex() const { return FActionsIndex; }
    void SetActionIndex(int AIndex);
    int MacroListCount() const { return static_cast<int>(FActionsList.size()); }
    bool IsFull() const { return MacroListCount() >= FMaxActionsCount; }
    bool IsEmpty() const { return FActionsList.empty(); }
    // The sum of all delay actions, in milliseconds.
    std::int32_t TotalDelay() const;

    int MacroIndex() const { return FMacroIndex; }
    const std::vector<TMACROKEY>& Actions() const { return FActionsList; }
    bool CutOperationFlag() const { return FCutOperationFlag; }
    // The action clipboard: empty or one action.
    const std::vector<TMACROKEY>& SavedActionsList() const { return FSavedActionsList; }

    // Replaces actions and header by the record's and writes back.
    void SetMacroKeyInfo(const TMACROKEYINFO& AMacroKeyInfo);
    // The editor's header with the action count and leading slots of the list.
    TMACROKEYINFO GetMacroKeyInfo() const;
    void SaveBack();

    // Inserts before the action at AIndex (0 <= AIndex < count).
    bool InsertAction(const TMACROKEY& AAction, int AIndex);
    // Inserts after the action at AIndex, or appends when AIndex is the count.
    bool InsertActionAfter(const TMACROKEY& AAction, int AIndex);
    bool DeleteAction(int AIndex);
    bool MoveUpAction(int AIndex);
    bool MoveDownAction(int AIndex);
    bool CopyAction(int AIndex);
    bool CutAction(int AIndex);
    // Inserts the clipboard's action before AIndex; a cut action is pasted once,
    // a copied one stays for further pastes.
    bool PasteAction(int AIndex);

    // The action's 16-bit value whatever its kind; 0 for an invalid position.
    std::uint16_t GetDelayValue(int AIndex) const;
    // ADelay is taken into 0..65535.
    bool SetDelayValue(int AIndex, int ADelay);

    // Counts unbalanced presses and releases and records the result in the
    // library's record and in the editor's copy.
    int CheckErrors();
    // Removes the last press of every keyboard key left pressed, writes back and
    // clears the recorded error summary, whatever errors remain.
    void RemoveErrors();

private:
    friend class TuiMacroClass;

    // CtrlCreate: only the library model builds editors.
    TuiActionsClass(const TMACROKEYINFO& AMacroKeyInfo, TuiMacroClass& AMacroClass,
                    int AMacroIndex);

    bool IsValidAction(int AIndex) const;
    void LoadActions(const TMACROKEYINFO& AMacroKeyInfo);
    void KeepIndexInRange();

    TMACROKEYINFO FORGMacroKeyInfo;
    std::vector<TMACROKEY> FActionsList;
    int FActionsIndex = -1;
    TuiMacroClass& FMacroClass;
    int FMacroIndex;
    bool FCutOperationFlag = false;
    std::vector<TMACROKEY> FSavedActionsList;
};

// A library of macros with one current macro. Positions outside the library
// make an operation do nothing (the Boolean results say whether anything
// changed). The model holds at most the library record's 21 macros.
class TuiMacroClass {
public:
    static constexpr int FMaxMacroListCount = 20;

    TuiMacroClass() = default; // Create: empty, no current macro, no editor
    // CtlCreate: Create, then SetMacroKeyInfoList.
    explicit TuiMacroClass(const TMACROKEYINFOLIST& AMacroKeyInfoList);
    TuiMacroClass(const TuiMacroClass&) = delete;
    TuiMacroClass& operator=(const TuiMacroClass&) = delete;

    int MacroListIndex() const { return FMacroListIndex; }
    // Makes the macro at AIndex current (rebuilding the editor) when valid.
    void SetMacroListIndex(int AIndex);
    int MacroListCount() const { return static_cast<int>(FMacroKeyInfoList.size()); }
    bool IsFull() const { return MacroListCount() >= FMaxMacroListCount; }
    bool IsEmpty() const { return FMacroKeyInfoList.empty(); }
    std::optional<TMACROKEYINFO> CurrentMacroKeyInfo() const;
    // The editor of the current macro, nullptr when there is none.
    TuiActionsClass* CurrentMacroAction() const { return FCurrentMacroAction.get(); }

    // Appends the list's first nMacroInfoCount records; the first macro becomes
    // current when the library then holds any.
    void SetMacroKeyInfoList(const TMACROKEYINFOLIST& AMacroKeyInfoList);
    // Writes the count and the records into the leading slots; the slots behind
    // them keep what they held.
    void GetMacroKeyInfoList(TMACROKEYINFOLIST& AMacroKeyInfoList) const;
    std::optional<TMACROKEYINFO> GetMacroItem(int AIndex) const;

    // Appends an all-zero macro of that name and makes it current. Callers check
    // IsFull and MacroExists first; only a library already filling the record's
    // 21 slots refuses.
    bool CreateNewMacro(std::u16string_view AMacroName);
    bool DeleteMacro(int AIndex);
    bool DeleteMacro(std::u16string_view AMacroName);
    bool MacroExists(std::u16string_view AMacroName) const;
    int IndexOfMacroName(std::u16string_view AMacroName) const;

    bool SaveBackCurrentMacroKeyInfo(const TMACROKEYINFO& AMacroKeyInfo);
    // ALoopValue is taken into 0..65535.
    bool SetMacroLoopValue(int AIndex, int ALoopValue);
    // Inserts the record's actions into the current macro as one block after
    // the action at AIndex; what does not fit under 128 actions is dropped.
    // A position outside the macro inserts nothing.
    bool InsertMacroAfter(const TMACROKEYINFO& AMacroKeyInfo, int AIndex);
    // The same block inserted before the action at AIndex.
    bool InsertMacro(const TMACROKEYINFO& AMacroKeyInfo, int AIndex);

    bool ReNameMacro(std::u16string_view AMacroName, int AIndex);
    bool MoveUpMacro(int AIndex);
    bool MoveDownMacro(int AIndex);
    // Runs the consistency check on every macro; returns how many have errors.
    int CheckAllErrors();

    static MacroFileResult
    SaveMacroKeyInfoListToMacroFiles(const TMACROKEYINFOLIST& AMacroKeyInfoList,
                                     const std::filesystem::path& AMacroPath) {
        return qv::SaveMacroKeyInfoListToMacroFiles(AMacroKeyInfoList, AMacroPath);
    }
    static bool LoadMacroFromFile(const std::filesystem::path& AMacroFile,
                                  TMACROKEYINFO& AMacroKeyInfo) {
        return qv::LoadMacroFromFile(AMacroFile, AMacroKeyInfo);
    }
    static bool IsValidMacroVersion(const TMACROKEYINFO& AMacroKeyInfo) {
        return qv::IsValidMacroVersion(AMacroKeyInfo);
    }

private:
    friend class TuiActionsClass;

    bool IsValidMacro(int AIndex) const { return AIndex >= 0 && AIndex < MacroListCount(); }
    // The editor's way of writing its state into the library.
    TMACROKEYINFO* EditedRecord(int AIndex);
    void Renumber();
    void RebuildEditor();
    template <class Insert>
    bool InsertBlock(const TMACROKEYINFO& AMacroKeyInfo, int AIndex, Insert AInsert);

    std::vector<TMACROKEYINFO> FMacroKeyInfoList;
    int FMacroListIndex = -1;
    std::unique_ptr<TuiActionsClass> FCurrentMacroAction;
};

} // namespace qv
