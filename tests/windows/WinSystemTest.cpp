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
#include "platform/windows/UniqueHandle.h"

#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

namespace qv {
namespace {

TEST(WinInstance, TheNamedMutexAdmitsOneHolder) {
    const std::string name = "QuorvaneTestMutex" + std::to_string(GetCurrentProcessId());
    // The name carries the process ID so parallel runs use different mutexes.
    EXPECT_EQ(ProbeSingleInstance(name), InstanceState::NotRunning);
    InstanceLockResult first = TryAcquireSingleInstance(name);
    ASSERT_EQ(first.claim, InstanceClaim::Acquired);
    EXPECT_EQ(ProbeSingleInstance(name), InstanceState::Running);
    // A second claim from the same process is refused while the first lock is held.
    EXPECT_EQ(TryAcquireSingleInstance(name).claim, InstanceClaim::HeldByAnother);
    // Resetting the lock releases the mutex, so probing sees NotRunning and a new claim succeeds.
    first.lock.reset();
    EXPECT_EQ(ProbeSingleInstance(name), InstanceState::NotRunning);
    EXPECT_EQ(TryAcquireSingleInstance(name).claim, InstanceClaim::Acquired);
    for (const char* bad : {"", "Global\\x", "a/b"}) {
        const InstanceLockResult refused = TryAcquireSingleInstance(bad);
        EXPECT_EQ(refused.claim, InstanceClaim::Unavailable) << bad;
        EXPECT_EQ(refused.error.value(), ERROR_INVALID_NAME) << bad;
        EXPECT_EQ(ProbeSingleInstance(bad), InstanceState::Unknown) << bad;
    }
}

// Started by the test below as a second process while it holds the guard.
TEST(WinInstanceChild, SecondStartSeesTheRunningProgram) {
    // In a normal run nothing holds the program mutex, so this test only has meaning when started
    // by the test below.
    if (std::getenv("QUORVANE_EXPECT_RUNNING") == nullptr)
        GTEST_SKIP() << "only as the second process of WinInstance";
    EXPECT_EQ(ClaimProgramInstance().Decision, TStartDecision::AlreadyRunning);
}

TEST(WinInstance, ASecondProcessSeesTheProgramMutex) {
    const TProgramStart first = ClaimProgramInstance();
    ASSERT_EQ(first.Decision, TStartDecision::Run);
    ASSERT_TRUE(first.Guard.has_value());
    // The child is the same test binary, found in ExecutableFolder and filtered to the child test.
    // Its exit code is 0 only if its expectation held.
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
    // command.data() is passed because CreateProcessW may write into the command-line buffer.
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    // If the child is still running after 60 seconds, GetExitCodeProcess gives STILL_ACTIVE, which
    // is not 0. code starts at 1, so a failed query also counts as failure.
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u);
}

TEST(WinHandles, OneOwnerClosesTheHandleOnceAndHandsItOn) {
    DWORD flags = 0;
    HANDLE raw = nullptr;
    {
        win::UniqueHandle first = win::NewManualResetEvent();
        ASSERT_TRUE(first.Valid());
        raw = first.Get();
        win::UniqueHandle second(std::move(first));
        EXPECT_FALSE(first.Valid());
        EXPECT_EQ(second.Get(), raw);
        win::UniqueHandle third = win::NewManualResetEvent();
        const HANDLE replaced = third.Get();
        // Move assignment closes the handle third held before; GetHandleInformation failing on it
        // shows this.
        third = std::move(second);
        EXPECT_EQ(third.Get(), raw);
        EXPECT_TRUE(GetHandleInformation(raw, &flags));
        EXPECT_FALSE(GetHandleInformation(replaced, &flags));
    }
    // Leaving the scope closed raw through third, the only remaining owner.
    EXPECT_FALSE(GetHandleInformation(raw, &flags));
    // Neither of the system's "no handle" values is closed.
    for (HANDLE none : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE})
        EXPECT_FALSE(win::UniqueHandle(none).Valid());
}

TEST(WinAtomicFile, ReplacesNewAndExistingFilesWhole) {
    const test::TempDir dir;
    const std::filesystem::path file = dir / "profile.pfd";
    // The second file is smaller, so the replacement must shrink the file, not just overwrite its
    // start.
    const std::vector<std::uint8_t> first(109816, 1);
    const std::vector<std::uint8_t> second(892, 2);
    // WriteFileAtomically returns a value that tests false on success and true on failure.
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
    // A folder of that name makes the write fail and is left as it was.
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
    // Conversion repairs broken input: the invalid byte 0xFF and the lone surrogate 0xD800 each
    // become U+FFFD.
    EXPECT_EQ(Utf8ToUtf16("a\xFF"), u"a\uFFFD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(FoldUtf8("Software\\Quorvanegmmouse \xC3\x9C"), "software\\quorvanegmmouse \xC3\xBC");
    // Full case folding would turn U+00DF into "ss", so the fold here is simple folding, one code
    // point to one.
    EXPECT_EQ(FoldUtf8("\xC3\x9F"), "\xC3\x9F"); // one code point stays one
    // Folding refuses a truncated sequence with nullopt instead of replacing it.
    EXPECT_EQ(FoldUtf8("a\xC3"), std::nullopt);
    EXPECT_EQ(FoldCodePoint(U'Ж'), U'ж');
}

TEST(WinLocale, NamesLanguagesInTheirOwnLanguage) {
    const auto locale = CreateSystemLocale();
    // Language IDs are four characters, like "0409".
    EXPECT_EQ(locale->DefaultLanguageId().size(), 4u);
    const std::string english = locale->NativeLanguageName("0409");
    const std::string russian = locale->NativeLanguageName("0419");
    EXPECT_FALSE(english.empty());
    EXPECT_NE(english, russian);
    // Russian names itself in Cyrillic: U+0400 to U+047F lead with 0xD0 or 0xD1 in UTF-8.
    ASSERT_FALSE(russian.empty());
    EXPECT_TRUE(russian[0] == '\xD0' || russian[0] == '\xD1') << russian;
    // Empty, too short, too long, zero and unknown IDs all give an empty name.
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
        // rfind at position 0 is a prefix test: the first hardware ID must begin with HID\.
        EXPECT_EQ(info.HardwareIds.front().rfind("HID\\", 0), 0u) << info.HardwareIds.front();
    }
    HidOpenError error = HidOpenError::None;
    EXPECT_EQ(platform->Open("\\\\?\\hid#nothing#here", error), nullptr);
    EXPECT_NE(error, HidOpenError::None);
}

// An opened interface's input reads, against the client end of a named pipe
// (Wine has no HID device to open): reports come one read after another, a
// read waits for one that comes later, and a cancel stops the pending read
// and every later one.
TEST(WinHid, ReadsInputReportsInTurnUntilCancelled) {
    // The pipe runs in message mode with one instance, so each 3-byte WriteFile arrives as one
    // message and each ReadInput returns exactly 3 bytes.
    const std::string path = "\\\\.\\pipe\\QuorvaneTestHid" + std::to_string(GetCurrentProcessId());
    const win::UniqueHandle server(CreateNamedPipeA(
        path.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_WAIT, 1, 64, 64, 0, nullptr));
    ASSERT_TRUE(server.Valid());
    HidOpenError error = HidOpenError::Other;
    const auto device = CreateSystemHidPlatform()->Open(path, error);
    ASSERT_NE(device, nullptr);
    const auto send = [&server](std::uint8_t first) {
        const std::uint8_t report[3] = {first, 0x10, 0x20};
        DWORD written = 0;
        return WriteFile(server.Get(), report, sizeof report, &written, nullptr) &&
               written == sizeof report;
    };
    std::uint8_t buffer[8] = {};
    ASSERT_TRUE(send(1));
    HidReadResult read = device->ReadInput(buffer);
    EXPECT_EQ(read.Code, hid_error::kSuccess);
    EXPECT_EQ(read.BytesRead, 3u);
    EXPECT_EQ(buffer[0], 1);

    // The report is sent 100 ms later, so the read must block until it arrives.
    std::thread later([&send] {
        Sleep(100);
        send(2);
    });
    read = device->ReadInput(buffer);
    // The threads capture by reference, so each is joined before its captured objects go out of
    // scope.
    later.join();
    EXPECT_EQ(read.Code, hid_error::kSuccess);
    EXPECT_EQ(read.BytesRead, 3u);
    EXPECT_EQ(buffer[0], 2);

    // The cancel comes while the read is pending. The read must end with kOperationAborted and no
    // bytes.
    std::thread cancel([&device] {
        Sleep(100);
        device->CancelRead();
    });
    read = device->ReadInput(buffer);
    cancel.join();
    EXPECT_EQ(read.Code, hid_error::kOperationAborted);
    EXPECT_EQ(read.BytesRead, 0u);
    // Even with report 3 waiting in the pipe, the next read is aborted, so the cancel lasts for
    // every later read.
    ASSERT_TRUE(send(3));
    EXPECT_EQ(device->ReadInput(buffer).Code, hid_error::kOperationAborted);
}

TEST(WinDeviceMonitor, WaitsQuietlyWithoutChanges) {
    const auto monitor = CreateHidDeviceMonitor();
    ASSERT_NE(monitor, nullptr);
    ASSERT_GE(monitor->Fd(), 0);
    // With no device changes, a 50 ms wait times out and there are no pending changes to read.
    EXPECT_EQ(WaitUntilReadable(monitor->Fd(), std::chrono::milliseconds(50)), WaitResult::TimedOut);
    EXPECT_TRUE(monitor->ReadPendingChanges().empty());
    // A negative descriptor gives TimedOut rather than an error.
    EXPECT_EQ(WaitUntilReadable(-1, std::chrono::milliseconds(1)), WaitResult::TimedOut);
}

} // namespace
} // namespace qv
