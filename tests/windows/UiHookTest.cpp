// uiHook.dll, loaded from this program's folder, against keys that SendInput
// injects into a window of the test's own.
#include "platform/hook/HookLibrary.h"
#include "platform/shell/Folders.h"
#include "platform/windows/WinHookLibrary.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <vector>

namespace qv {
namespace {

// One call to the hook callback: the keyboard message and a copy of its event.
struct Seen {
    std::uint32_t Message;
    TKBDLLHOOKSTRUCT Event;
};

// Receives every hook call through its context pointer. A press of BlockPress, or a release of
// BlockRelease, is marked to be withheld.
struct Recorder {
    std::vector<Seen> Events;
    std::uint32_t BlockPress = 0;   // presses of this key are withheld
    std::uint32_t BlockRelease = 0; // releases of this key are withheld
};

// The callback handed to the library. Its context is the Recorder given to EnableKeyboardHook, and
// the event is copied before returning. Writing 1 through blocked keeps the key from the window;
// leaving it untouched lets the key pass.
void Record(void* context, int, std::uint32_t message, const TKBDLLHOOKSTRUCT* event,
            std::uint8_t* blocked) {
    auto& recorder = *static_cast<Recorder*>(context);
    recorder.Events.push_back({message, *event});
    // Whether the event is a release is read from kHookFlagReleased, not from the message code.
    const bool release = (event->flags & kHookFlagReleased) != 0;
    if (event->vkCode == (release ? recorder.BlockRelease : recorder.BlockPress))
        *blocked = 1;
}

// What the focused window of the test receives.
std::map<WPARAM, int> gKeyDowns;
// Both counters are globals because the window procedure has no other state to reach. SetUp clears
// them once the window is shown.
std::map<WPARAM, int> gKeyUps;

// Counts each key-down and key-up by virtual-key code, then passes every message on to the default
// procedure.
LRESULT CALLBACK TargetProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN)
        ++gKeyDowns[wParam];
    if (message == WM_KEYUP)
        ++gKeyUps[wParam];
    return DefWindowProcW(window, message, wParam, lParam);
}

// Records each file the loader reports missing instead of showing it, so the loading test can
// check the name.
class MessageBoxes final : public HookLibraryMessages {
public:
    void LibraryMissing(const std::string& AFileName) override { Missing.push_back(AFileName); }
    std::vector<std::string> Missing;
};

class UiHook : public testing::Test {
protected:
    // The window is shown, brought forward and focused before any key is sent, because SendInput
    // delivers to the focused window. The pump then lets setup messages pass, and the counters are
    // cleared so they hold only the test's keys.
    void SetUp() override {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &TargetProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"QuorvaneHookTarget";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, windowClass.lpszClassName, L"target", WS_OVERLAPPEDWINDOW,
                                  0, 0, 200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(window_, nullptr);
        ShowWindow(window_, SW_SHOW);
        SetForegroundWindow(window_);
        SetFocus(window_);
        Pump(100);
        gKeyDowns.clear();
        gKeyUps.clear();
        ASSERT_TRUE(library_.LoadHookLibrary()) << "uiHook.dll beside the test";
    }
    void TearDown() override {
        // The hook is disabled before the library is unloaded, so no hook call can reach a module
        // that is gone.
        library_.DisableKeyboardHook();
        library_.UnloadHookLibrary();
        DestroyWindow(window_);
    }

    static void Key(WORD vk, bool up, bool extended = false) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        // The scan code is looked up from the virtual-key code, so the event carries both.
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
        ASSERT_EQ(SendInput(1, &input, sizeof input), 1u);
        // The pause gives each event a later timestamp, which the first test checks with a strict
        // greater-than.
        Sleep(5); // distinct times
    }

    // Lets the hook and the window see what was sent.
    static void Pump(DWORD milliseconds) {
        // The end is compared through a signed difference, so the loop still ends when
        // GetTickCount wraps past zero.
        const DWORD end = GetTickCount() + milliseconds;
        while (static_cast<LONG>(end - GetTickCount()) > 0) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            Sleep(5);
        }
    }

    HWND window_ = nullptr;
    // loader_ and messages_ are declared before library_, which holds references to both, so they
    // exist first. The loader searches only the test program's own folder.
    WinHookModuleLoader loader_{*ExecutableFolder()};
    MessageBoxes messages_;
    TModuleHookLibrary library_{loader_, messages_};
    Recorder recorder_;
};

TEST_F(UiHook, KeysReachTheCallbackWithTheirFields) {
    library_.EnableKeyboardHook(&Record, &recorder_, 0);
    Key('A', false);
    Key('A', true);
    Key(VK_RIGHT, false, true);
    Key(VK_RIGHT, true, true);
    Pump(300);
    ASSERT_EQ(recorder_.Events.size(), 4u);
    // 0x100 and 0x101 are WM_KEYDOWN and WM_KEYUP. The right arrow is sent as extended, so its
    // rows carry kHookFlagExtended, and each release also carries kHookFlagReleased.
    const std::uint32_t expected[][3] = {{'A', 0x100, 0},
                                         {'A', 0x101, kHookFlagReleased},
                                         {VK_RIGHT, 0x100, kHookFlagExtended},
                                         {VK_RIGHT, 0x101, kHookFlagExtended | kHookFlagReleased}};
    for (std::size_t i = 0; i < 4; ++i) {
        const Seen& seen = recorder_.Events[i];
        EXPECT_EQ(seen.Event.vkCode, expected[i][0]) << i;
        EXPECT_EQ(seen.Message, expected[i][1]) << i;
        EXPECT_EQ(seen.Event.flags & (kHookFlagExtended | kHookFlagReleased), expected[i][2]) << i;
        if (i > 0) {
            EXPECT_GT(seen.Event.time, recorder_.Events[i - 1].Event.time) << i;
        }
    }
    // Nothing was blocked, so the window received each press exactly once.
    EXPECT_EQ(gKeyDowns['A'], 1);
    EXPECT_EQ(gKeyDowns[VK_RIGHT], 1);
}

TEST_F(UiHook, BlockedKeysAreWithheldAndNoneIsLeftHeld) {
    recorder_.BlockPress = 'B';
    recorder_.BlockRelease = 'C';
    library_.EnableKeyboardHook(&Record, &recorder_, 0);
    // The B press is withheld, so the window never sees B go down. C's press passes while its
    // release is marked blocked, yet the window gets C both down and up, so no key stays held. All
    // four events still reach the callback.
    Key('B', false);
    Key('B', true);
    Key('C', false);
    Key('C', true);
    Pump(300);
    EXPECT_EQ(recorder_.Events.size(), 4u);
    EXPECT_EQ(gKeyDowns['B'], 0);
    // The release of a key whose press went on goes on as well.
    EXPECT_EQ(gKeyDowns['C'], 1);
    EXPECT_EQ(gKeyUps['C'], 1);

    // Once the hook is off, the callback hears nothing more and B reaches the window.
    library_.DisableKeyboardHook();
    Key('B', false);
    Key('B', true);
    Pump(300);
    EXPECT_EQ(recorder_.Events.size(), 4u);
    EXPECT_EQ(gKeyDowns['B'], 1);
}

TEST(UiHookLoading, AMissingLibraryIsNamedAndNotSearchedForElsewhere) {
    const test::TempDir empty;
    // A loader over an empty temporary folder fails, and the missing file is reported once, by
    // name.
    WinHookModuleLoader loader(empty.path());
    MessageBoxes messages;
    TModuleHookLibrary library(loader, messages);
    EXPECT_FALSE(library.LoadHookLibrary());
    EXPECT_EQ(messages.Missing, std::vector<std::string>{"uiHook.dll"});
}

} // namespace
} // namespace qv
