// The registry of the system itself, in a key of the test's own below
// HKEY_CURRENT_USER that is removed afterwards.
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;

class WinRegistry : public testing::Test {
protected:
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kWideKey.c_str()); }

    const std::string kKey = "software\\QuorvaneTest" + std::to_string(GetCurrentProcessId());
    const std::wstring kWideKey = std::wstring(kKey.begin(), kKey.end());
    std::unique_ptr<Registry> registry_ = CreateRegistry();
};

TEST_F(WinRegistry, ValuesComeBackWholeAndAreSystemValues) {
    Bytes profile(109816);
    for (std::size_t i = 0; i < profile.size(); ++i)
        profile[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_EQ(registry_->WriteValue(kUser, kKey, "LK3Profile1.pfd", RegistryValueType::Binary,
                                    profile),
              RegistryStatus::Ok);
    ASSERT_EQ(registry_->WriteDWord(kUser, kKey, "ProfileID", 0x12345678u), RegistryStatus::Ok);

    const RegistryReadResult read = registry_->ReadValue(kUser, kKey, "lk3profile1.PFD");
    ASSERT_EQ(read.status, RegistryStatus::Ok);
    EXPECT_EQ(read.value.type, RegistryValueType::Binary);
    EXPECT_EQ(read.value.data, profile);
    EXPECT_EQ(registry_->ReadDWord(kUser, kKey, "PROFILEID").value, 0x12345678u);

    // What another program sees through the system's own calls.
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, kWideKey.c_str(), L"ProfileID", RRF_RT_ANY, &type,
                           &value, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD{REG_DWORD});
    EXPECT_EQ(value, 0x12345678u);
}

TEST_F(WinRegistry, MissingDamagedAndForeignValuesAreResults) {
    EXPECT_EQ(registry_->OpenKey(kUser, kKey, RegistryOpen::Existing).status,
              RegistryStatus::NotFound);
    EXPECT_EQ(registry_->ReadValue(kUser, kKey, "ProfileID").status, RegistryStatus::NotFound);
    ASSERT_EQ(registry_->OpenKey(kUser, kKey, RegistryOpen::CreateMissing).status,
              RegistryStatus::Ok);

    // A string value, as another program might leave it.
    const wchar_t text[] = L"text";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kWideKey.c_str(), L"ProfileID", REG_SZ, text,
                              sizeof text),
              ERROR_SUCCESS);
    EXPECT_EQ(registry_->ReadValue(kUser, kKey, "ProfileID").status, RegistryStatus::InvalidData);

    ASSERT_EQ(registry_->WriteValue(kUser, kKey, "Four", RegistryValueType::Binary, Bytes{1, 0, 0, 0}),
              RegistryStatus::Ok);
    EXPECT_EQ(registry_->ReadDWord(kUser, kKey, "Four").status, RegistryStatus::WrongType);
}

TEST_F(WinRegistry, RefusesNamesTheSystemWouldMisread) {
    // Each name is refused for reading as for writing, and the name the
    // system would have taken instead (cut at the NUL, or the broken byte
    // replaced) holds nothing afterwards.
    struct Case {
        const char* what;
        std::string path;
        std::string name;
        std::string misreadPath;
        std::string misreadName;
    };
    const Case cases[] = {
        {"NUL in a value name", kKey, std::string("a\0b", 3), kKey, "a"},
        {"NUL in a key name", kKey + std::string("\\a\0b", 4), "v", kKey + "\\a", "v"},
        {"broken UTF-8", kKey, "v\xC3", kKey, "v\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registry_->WriteValue(kUser, c.path, c.name, RegistryValueType::Binary, Bytes{1}),
                  RegistryStatus::InvalidArgument)
            << c.what;
        EXPECT_EQ(registry_->ReadValue(kUser, c.path, c.name).status,
                  RegistryStatus::InvalidArgument)
            << c.what;
        EXPECT_EQ(registry_->ReadValue(kUser, c.misreadPath, c.misreadName).status,
                  RegistryStatus::NotFound)
            << c.what;
    }
    // Nothing at all was written: no value and no key below the test's key.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kWideKey.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD subKeys = 1;
        DWORD values = 1;
        EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                                   &values, nullptr, nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(subKeys, 0u);
        EXPECT_EQ(values, 0u);
        RegCloseKey(key);
    }
}

} // namespace
} // namespace qv
