// The window's wiring: clicks reach the rules, and the rules' state reaches
// the widgets. The real window on the offscreen platform, with the virtual
// mouse behind the device worker.
#include "SessionFixture.h"
#include "emulator/VirtualMousePlatform.h"
#include "gui/main/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace qv::gui {
namespace {

// Mouse assumes the session runs on VirtualMousePlatform; the cast is unchecked.
class MainWindowTest : public test::SessionFixture {
protected:
    VirtualMouse& Mouse() {
        return static_cast<VirtualMousePlatform&>(session_->Platform()).Mouse();
    }
    // Answers the next modal dialog by clicking the named button.
    void AnswerDialogWith(const char* button) {
        // Clicks the button only if a modal dialog is up when the timer fires.
        QTimer::singleShot(0, [button] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        });
    }
};

TEST_F(MainWindowTest, CarriesAnIdleFilterDriverComponent) {
    const TuiSTDCommand& command = session_->STDCommand();
    EXPECT_EQ(command.DriverInfo(), TDriverInfo{}) << "the shipped config.ini keeps the defaults";
    EXPECT_TRUE(command.GetHIDDeviceList().empty());
    EXPECT_TRUE(command.GetUSBDeviceList().empty());
    EXPECT_EQ(command.DevicePath(), "/dev/usbxflt00001");
    EXPECT_FALSE(command.Active());
}

TEST_F(MainWindowTest, TabsShowTheirPages) {
    const std::pair<const char*, int> tabs[] = {
        {"BtnCPI", 1}, {"BtnColor", 2}, {"BtnUpdate", 3}, {"BtnMainConfig", 0}};
    for (const auto& [tab, page] : tabs) {
        Click(tab);
        EXPECT_EQ(Find<QStackedWidget>("TabControlMain")->currentIndex(), page) << tab;
        EXPECT_TRUE(Find<QPushButton>(tab)->isChecked());
    }
}

TEST_F(MainWindowTest, TracksAndLevelButtonsEditTheProfile) {
    Find<QSlider>("TrackPointSpeed")->setValue(14);
    EXPECT_EQ(Config().PointerSpeed, 14);
    // Moving a track marks the settings as changed.
    EXPECT_TRUE(Rules().Shared().SettingsChanged);

    Click("BtnCPI");
    // 1234 is stored as 1250, and the Y track of the same level follows X.
    Find<QSlider>("TrackCPI2X")->setValue(1234); // snaps to the step
    EXPECT_EQ(Config().CPIState[1].CPIX, 1250);
    EXPECT_EQ(Find<QSlider>("TrackCPI2Y")->value(), 1250); // linked at the factory
    Click("BtnCPI3");
    // Clicking BtnCPI3 clears level 3's Enabled flag and disables its track, yet leaves the button
    // checked.
    EXPECT_EQ(Config().CPIState[2].Enabled, 0);
    EXPECT_FALSE(Find<QSlider>("TrackCPI3X")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("BtnCPI3")->isChecked());
}

TEST_F(MainWindowTest, TheDoubleClickTrackSetsThisProgramsIntervalAtOnce) {
    // The track runs opposite to the interval: position 200 gives 900 ms and 900 gives 200 ms.
    // Both values apply to this application at once.
    for (const auto& [position, interval] : {std::pair{200, 900}, std::pair{900, 200}}) {
        Find<QSlider>("TrackMouseDBClick")->setValue(position);
        EXPECT_EQ(QApplication::doubleClickInterval(), interval);
        EXPECT_EQ(Config().DoubleClickSpeed, interval);
    }
}

TEST_F(MainWindowTest, ASwatchLightsTheMouseAtOnce) {
    Click("BtnColor");
    Click("Rectangle37");
    // Settle lets the device worker pass the preview to the virtual mouse before it is read.
    Settle();
    const auto preview = Mouse().LightPreview();
    ASSERT_TRUE(preview);
    // Only the first three bytes of the light preview are compared.
    EXPECT_EQ((*preview)[0], 0x01);
    EXPECT_EQ((*preview)[1], 0xFF);
    EXPECT_EQ((*preview)[2], 0xFF);
}

// The user's road: a colour and a brightness, then Restore. The page and
// the profile both hold the factory light afterwards.
TEST_F(MainWindowTest, RestoreBringsBackTheFactoryLight) {
    Click("BtnColor");
    Click("Rectangle33"); // green
    Find<QRadioButton>("RadioLevelHigh")->click();
    // Restore asks first, so the answer is queued before the click that shows the prompt.
    AnswerDialogWith("BTNOK");
    Click("BtnRestor");
    const TLEDCONFIG& light = Config().LEDConfig;
    EXPECT_EQ((std::array<int, 4>{light.R, light.G, light.B, light.BRIGHT_LEVEL}),
              (std::array<int, 4>{255, 0, 0, 2}));
    EXPECT_TRUE(Find<QRadioButton>("RadioLevelMid")->isChecked());
}

// Minimising and restoring shows the window again: a report-rate pick made
// before still counts at the next Apply.
TEST_F(MainWindowTest, ShowingTheWindowAgainKeepsAReportRatePick) {
    Find<QRadioButton>("Radio1000")->click();
    ASSERT_TRUE(Rules().Shared().Apply.ReportRateChanged);
    Window().showMinimized();
    Window().showNormal();
    Window().hide();
    Window().show();
    // Delivers the show and hide events, so the check runs after the window has reacted to them.
    QApplication::processEvents();
    EXPECT_TRUE(Rules().Shared().Apply.ReportRateChanged);
}

TEST_F(MainWindowTest, ApplyShowsProgressAndWritesTheMouse) {
    Click("BtnApply");
    // During Apply, Apply itself is disabled while OK stays enabled.
    EXPECT_FALSE(Find<QPushButton>("BtnApply")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("BtnOK")->isEnabled());
    // The progress bar appears within 5 s; after Settle the mouse has received the apply, and the
    // bar hides again.
    QTRY_VERIFY_WITH_TIMEOUT(Find<QProgressBar>("ProgressBarTime")->isVisible(), 5000);
    Settle();
    EXPECT_EQ(Mouse().ApplyState(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!Find<QProgressBar>("ProgressBarTime")->isVisible(), 5000);
    EXPECT_TRUE(Find<QPushButton>("BtnApply")->isEnabled());
}

TEST_F(MainWindowTest, CancelWithChangesAsksAndCloses) {
    Find<QSlider>("TrackScrollSpeed")->setValue(7);
    // The prompt is answered with its Cancel button, and the window still closes.
    AnswerDialogWith("BTNCANCEL");
    Click("BtnCancel");
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(MainWindowTest, TheDialogAnswersOneOnlyForOK) {
    // Four ways to end ShowDialog; only the OK button gives 1, and the rest give 2.
    const std::pair<std::function<void(QDialog*)>, int> ways[] = {
        {[](QDialog* d) { QTest::mouseClick(d->findChild<QPushButton*>("BTNOK"), Qt::LeftButton); },
         1},
        {[](QDialog* d) {
             QTest::mouseClick(d->findChild<QPushButton*>("BTNCANCEL"), Qt::LeftButton);
         },
         2},
        {[](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, 2},
        {[](QDialog* d) { d->close(); }, 2},
    };
    for (const auto& [answer, expected] : ways) {
        // Queued before ShowDialog, so it runs inside the dialog's modal loop.
        QTimer::singleShot(
            0, [answer] { answer(qobject_cast<QDialog*>(QApplication::activeModalWidget())); });
        EXPECT_EQ(Window().ShowDialog("Warning", "Text"), expected);
    }
}

TEST_F(MainWindowTest, TheLanguageBoxRetranslatesTheWindow) {
    QComboBox* box = Find<QComboBox>("PopBoxLanguage");
    ASSERT_EQ(box->count(), 4);
    EXPECT_EQ(box->itemText(3), QString::fromUtf8("P\u0443\u0441\u0441\u043a\u0438\u0439"));
    // Emits activated as a user's pick would; a programmatic index change alone would not.
    box->activated(3);
    EXPECT_EQ(Find<QPushButton>("BtnApply")->text(),
              QString::fromUtf8("\u041f\u0440\u0438\u043c\u0435\u043d\u0438\u0442\u044c"));
    // Besides the text, the switch sets a fontPoints property of "9" on the button.
    EXPECT_EQ(Find<QPushButton>("BtnApply")->property("fontPoints").toString(), "9");
    box->activated(0);
    // Picking entry 0 brings back the English text.
    EXPECT_EQ(Find<QPushButton>("BtnApply")->text(), "Apply");
}

} // namespace
} // namespace qv::gui
