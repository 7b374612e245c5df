// The tray's per-application entries on a real QMenu, fed by a stand-in
// source whose descriptor is a pipe, so that the events travel through Qt's
// event loop as the X11 ones do.
#include "gui/appprofiles/AppProfileTray.h"

#include "OffscreenApplication.h"
#include "TempDir.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <deque>
#include <fstream>

namespace qv {
namespace {

// Windows come "from the display" through a pipe: each one written makes
// the descriptor readable.
class PipeSource final : public ActiveWindowSource {
public:
    PipeSource() { EXPECT_EQ(::pipe2(fds_, O_NONBLOCK | O_CLOEXEC), 0); }
    ~PipeSource() override {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    void Bring(const TActiveWindow& AWindow) {
        windows_.push_back(AWindow);
        EXPECT_EQ(::write(fds_[1], "w", 1), 1);
    }
    int EventDescriptor() const override { return fds_[0]; }
    std::optional<TActiveWindow> Dispatch() override {
        char drained[16];
        while (::read(fds_[0], drained, sizeof drained) > 0) {
        }
        std::optional<TActiveWindow> last;
        for (; !windows_.empty(); windows_.pop_front())
            last = windows_.front();
        return last;
    }
    bool Connected() const override { return true; }

private:
    int fds_[2] = {-1, -1};
    std::deque<TActiveWindow> windows_;
};

class AppProfileTrayTest : public ::testing::Test {
protected:
    void SetUp() override { test::OffscreenApplication(); }

    // A tray over a pipe source, attached to the menu before `quit`.
    AppProfileTray& MakeTray() {
        auto source = std::make_unique<PipeSource>();
        pipe = source.get();
        tray = std::make_unique<AppProfileTray>(
            std::move(source), TDesktopSession::X11, rulesFile,
            [this](int ASlot) { switches.push_back(ASlot); }, OurOwnPrograms(1));
        problems = std::make_unique<QSignalSpy>(tray.get(), &AppProfileTray::Problem);
        tray->AttachTo(&menu, quit);
        return *tray;
    }

    QStringList Texts() const {
        QStringList texts;
        for (QAction* action : menu.actions())
            texts << action->text();
        return texts;
    }

    void WriteRules(const std::string& AText) {
        std::filesystem::create_directories(rulesFile.parent_path());
        std::ofstream(rulesFile, std::ios::trunc) << AText;
    }

    test::TempDir config;
    std::filesystem::path rulesFile = AppProfileRulesPath(config.path());
    QMenu menu;
    QAction* quit = menu.addAction("Quit");
    PipeSource* pipe = nullptr;
    std::unique_ptr<AppProfileTray> tray;
    std::unique_ptr<QSignalSpy> problems;
    std::vector<int> switches;
};

TEST_F(AppProfileTrayTest, FollowsTheProgramInFrontAndAddsRulesFromTheMenu) {
    WriteRules(R"({"rules": [{"program": "SuperTuxKart", "profile": 2}]})");
    MakeTray();
    EXPECT_EQ(Texts(), (QStringList{"Use Profile 1 for the program in front",
                                    "Use Profile 2 for the program in front", "Quit"}));
    EXPECT_FALSE(tray->Actions()[0]->isEnabled());

    pipe->Bring({5, "supertuxkart", "SuperTuxKart", 300});
    QTRY_COMPARE(switches, std::vector<int>{1});
    EXPECT_EQ(Texts(), (QStringList{"Use Profile 1 for SuperTuxKart",
                                    "Use Profile 2 for SuperTuxKart", "Quit"}));
    EXPECT_TRUE(tray->Actions()[1]->isChecked());
    EXPECT_FALSE(tray->Actions()[0]->isChecked());

    // The user opens the menu: our own window comes to the front, and the
    // entries still offer the game.
    pipe->Bring({6, "quorvane-monitor", "Quorvane-monitor", 1});
    QTest::qWait(20);
    emit menu.aboutToShow();
    EXPECT_EQ(Texts()[0], "Use Profile 1 for SuperTuxKart");

    QAction* const useProfile1 = tray->Actions()[0];
    useProfile1->trigger();
    QTRY_COMPARE(switches, (std::vector<int>{1, 0}));
    EXPECT_EQ(tray->Actions()[0], useProfile1); // changed in place
    EXPECT_EQ(ReadAppProfileRules(rulesFile).Rules.SlotForProgram("supertuxkart"), 0);
    EXPECT_TRUE(tray->Actions()[0]->isChecked());
    EXPECT_EQ(problems->count(), 0);
}

TEST_F(AppProfileTrayTest, ShowsProgramNamesAsTheyAre) {
    MakeTray();
    pipe->Bring({5, "att", "AT&T Viewer", 300});
    QTRY_COMPARE(Texts()[0], QString("Use Profile 1 for AT&&T Viewer"));
    tray->Actions()[1]->trigger();
    QTRY_COMPARE(switches, std::vector<int>{1});
    EXPECT_EQ(ReadAppProfileRules(rulesFile).Rules.SlotForProgram("AT&T Viewer"), 1);
}

TEST_F(AppProfileTrayTest, ReportsABrokenFileOnceAndLeavesItAlone) {
    const std::string broken = R"({"rules": [{"program": "gimp", "profile": 3}]})";
    WriteRules(broken);
    MakeTray();
    ASSERT_EQ(problems->count(), 1);
    EXPECT_EQ(problems->at(0).at(0).toString().toStdString(),
              "The rules file " + rulesFile.string() +
                  " is not used: Rule 1 needs a program name of at most 255 bytes and a profile "
                  "of 1 or 2.");

    pipe->Bring({5, "gimp", "Gimp", 300});
    QTRY_COMPARE(Texts()[0], QString("Use Profile 1 for Gimp"));
    emit menu.aboutToShow();
    EXPECT_EQ(problems->count(), 1);
    ASSERT_EQ(tray->Actions().size(), 3u);
    EXPECT_FALSE(tray->Actions()[0]->isEnabled());
    EXPECT_FALSE(tray->Actions()[2]->isEnabled());
    EXPECT_TRUE(Texts()[2].startsWith("The rules file "));
    EXPECT_TRUE(switches.empty());

    // Mended by hand (a size of its own: the file's time may not have moved
    // within the same clock tick): the rule counts from the next look.
    WriteRules(R"({ "rules": [{"program": "gimp", "profile": 2}]})");
    emit menu.aboutToShow();
    EXPECT_EQ(tray->Actions().size(), 2u);
    EXPECT_TRUE(tray->Actions()[1]->isChecked());
}

TEST_F(AppProfileTrayTest, SaysWhyNothingIsOfferedOnWayland) {
    AppProfileTray wayland(nullptr, TDesktopSession::Wayland, rulesFile, [](int) {}, {});
    wayland.AttachTo(&menu);
    EXPECT_EQ(Texts(),
              (QStringList{"Quit", "Per-application profiles are not available on Wayland"}));
    EXPECT_FALSE(wayland.Actions()[0]->isEnabled());
}

} // namespace
} // namespace qv
