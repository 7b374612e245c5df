// Recorders over the fake hook library, for window tests: the window under
// test gets its TuiHook from here, and the test types keys with
// Library.Press/Release.
#pragma once

#include <memory>

#include "FakeHookLibrary.h"
#include "gui/bridge/KeyboardHook.h"

namespace qv::test {

class FakeHookFactory final : public gui::HookFactory {
public:
    std::unique_ptr<TuiHook> Make(QWidget& AWindow) override {
        ++Made;
        LastWindow = &AWindow;
        return std::make_unique<TuiHook>(Library);
    }

    FakeHookLibrary Library;
    int Made = 0;
    QWidget* LastWindow = nullptr;
};

} // namespace qv::test
