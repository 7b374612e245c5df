// A profile set manager over an in-memory registry and a temporary documents
// folder, with a fixed clock, and helpers to plant and inspect stored values.
#pragma once

#include "platform/registry/MemoryRegistry.h"
#include "profiles/DMUnit.h"
#include "profiles/ProfileFactory.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv::test {

// 2024-03-01 12:00 as a day count: what every factory profile of a test carries.
inline constexpr double kTestNow = 45352.5;

inline std::vector<std::uint8_t> Image(const auto& record) {
    return ToImage(record);
}

inline bool SameBytes(const auto& a, const auto& b) {
    static_assert(sizeof a == sizeof b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class DMFixture : public ::testing::Test {
protected:
    TempDir documents;
    MemoryRegistry registry;
    std::string osLanguage = "0409";
    TLiveOtherConfig otherConfig;

    std::filesystem::path ProfileFolder() const { return documents / "Gaming Mouse Quorvane"; }

    TDMDependencies Dependencies(Registry& reg) {
        return {reg, documents.path(), osLanguage, [] { return kTestNow; },
                [this] { return otherConfig; }};
    }

    std::unique_ptr<TDM> Create() { return std::make_unique<TDM>(Dependencies(registry)); }

    std::optional<std::vector<std::uint8_t>> Stored(std::string_view name) {
        RegistryReadResult read = registry.ReadValue(kDMRegistryRoot, kDMRegistryKeyPath, name);
        if (read.status != RegistryStatus::Ok)
            return std::nullopt;
        return read.value.data;
    }

    void Plant(std::string_view name, const std::vector<std::uint8_t>& bytes) {
        ASSERT_EQ(registry.WriteValue(kDMRegistryRoot, kDMRegistryKeyPath, name,
                                      RegistryValueType::Binary, bytes),
                  RegistryStatus::Ok);
    }

    // A profile that differs from the factory one in several places, stamped
    // with `mark` so that profiles can be told apart.
    static std::unique_ptr<TMouseProfileInfo> MarkedProfile(std::uint8_t mark) {
        auto profile = std::make_unique<TMouseProfileInfo>(MakeFactoryProfile(kTestNow));
        profile->ConfigInfo.Sensorlift.SensorLift = mark;
        profile->ConfigInfo.ReportRate = static_cast<std::uint16_t>(1000 + mark);
        profile->ProfileHeader.FFileName[0] = mark;
        profile->OtherConfig.Nologo = mark;
        return profile;
    }

    // The factory profile set over this fixture's documents folder.
    std::unique_ptr<TProfileSettingGroup> FactorySet() const {
        auto group = std::make_unique<TProfileSettingGroup>(ZeroRecord<TProfileSettingGroup>());
        EXPECT_TRUE(ApplyFactoryProfileSet(*group, ProfileFolder().u16string()));
        return group;
    }
};

} // namespace qv::test
