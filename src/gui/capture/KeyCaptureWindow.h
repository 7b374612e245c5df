// The two small modal windows that ask for a button's key: the single key
// window (TFrmSingleKey) and the combination window (TFrmCombo). Each
// records through its own keyboard recorder while it is shown, so keys are
// seen wherever the focus is, and shows what its rules took.
#pragma once

#include "gui/bridge/KeyboardHook.h"
#include "ui/KeyCapture.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::gui {

// What both windows share: title, instruction, the read-only text of the
// captured key, OK and Cancel (results 1 and 2), the recorder.
class KeyCaptureWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 220;

    // Closes with Cancel (Escape is a key to capture, not a way out).
    void reject() override;

protected:
    KeyCaptureWindow(const char* AName, std::string_view ATitle, std::string_view AInstruction,
                     const char* ATextName, const char* AOKName, HookFactory& AHooks,
                     QWidget* AParent);
    TuiHook& Hook() { return *FHook; }
    void ShowText(const std::string& AText);
    // Starts and stops the recorder with the window.
    virtual void StartRecording() = 0;
    virtual void StopRecording() = 0;

    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    // Keys belong to the capture: none of them works the window's buttons.
    void keyPressEvent(QKeyEvent* AEvent) override;
    void keyReleaseEvent(QKeyEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    std::unique_ptr<TuiHook> FHook;
    QLineEdit* FText;
    bool FRecording = false;
};

class SingleKeyWindow final : public KeyCaptureWindow {
    Q_OBJECT
public:
    SingleKeyWindow(const TSINGLEKEYINFO& AKey, HookFactory& AHooks, QWidget* AParent);
    const TSINGLEKEYINFO& Key() const { return FCapture.Key(); }

private:
    void StartRecording() override { Hook().RecordKeyboardSingleKey(); }
    void StopRecording() override { Hook().StopRecordKeyboardSingleKey(); }
    TSingleKeyCapture FCapture;
};

class ComboKeyWindow final : public KeyCaptureWindow {
    Q_OBJECT
public:
    ComboKeyWindow(const TCOMBOKEYINFO& ACombo, HookFactory& AHooks, QWidget* AParent);
    const TCOMBOKEYINFO& Combo() const { return FCapture.Combo(); }

private:
    void StartRecording() override { Hook().RecordKeyboardComboKey(); }
    void StopRecording() override { Hook().StopRecordKeyboardComboKey(); }
    TComboKeyCapture FCapture;
};

// Shows the window modally, centred on AParent; hands the key back whatever
// the result and returns 1 (OK) or 2 (Cancel).
int ShowSingleKeyWindow(TSINGLEKEYINFO& AKey, HookFactory& AHooks, QWidget* AParent);
int ShowComboKeyWindow(TCOMBOKEYINFO& ACombo, HookFactory& AHooks, QWidget* AParent);

} // namespace qv::gui
