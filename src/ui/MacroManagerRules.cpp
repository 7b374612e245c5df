/*
 * Holds the macro manager's behaviour over a private TuiMacroClass model and the shown state in C.
 * Each user event checks C.Recording, updates the model and/or C, and then asks the host to
 * Refresh. A recording starts in StartRecording, adds live rows through RecordedKey, and ends in
 * StopRecording. The recorder's Stop calls RecordingStopped synchronously, while C.Recording is
 * still true, and that call writes the actions into the current macro. After the window closes,
 * Finish copies the library back and exports it, but only on OK.
 */
#include "ui/MacroManagerRules.h"

#include "localisation/TextCodec.h"
#include "localisation/Translate.h"
#include "macros/MacroRecord.h"
#include "ui/MacroManagerTexts.h"
#include "ui/MainWindowServices.h"

#include <algorithm>

namespace qv {

TMacroManagerRules::TMacroManagerRules(TMacroManagerHost& AHost, TMacroRecorder& ARecorder,
                                       const TMACROKEYINFOLIST& AList, int AIndex,
                                       std::filesystem::path AFolder)
    : FHost(AHost), FRecorder(ARecorder), FFolder(std::move(AFolder)) {
    // The handlers are set before anything can start the recorder, so every event reaches these
    // rules.
    FRecorder.OnKey = [this](int AState, std::uint32_t ATotalTime, const std::string& AKeyName) {
        RecordedKey(AState, ATotalTime, AKeyName);
    };
    FRecorder.OnStopped = [this](const TMacroKeyList& ARecording) { RecordingStopped(ARecording); };
    // Loading makes the first macro current; a valid index selects another.
    FMacros.SetMacroKeyInfoList(AList);
    FMacros.SetMacroListIndex(AIndex);
    FillMacroList();
}

// --- The macro list ---

void TMacroManagerRules::FillMacroList() {
    // Every list state is reset first, so a refill after a create or delete never keeps a stale
    // selection or delay edit.
    C.MacroRows.clear();
    C.ErrorMarks.clear();
    C.MacroListEnabled = false;
    C.MacroRow = -1;
    C.EditingRow = -1;
    // With an empty library the action list is emptied, and the macro list gets no focus.
    if (FMacros.IsEmpty()) {
        ClearActions();
        C.DeleteEnabled = false;
        FHost.Refresh();
        return;
    }
    C.MacroListEnabled = true;
    for (int i = 0; i < FMacros.MacroListCount(); ++i)
        C.MacroRows.push_back(Utf16ToUtf8(ReadText(FMacros.GetMacroItem(i)->szMacroName)));
    C.MacroRow = FMacros.MacroListIndex();
    // Row 0, the first macro, can never be deleted.
    C.DeleteEnabled = C.MacroRow > 0;
    ShowActions();
    RefreshErrorMarks();
    FHost.Refresh();
    FHost.FocusMacroList();
}

void TMacroManagerRules::RefreshErrorMarks() {
    // The marks are resized to the row count, all false. A missing item keeps false, and
    // HaveErrors of 1 or more sets the mark.
    C.ErrorMarks.assign(C.MacroRows.size(), false);
    for (int i = 0; i < static_cast<int>(C.MacroRows.size()); ++i)
        if (const auto macro = FMacros.GetMacroItem(i))
            C.ErrorMarks[static_cast<std::size_t>(i)] = macro->HaveErrors >= 1;
}

void TMacroManagerRules::MacroRowSelected(int ARow) {
    if (C.Recording || ARow < 0 || ARow >= FMacros.MacroListCount())
        return;
    FMacros.SetMacroListIndex(ARow);
    C.MacroRow = ARow;
    // The first macro cannot be deleted from the list, nor nothing.
    C.DeleteEnabled = ARow > 0;
    // Changing macros drops any open delay edit without storing it.
    C.EditingRow = -1;
    ShowActions();
    FHost.Refresh();
}

void TMacroManagerRules::BtnNewMacroClick() {
    if (C.Recording)
        return;
    if (FMacros.IsFull()) {
        FHost.ShowDialog(Translate(texts::kMacroWarning), Translate(texts::kLibraryFull));
        return;
    }
    const TCreateMacroOutcome created = FHost.ShowCreateMacro(FFolder);
    // A cancelled dialog or an empty name creates nothing.
    if (created.ModalResult != kDialogOK || created.Name.empty())
        return;
    const std::u16string name = Utf8ToUtf16(created.Name);
    const int existing = FMacros.IndexOfMacroName(name);
    // A name already in the library selects that macro instead of adding a second one with the
    // same name.
    if (existing >= 0) {
        MacroRowSelected(existing);
        return;
    }
    FMacros.CreateNewMacro(name);
    FillMacroList();
}

void TMacroManagerRules::BtnDeleteMacroClick() {
    if (C.Recording || !FMacros.CurrentMacroAction())
        return;
    if (FHost.ShowDialog(Translate(texts::kDeleteTitle), Translate(texts::kDeleteQuestion)) !=
        kDialogOK)
        return;
    // The selected macro itself, not the first of its name: a stored library
    // may hold two macros of one name.
    FMacros.DeleteMacro(C.MacroRow >= 0 ? C.MacroRow : FMacros.MacroListIndex());
    // The refill rebuilds the names, the selection and the error marks after the delete.
    FillMacroList();
}

// --- The action list ---

void TMacroManagerRules::ClearActions() {
    // The loop and delay options are left as they are.
    C.ActionRows.clear();
    C.ActionRow = -1;
    C.TotalDelay = 0;
    C.TotalActions = 0;
    C.EditingRow = -1;
}

void TMacroManagerRules::ShowActions() {
    const auto macro = FMacros.CurrentMacroKeyInfo();
    TuiActionsClass* editor = FMacros.CurrentMacroAction();
    if (!macro || !editor) {
        ClearActions();
        return;
    }
    C.Loop = macro->nLoopCount != 0;
    // The stored count may exceed the box's range: 300 shows as 255, and 0 turns Loop off with a
    // value of 0.
    C.LoopValue = C.Loop ? std::min<int>(macro->nLoopCount, kMaxLoopCount) : 0;
    C.LoopEnabled = C.Loop;
    C.ActionRows = MacroActionRows(*macro);
    // The recording option follows the macro; releasing it releases the fixed
    // delay too, as a click on it does.
    SetAutoDelay(macro->nAutoAddDelay == 1);
    // When the editor's current action has no row, the selection falls back to the last row before
    // it.
    C.ActionRow = RowOfAction(C.ActionRows, editor->ActionIndex());
    // This writes the selected row's action back, so the editor's index always agrees with the
    // visible selection.
    SyncActionIndex();
    C.TotalDelay = editor->TotalDelay();
    // This counts rows, not stored actions; actions without rows are left out.
    C.TotalActions = static_cast<int>(C.ActionRows.size());
    C.EditingRow = -1;
}

// The editor's current action is the selected row's action, so the toolbar,
// "Record After" and delay editing act on what the user sees selected.
void TMacroManagerRules::SyncActionIndex() {
    TuiActionsClass* editor = FMacros.CurrentMacroAction();
    // With no valid selection, the editor keeps its own index.
    if (!editor || C.ActionRow < 0 || C.ActionRow >= static_cast<int>(C.ActionRows.size()))
        return;
    editor->SetActionIndex(C.ActionRows[static_cast<std::size_t>(C.ActionRow)].Action);
}

void TMacroManagerRules::ActionRowSelected(int ARow) {
    if (C.Recording || ARow < 0 || ARow >= static_cast<int>(C.ActionRows.size()))
        return;
    C.ActionRow = ARow;
    SyncActionIndex();
    FHost.Refresh();
}

void TMacroManagerRules::ActionRowDoubleClicked(int ARow) {
    TuiActionsClass* editor = FMacros.CurrentMacroAction();
    if (C.Recording || !editor || ARow < 0 || ARow >= static_cast<int>(C.ActionRows.size()) ||
        C.ActionRows[static_cast<std::size_t>(ARow)].Kind != TMacroRowKind::Delay)
        return;
    C.ActionRow = ARow;
    SyncActionIndex();
    C.EditingRow = ARow;
    // This value is what DelayEditLeft compares against to tell whether the user changed the box.
    C.EditingValue = editor->GetDelayValue(C.ActionRows[static_cast<std::size_t>(ARow)].Action);
    FHost.Refresh();
}

void TMacroManagerRules::DelayEdited(int AValue) {
    TuiActionsClass* editor = FMacros.CurrentMacroAction();
    if (!editor || C.EditingRow < 0 || C.EditingRow >= static_cast<int>(C.ActionRows.size()))
        return;
    // The row's text is updated in place instead of rebuilding the whole list, so the selection
    // and scroll position stay the same.
    TMacroActionRow& row = C.ActionRows[static_cast<std::size_t>(C.EditingRow)];
    const int value = std::clamp(AValue, kMinMacroDelay, kMaxMacroDelay);
    editor->SetDelayValue(row.Action, value);
    row.Text = DelayRowText(value);
    // The total keeps its value until the actions are shown again.
    C.EditingRow = -1;
    FHost.Refresh();
}

void TMacroManagerRules::DelayEditLeft(int AValue) {
    // A value turned with the arrows and never confirmed is not lost; an
    // unchanged one is not brought into range behind the user's back.
    if (C.EditingRow >= 0 && AValue != C.EditingValue)
        DelayEdited(AValue);
    else
        DelayEditCancelled();
}

void TMacroManagerRules::DelayEditCancelled() {
    // No refresh is needed when no edit is open.
    if (C.EditingRow < 0)
        return;
    C.EditingRow = -1;
    FHost.Refresh();
}

// --- The toolbar ---

void TMacroManagerRules::ToolClick(TMacroTool ATool) {
    TuiActionsClass* editor = FMacros.CurrentMacroAction();
    if (C.Recording || !editor)
        return;
    if (ATool == TMacroTool::RecordAfter) {
        StartRecording(TRecordMode::InsertAfter);
        return;
    }
    // Every tool acts on the editor's current action, which SyncActionIndex keeps equal to the
    // selected row's action.
    const int at = editor->ActionIndex();
    switch (ATool) {
    case TMacroTool::Delete:
        editor->DeleteAction(at);
        break;
    case TMacroTool::MoveUp:
        editor->MoveUpAction(at);
        break;
    case TMacroTool::MoveDown:
        editor->MoveDownAction(at);
        break;
    case TMacroTool::Copy:
        editor->CopyAction(at);
        break;
    case TMacroTool::Cut:
        editor->CutAction(at);
        break;
    case TMacroTool::Paste:
        editor->PasteAction(at);
        break;
    // This case is never reached because of the early return; it is listed so the switch names
    // every tool.
    case TMacroTool::RecordAfter:
        break;
    }
    // Checked, not repaired: an edit that unbalances the macro shows its mark.
    editor->CheckErrors();
    // Rebuilding from the model replaces the rows, and the editor's index after the edit picks the
    // new selection.
    ShowActions();
    RefreshErrorMarks();
    FHost.Refresh();
}

// --- Options ---

TRecordOptions TMacroManagerRules::Options() const {
    // The order must match the fields of TRecordOptions, since this is positional aggregate
    // initialisation.
    return {C.AutoDelay, C.CustomDelay, C.FixedDelay};
}

// There is no Refresh here, because ShowActions calls this inside a larger update. Pressing Auto
// does not turn Custom back on.
void TMacroManagerRules::SetAutoDelay(bool APressed) {
    C.AutoDelay = APressed;
    if (!APressed) {
        C.CustomDelay = false;
        C.FixedDelayEnabled = false;
    }
}

void TMacroManagerRules::AutoDelayToggled(bool APressed) {
    SetAutoDelay(APressed);
    FHost.Refresh();
}

void TMacroManagerRules::CustomDelayToggled(bool APressed) {
    C.CustomDelay = APressed;
    // Custom turned on forces Auto on as well; Custom turned off leaves Auto as it is.
    C.FixedDelayEnabled = APressed;
    if (APressed)
        C.AutoDelay = true;
    FHost.Refresh();
}

void TMacroManagerRules::FixedDelayChanged(int AValue) {
    C.FixedDelay = std::clamp(AValue, kMinMacroDelay, kMaxMacroDelay);
    FHost.Refresh();
}

void TMacroManagerRules::LoopToggled(bool APressed) {
    C.Loop = APressed;
    C.LoopEnabled = APressed;
    // Turning Loop on starts at 1 and stores that value at once; turning it off stores 0.
    C.LoopValue = APressed ? 1 : 0;
    StoreLoopValue();
    FHost.Refresh();
}

void TMacroManagerRules::LoopValueChanged(int AValue) {
    C.LoopValue = std::clamp(AValue, 0, kMaxLoopCount);
    StoreLoopValue();
    FHost.Refresh();
}

void TMacroManagerRules::StoreLoopValue() {
    if (!FMacros.CurrentMacroAction())
        return;
    // A loop value of 0 with Loop on is stored as 0, the same as no loop.
    FMacros.SetMacroLoopValue(FMacros.MacroListIndex(), C.Loop ? C.LoopValue : 0);
    // The model rebuilt the editor (its clipboard is gone); its current action
    // stays the selected row's.
    SyncActionIndex();
}

// --- Recording ---

void TMacroManagerRules::BtnMacroStartClick() {
    if (C.Recording)
        return;
    // A Start with nothing to record into un-presses the button the click pressed, and records
    // nothing.
    if (C.MacroRow < 0 || FMacros.IsEmpty() || !FMacros.CurrentMacroAction()) {
        C.StartPressed = false;
        FHost.Refresh();
        return;
    }
    StartRecording(TRecordMode::Replace);
}

void TMacroManagerRules::BtnMacroStopClick() {
    StopRecording();
}

void TMacroManagerRules::StartRecording(TRecordMode AMode) {
    C.ReachedMax = false;
    C.EditingRow = -1;
    C.LiveRow = -1;
    FRecordMode = AMode;
    if (AMode == TRecordMode::Replace) {
        C.ActionRows.clear();
        C.ActionRow = -1;
        C.TotalActions = 0;
        FLiveInsertRow = 0;
    } else {
        // Live rows go one after another behind the selected row.
        FLiveInsertRow = C.ActionRow < 0 ? static_cast<int>(C.ActionRows.size()) : C.ActionRow + 1;
    }
    C.StartPressed = true;
    C.StopPressed = true;
    C.StopEnabled = true;
    C.ControlsEnabled = false;
    // Recording is set before Start so that any event sent during Start is accepted by
    // RecordedKey.
    C.Recording = true;
    FRecorder.Start();
    FHost.Refresh();
}

void TMacroManagerRules::StopRecording() {
    if (!C.Recording)
        return;
    C.StartPressed = false;
    C.StopPressed = false;
    FLiveInsertRow = 0;
    // The recorder hands the recording to RecordingStopped before it returns.
    FRecorder.Stop();
    C.ControlsEnabled = true;
    // Recording must be cleared only after Stop returns. RecordingStopped ignores a recording when
    // Recording is false, so clearing it earlier would lose the recording.
    C.Recording = false;
    C.StopEnabled = false;
    C.LiveRow = -1;
    C.DeleteEnabled = true;
    FHost.Refresh();
}

bool TMacroManagerRules::AddLiveRow(TMacroActionRow ARow) {
    // The limit counts every shown row, including the existing rows in InsertAfter mode. A row
    // over the limit is dropped and ReachedMax is set.
    if (static_cast<int>(C.ActionRows.size()) >= kRecordedActionLimit) {
        C.ReachedMax = true;
        return false;
    }
    const int at = std::clamp(FLiveInsertRow, 0, static_cast<int>(C.ActionRows.size()));
    C.ActionRows.insert(C.ActionRows.begin() + at, std::move(ARow));
    C.LiveRow = at;
    FLiveInsertRow = at + 1;
    return true;
}

void TMacroManagerRules::RecordedKey(int AState, std::uint32_t ATotalTime,
                                     const std::string& AKeyName) {
    if (!C.Recording)
        return;
    // ReachedMax is reset on each event, so it stays true only when this event hit the limit.
    C.ReachedMax = false;
    if (const auto delay = LiveDelayRow(Options(), C.ActionRows.empty(), ATotalTime))
        AddLiveRow({TMacroRowKind::Delay, DelayRowText(*delay), -1});
    // The key row is tried even when its delay row was dropped; each row checks the limit on its
    // own.
    AddLiveRow({AState == kMacroKeyDown ? TMacroRowKind::KeyDown : TMacroRowKind::KeyUp,
                " " + AKeyName, -1});
    C.TotalActions = static_cast<int>(C.ActionRows.size());
    FHost.Refresh();
}

void TMacroManagerRules::RecordingStopped(const TMacroKeyList& ARecording) {
    const auto current = FMacros.CurrentMacroKeyInfo();
    TuiActionsClass* editor = FMacros.CurrentMacroAction();
    if (!C.Recording || !current || !editor)
        return;
    // The current record is copied so that its name and other fields are kept; only the loop,
    // actions and delay option are replaced.
    TMACROKEYINFO record = *current;
    record.nLoopCount =
        static_cast<std::uint16_t>(C.Loop && C.LoopValue > 0 ? C.LoopValue : 0);
    const std::vector<TMACROKEY> actions = ConvertRecording(ARecording, Options());
    std::copy(actions.begin(), actions.end(), record.MacroList);
    record.MacroListCount = static_cast<std::int32_t>(actions.size());
    record.nAutoAddDelay = C.AutoDelay ? 1 : 0;
    // Replace overwrites the actions through the editor. InsertAfter goes after the editor's
    // current action, or at 0 when the macro is empty.
    if (FRecordMode == TRecordMode::Replace)
        editor->SetMacroKeyInfo(record);
    else
        FMacros.InsertMacroAfter(record, editor->IsEmpty() ? 0 : editor->ActionIndex());
    // A recording that began while a key was held, or ended before a key was
    // released, leaves presses unbalanced: the repair drops the hanging ones.
    editor = FMacros.CurrentMacroAction();
    editor->CheckErrors();
    editor->RemoveErrors();
    // The stored actions replace the live rows, which had no action positions. There is no Refresh
    // here, because StopRecording refreshes after Stop returns.
    ShowActions();
    RefreshErrorMarks();
}

// --- Closing ---

void TMacroManagerRules::BtnOKClick() {
    // Stopping first applies a running recording before the window closes.
    StopRecording();
    if (C.MacroRow >= 0)
        FMacros.SetMacroListIndex(C.MacroRow);
    FHost.CloseWindow(kDialogOK);
}

void TMacroManagerRules::BtnCancelClick() {
    // The recording is stopped and applied to the private copy even if the user then chooses to
    // stay.
    StopRecording();
    if (FHost.ShowDialog(Translate(texts::kMacroWarning), Translate(texts::kLeaveQuestion)) ==
        kDialogOK)
        FHost.CloseWindow(kDialogCancel);
}

void TMacroManagerRules::BtnCloseClick() {
    // Disabled while recording; should a close come then all the same, the
    // recording ends first, so that no hook outlives the window.
    StopRecording();
    FHost.CloseWindow(kDialogCancel);
}

void TMacroManagerRules::BtnMinClick() {
    FHost.MinimiseMainWindow();
}

MacroFileResult TMacroManagerRules::Finish(int AModalResult, TMACROKEYINFOLIST& AList,
                                           int& AIndex) const {
    // AIndex is set on every result. For any result other than OK, AList is left untouched and an
    // empty result is returned.
    AIndex = FMacros.MacroListIndex();
    if (AModalResult != kDialogOK)
        return {};
    FMacros.GetMacroKeyInfoList(AList);
    return SaveMacroKeyInfoListToMacroFiles(AList, FFolder);
}

} // namespace qv
