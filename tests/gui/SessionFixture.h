// A configuration window on the offscreen platform over an in-memory
// registry and a virtual mouse, shown, with the mouse present.
#pragma once

#include "OffscreenApplication.h"
#include "gui/session/WindowSession.h"
#include "gui/skin/Skin.h"
#include "platform/registry/MemoryRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qv::test {

class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ApplySkin(OffscreenApplication());
        gui::WindowSessionOptions options;
        options.Device = Device();
        options.Folders = qv::ProgramFoldersIn(QUORVANE_BIN_DIR);
        options.RegistryStore = std::make_unique<MemoryRegistry>();
        options.TouchDesktop = false;
        options.WatchDevices = false;
        Arrange(options);
        std::string error;
        session_ = gui::WindowSession::Create(std::move(options), error);
        ASSERT_TRUE(session_) << error;
        Window().show();
        Rules().DeviceArrival();
    }
    void TearDown() override { session_.reset(); }
    // The device string of the session; the in-memory virtual mouse.
    virtual std::string Device() const { return "emulator"; }
    // Last changes to the session's options before it is made.
    virtual void Arrange(gui::WindowSessionOptions&) {}

    gui::MainWindow& Window() { return session_->Window(); }
    TMainWindowRules& Rules() { return Window().Rules(); }
    TMOUSECONFIGINFO& Config() { return session_->DM().FCurrentProfileInfo.ConfigInfo; }
    template <typename W> W* Find(const char* name) {
        W* widget = Window().findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void Click(const char* name) { QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton); }
    // Lets the device worker finish and its completions arrive.
    void Settle() {
        session_->Worker().Drain();
        QApplication::processEvents();
    }

    std::unique_ptr<gui::WindowSession> session_;
};

} // namespace qv::test
