// The rules of the macro manager: the modal window in which the user keeps
// the current profile's macro library. It works on a private copy of the
// library; the caller's library changes only when the window closes with OK,
// and then every macro is also exported to its macro file.
//
// The window has two states, idle and recording. A recording replaces the
// current macro's actions (Start) or goes in after the selected action
// ("Record After"); while it runs every control except Stop is disabled, so
// it always ends with Stop (which OK and Cancel also run).
#pragma once

#include "macros/HookRecords.h"
#include "macros/MacroFiles.h"
#include "macros/uiMacroClassUnit.h"
#include "ui/CreateMacroRules.h"
#include "ui/MacroActionRows.h"
#include "ui/MacroRecording.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qv {

inline constexpr int kMaxLoopCount = 255;

// The action edit toolbar.
enum class TMacroTool : std::uint8_t { RecordAfter, Delete, MoveUp, MoveDown, Copy, Cut, Paste };

// How a finished recording is applied.
enum class TRecordMode : std::uint8_t { Replace = 0, InsertAfter = 2 };

// Everything the window shows.
struct TMacroManagerControls {
    // The macro list, its error marks and selection.
    std::vector<std::string> MacroRows;
    std::vector<bool> ErrorMarks;
    bool MacroListEnabled = false;
    int MacroRow = -1;
    bool DeleteEnabled = false;

    // Options.
    bool AutoDelay = true;    // BtnAutoDelay
    bool CustomDelay = false; // BtnCustomDelay
    int FixedDelay = kMinMacroDelay;
    bool FixedDelayEnabled = false; // NumBoxDelay
    bool Loop = false;              // BtnMacroLoop
    int LoopValue = 1;              // BoxMacroLoop
    bool LoopEnabled = false;

    // The action list.
    std::vector<TMacroActionRow> ActionRows;
    int ActionRow = -1;
    int TotalDelay = 0;   // LabelAllDelayTime
    int TotalActions = 0; // lableTotalActions
    bool ReachedMax = false;
    // The delay row whose spin box is shown (-1 none) and the box's value.
    int EditingRow = -1;
    int EditingValue = 0;

    // Recording.
    bool Recording = false;
    bool StartPressed = false;
    bool StopPressed = false;
    bool StopEnabled = false;
    // The row the last recorded key went to, for the list to scroll to.
    int LiveRow = -1;
    // Every button, option, the toolbar, both lists, OK, Cancel, close and
    // minimise; all but Stop are disabled while recording.
    bool ControlsEnabled = true;
};

// What the rules need from the window.
class TMacroManagerHost {
public:
    virtual ~TMacroManagerHost() = default;
    // The program's modal dialog; 1 is OK. The texts are shown as given.
    virtual int ShowDialog(const std::string& ATitle, const std::string& AText) = 0;
    // The "Create macro" window; its result and the name typed in it.
    virtual TCreateMacroOutcome ShowCreateMacro(const std::filesystem::path& AFolder) = 0;
    // Ends the modal window with the result.
    virtual void CloseWindow(int AModalResult) = 0;
    virtual void MinimiseMainWindow() = 0;
    virtual void FocusMacroList() = 0;
    // The rules' state changed: show it.
    virtual void Refresh() = 0;
};

// The keyboard recorder as the manager uses it. The rules set the two
// handlers; the recorder calls OnKey for every recorded key event and
// OnStopped, before Stop returns, with the whole recording.
class TMacroRecorder {
public:
    virtual ~TMacroRecorder() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;

    // AState 1 press, 0 release; ATotalTime the gap before the event in ms.
    std::function<void(int AState, std::uint32_t ATotalTime, const std::string& AKeyName)> OnKey;
    std::function<void(const TMacroKeyList& ARecording)> OnStopped;
};

class TMacroManagerRules {
public:
    // Loads the library into the window's own model and selects the macro at
    // AIndex (the first one when AIndex is outside the library).
    TMacroManagerRules(TMacroManagerHost& AHost, TMacroRecorder& ARecorder,
                       const TMACROKEYINFOLIST& AList, int AIndex, std::filesystem::path AFolder);
    TMacroManagerRules(const TMacroManagerRules&) = delete;
    TMacroManagerRules& operator=(const TMacroManagerRules&) = delete;

    const TMacroManagerControls& Controls() const { return C; }
    const TuiMacroClass& Macros() const { return FMacros; }
    const std::filesystem::path& Folder() const { return FFolder; }

    // The macro list.
    void MacroRowSelected(int ARow);
    void BtnNewMacroClick();
    void BtnDeleteMacroClick();
    // The action list and its delays.
    void ActionRowSelected(int ARow);
    void ActionRowDoubleClicked(int ARow);
    // Enter stores the box's value; leaving the box stores it when it was
    // changed; Escape stores nothing.
    void DelayEdited(int AValue);
    void DelayEditLeft(int AValue);
    void DelayEditCancelled();
    // Recording and the toolbar.
    void BtnMacroStartClick();
    void BtnMacroStopClick();
    void ToolClick(TMacroTool ATool);
    // Options.
    void AutoDelayToggled(bool APressed);
    void CustomDelayToggled(bool APressed);
    void FixedDelayChanged(int AValue);
    void LoopToggled(bool APressed);
    void LoopValueChanged(int AValue);
    // Closing.
    void BtnOKClick();
    void BtnCancelClick();
    void BtnCloseClick();
    void BtnMinClick();

    // After the window closed: AIndex receives the current macro's position;
    // on OK (result 1) the library replaces AList and every macro is written
    // to its file. A failed write is reported in the result.
    MacroFileResult Finish(int AModalResult, TMACROKEYINFOLIST& AList, int& AIndex) const;

private:
    void FillMacroList();
    void ShowActions();
    void ClearActions();
    void RefreshErrorMarks();
    void SyncActionIndex();
    TRecordOptions Options() const;
    void SetAutoDelay(bool APressed);
    void StoreLoopValue();
    void StartRecording(TRecordMode AMode);
    void StopRecording();
    void RecordedKey(int AState, std::uint32_t ATotalTime, const std::string& AKeyName);
    void RecordingStopped(const TMacroKeyList& ARecording);
    bool AddLiveRow(TMacroActionRow ARow);

    TMacroManagerHost& FHost;
    TMacroRecorder& FRecorder;
    TuiMacroClass FMacros;
    std::filesystem::path FFolder;
    TMacroManagerControls C;
    TRecordMode FRecordMode = TRecordMode::Replace;
    int FLiveInsertRow = 0;
};

} // namespace qv
