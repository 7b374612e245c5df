// Paths of the localisation test files, and a fixture that leaves the
// process-wide translation state as every test expects to find it.
#pragma once

#include "localisation/Translate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qv::test {

inline std::filesystem::path LocalisationData(const std::string& name) {
    return std::filesystem::path(QUORVANE_TEST_DATA) / "localisation" / name;
}

class TranslationStateTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetBackwardTranslation(false);
        SetActiveTranslationList(std::nullopt);
    }
};

} // namespace qv::test
