/*
 * Sets up one QApplication for the whole test program. A gtest global environment is registered at
 * static initialisation; its SetUp picks Qt's offscreen platform and creates the application, and
 * its TearDown destroys it. OffscreenApplication hands out that application, so it is usable only
 * while tests run.
 */
#include "OffscreenApplication.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace qv::test {
namespace {

class OffscreenEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The platform must be chosen before the QApplication is constructed, because construction
        // loads the platform plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }
    QApplication& application() { return *application_; }

private:
    // QApplication keeps references to argc and argv, so these members must outlive application_.
    int argc_ = 1;
    char name_[14] = "test_gui_skin";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

OffscreenEnvironment* const environment = static_cast<OffscreenEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new OffscreenEnvironment));

} // namespace

QApplication& OffscreenApplication() { return environment->application(); }

} // namespace qv::test
