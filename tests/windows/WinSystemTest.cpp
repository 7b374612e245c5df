// The Windows platform layer against the system: single instance, files,
// folders, text, locale, HID enumeration and device notifications.
#include "app/ProgramStart.h"
#include "localisation/TextCodec.h"
#include "platform/devnotify/DeviceMonitor.h"
#include "platform/devnotify/ReadableWait.h"
#include "platform/files/AtomicFile.h"
#include "platform/hid/HidPlatform.h"
#include "platform/instance/InstanceLock.h"
#include "platform/locale/Locale.h"
#include "platform/shell/Folders.h"
#include "platform/text/CaseFold.h"

#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace qv {
namespace {

TEST(WinInstance, TheNamedMutexAdmitsOneHolder) {
    const std::string name = "QuorvaneTestMutex" + std::to_string(GetCurrentProcessId());
    InstanceLockResult first = TryAcquireSingleInstance(name);
    ASSERT_EQ(first.claim, InstanceClaim::Acquired);
    EXPECT_EQ(TryAcquireSingleInstance(name).claim, InstanceClaim::HeldByAnother);
    first.lock.reset();
    EXPECT_EQ(TryAcquireSingleInstance(name).claim, InstanceClaim::Acquired);
    for (const char* bad : {"", "Global\\x", "a/b"})
        EXPECT_EQ(TryAcquireSingleInstance(bad).claim, InstanceClaim::Unavailable) << bad;
}

// Started by the test below as a second process while it holds the guard.
TEST(WinInstanceChild, SecondStartSeesTheRunningProgram) {
    if (std::getenv("QUORVANE_EXPECT_RUNNING") == nullptr)
        GTEST_SKIP() << "only as the second process of WinInstance";
    EXPECT_EQ(ClaimProgramInstance().Decision, TStartDecision::AlreadyRunning);
}

TEST(WinInstance, ASecondProcessSeesTheProgramMutex) {
    const TProgramStart first = ClaimProgramInstance();
    ASSERT_EQ(first.Decision, TStartDecision::Run);
    ASSERT_TRUE(first.Guard.has_value());
    std::wstring command = L"\"" + (*ExecutableFolder() / "test_windows_platform.exe").wstring() +
                           L"\" --gtest_filter=WinInstanceChild.*";
    // The C runtime hands the variable on to the system's environment, which
    // the child inherits; without it the child would skip and pass unseen.
    test::ScopedEnvironment environment;
    environment.Set("QUORVANE_EXPECT_RUNNING", "1");
    ASSERT_NE(GetEnvironmentVariableW(L"QUORVANE_EXPECT_RUNNING", nullptr, 0), 0u);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u);
}

TEST(WinAtomicFile, ReplacesNewAndExistingFilesWhole) {
    const test::TempDir dir;
    const std::filesystem::path file = dir / "profile.pfd";
    const std::vector<std::uint8_t> first(109816, 1);
    const std::vector<std::uint8_t> second(892, 2);
    ASSERT_FALSE(WriteFileAtomically(file, first));
    EXPECT_EQ(test::ReadFileBytes(file), first);
    ASSERT_FALSE(WriteFileAtomically(file, second));
    EXPECT_EQ(test::ReadFileBytes(file), second);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
    // A folder in the way is an error, and stays a folder.
    std::filesystem::create_directory(dir / "folder");
    EXPECT_TRUE(WriteFileAtomically(dir / "folder", second));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
}

TEST(WinFolders, NameTheProgramAndTheUsersFolders) {
    const auto program = ExecutableFolder();
    ASSERT_TRUE(program.has_value());
    EXPECT_TRUE(std::filesystem::exists(*program / "test_windows_platform.exe"));
    const auto documents = DocumentsFolder();
    ASSERT_TRUE(documents.has_value());
    EXPECT_TRUE(documents->is_absolute());
    EXPECT_TRUE(UserConfigFolder().has_value());
}

TEST(WinText, ConvertsAndFoldsThroughTheSystem) {
    EXPECT_EQ(Utf8ToUtf16("Pусский \xF0\x9F\x98\x80"), u"Pусский \U0001F600");
    EXPECT_EQ(Utf16ToUtf8(u"中文"), "中文");
    EXPECT_EQ(Utf8ToUtf16("a\xFF"), u"a\uFFFD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(FoldUtf8("Software\\Quorvanegmmouse \xC3\x9C"), "software\\quorvanegmmouse \xC3\xBC");
    EXPECT_EQ(FoldUtf8("\xC3\x9F"), "\xC3\x9F"); // one code point stays one
    EXPECT_EQ(FoldUtf8("a\xC3"), std::nullopt);
    EXPECT_EQ(FoldCodePoint(U'Ж'), U'ж');
}

TEST(WinLocale, NamesLanguagesInTheirOwnLanguage) {
    const auto locale = CreateSystemLocale();
    EXPECT_EQ(locale->DefaultLanguageId().size(), 4u);
    const std::string english = locale->NativeLanguageName("0409");
    const std::string russian = locale->NativeLanguageName("0419");
    EXPECT_FALSE(english.empty());
    EXPECT_NE(english, russian);
    // Russian names itself in Cyrillic: U+0400 to U+047F lead with 0xD0 or 0xD1 in UTF-8.
    ASSERT_FALSE(russian.empty());
    EXPECT_TRUE(russian[0] == '\xD0' || russian[0] == '\xD1') << russian;
    for (const char* unknown : {"", "zz", "0000", "12345", "FFFF"})
        EXPECT_EQ(locale->NativeLanguageName(unknown), "") << unknown;
}

TEST(WinHid, ListsTheHidClassWithHardwareIds) {
    const auto platform = CreateSystemHidPlatform();
    const auto interfaces = platform->EnumerateInterfaces();
    ASSERT_TRUE(interfaces.has_value());
    for (const HidInterfaceInfo& info : *interfaces) {
        EXPECT_FALSE(info.Path.empty());
        ASSERT_FALSE(info.HardwareIds.empty()) << info.Path;
        EXPECT_EQ(info.HardwareIds.front().rfind("HID\\", 0), 0u) << info.HardwareIds.front();
    }
    HidOpenError error = HidOpenError::None;
    EXPECT_EQ(platform->Open("\\\\?\\hid#nothing#here", error), nullptr);
    EXPECT_NE(error, HidOpenError::None);
}

TEST(WinDeviceMonitor, WaitsQuietlyWithoutChanges) {
    const auto monitor = CreateHidDeviceMonitor();
    ASSERT_NE(monitor, nullptr);
    ASSERT_GE(monitor->Fd(), 0);
    EXPECT_EQ(WaitUntilReadable(monitor->Fd(), std::chrono::milliseconds(50)), WaitResult::TimedOut);
    EXPECT_TRUE(monitor->ReadPendingChanges().empty());
    EXPECT_EQ(WaitUntilReadable(-1, std::chrono::milliseconds(1)), WaitResult::TimedOut);
}

} // namespace
} // namespace qv
