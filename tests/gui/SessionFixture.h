// A configuration window on the offscreen platform over an in-memory
// registry and a virtual mouse, shown, with the mouse present.
#pragma once

#include "OffscreenApplication.h"
#include "gui/menu/FunctionMenuView.h"
#include "gui/session/WindowSession.h"
#include "gui/skin/Skin.h"
#include "platform/registry/MemoryRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv::test {

// Top-level positions on an assignment button's menu: "Single Key", "Combo
// Key", and "Macro", whose first entry is "Macro Manager".
constexpr int kSingleKeyPosition = 5;
constexpr int kComboKeyPosition = 6;
constexpr int kMacroPosition = 10;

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
    // Opens assignment button AButton's menu, moves over the entries of
    // APath (one position per level) and clicks the last.
    void ChooseFromMenu(const char* AButton, const std::vector<int>& APath) {
        Click(AButton);
        auto* menu = Window().findChild<gui::FunctionMenuView*>("uiMenuEx1");
        ASSERT_NE(menu, nullptr);
        QPoint at;
        for (std::size_t level = 0; level < APath.size(); ++level) {
            at = menu->ItemRect(static_cast<int>(level), APath[level]).center();
            QTest::mouseMove(menu, at);
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    }
    // AOpen opens a modal window; AInside runs in its event loop, then the
    // window is closed with its button AClose, or without one (nor the
    // question the macro manager's Escape asks) when AClose is null. False
    // when no modal window opened, so that a missing one fails instead of
    // hanging.
    bool WhileModalOpen(const std::function<void()>& AOpen,
                        const std::function<void(QDialog&)>& AInside,
                        const char* AClose = nullptr) {
        bool opened = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!window)
                return;
            poll.stop();
            opened = true;
            AInside(*window);
            if (!AClose) {
                window->done(QDialog::Rejected);
                return;
            }
            auto* close = window->findChild<QPushButton*>(AClose);
            EXPECT_NE(close, nullptr) << AClose;
            if (close)
                QTest::mouseClick(close, Qt::LeftButton);
            else
                window->done(QDialog::Rejected);
        });
        poll.start();
        AOpen();
        return opened;
    }

    std::unique_ptr<gui::WindowSession> session_;
};

} // namespace qv::test
