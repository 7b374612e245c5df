// The hook library on a real X server (Xvfb, started by x11-hook-test.sh):
// keys typed with xdotool reach the recorder with the right virtual keys and
// times; a withheld key never reaches another client's focused window while
// the others do, even while the withheld key is down; and once the hook is
// gone no key is grabbed any more.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "macros/uiHook.h"
#include "platform/hook/EvdevKeyTable.h"
#include "platform/linux/DlopenHookLibrary.h"

extern char** environ;

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;

struct NoMessages final : HookLibraryMessages {
    void LibraryMissing(const std::string& AFileName) override {
        ADD_FAILURE() << AFileName << " missing";
    }
};

// Another X client: a focused window that collects the key codes it gets.
class Listener {
public:
    Listener() {
        FDisplay = XOpenDisplay(nullptr);
        if (!FDisplay)
            return;
        const Window root = DefaultRootWindow(FDisplay);
        FWindow = XCreateSimpleWindow(FDisplay, root, 0, 0, 200, 200, 0, 0, 0);
        XSelectInput(FDisplay, FWindow, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
        XMapWindow(FDisplay, FWindow);
        for (XEvent ev;;) {
            XNextEvent(FDisplay, &ev);
            if (ev.type == MapNotify)
                break;
        }
        XSetInputFocus(FDisplay, FWindow, RevertToParent, CurrentTime);
        XSync(FDisplay, False);
    }
    ~Listener() {
        if (FDisplay)
            XCloseDisplay(FDisplay);
    }
    bool Ok() const { return FDisplay != nullptr; }
    int Fd() const { return ConnectionNumber(FDisplay); }
    void Read() {
        while (XPending(FDisplay) > 0) {
            XEvent ev;
            XNextEvent(FDisplay, &ev);
            if (ev.type == KeyPress)
                Presses.push_back(ev.xkey.keycode);
            else if (ev.type == KeyRelease)
                Releases.push_back(ev.xkey.keycode);
        }
    }
    unsigned Keycode(const char* AKeysym) const {
        return XKeysymToKeycode(FDisplay, XStringToKeysym(AKeysym));
    }
    Display* Dpy() const { return FDisplay; }

    std::vector<unsigned> Presses;
    std::vector<unsigned> Releases;

private:
    Display* FDisplay = nullptr;
    Window FWindow = 0;
};

class X11Hook : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getenv("DISPLAY"), nullptr) << "run through x11-hook-test.sh";
        ASSERT_TRUE(Keys.Ok());
        // Loaded for the whole test, as the program keeps it while any
        // window records: a recorder's end then only takes its hook down.
        ASSERT_TRUE(Library.LoadHookLibrary());
        Hook = std::make_unique<TuiHook>(Library);
        ASSERT_TRUE(Hook->DLLLoaded());
        EventFd = reinterpret_cast<int (*)()>(Loader.Find("KeyboardHookEventFd"));
        Dispatch = reinterpret_cast<void (*)()>(Loader.Find("DispatchKeyboardHookEvents"));
        ASSERT_TRUE(EventFd && Dispatch);
    }

    void TearDown() override {
        Hook.reset();
        Library.UnloadHookLibrary();
    }

    // Runs xdotool with the arguments while dispatching the hook's events as
    // the program's event loop does, then waits until things are quiet.
    void Type(std::vector<std::string> AArguments) {
        AArguments.insert(AArguments.begin(), "xdotool");
        std::vector<char*> argv;
        for (std::string& a : AArguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        ASSERT_EQ(posix_spawnp(&child, "xdotool", nullptr, nullptr, argv.data(), environ), 0);
        bool running = true;
        auto quietUntil = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < quietUntil) {
            Pump(20);
            int status = 0;
            if (running && waitpid(child, &status, WNOHANG) == child) {
                running = false;
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdotool failed";
                quietUntil = Clock::now() + std::chrono::milliseconds(400);
            }
        }
        EXPECT_FALSE(running) << "xdotool did not finish";
    }

    void Pump(int AMilliseconds) {
        std::vector<pollfd> fds = {{Keys.Fd(), POLLIN, 0}};
        const int hookFd = EventFd();
        if (hookFd >= 0)
            fds.push_back({hookFd, POLLIN, 0});
        poll(fds.data(), fds.size(), AMilliseconds);
        Dispatch();
        Keys.Read();
    }

    // Whether another client can take the whole keyboard now.
    bool KeyboardFree() {
        Display* other = XOpenDisplay(nullptr);
        const int result = XGrabKeyboard(other, DefaultRootWindow(other), False, GrabModeAsync,
                                         GrabModeAsync, CurrentTime);
        XUngrabKeyboard(other, CurrentTime);
        XCloseDisplay(other);
        return result == GrabSuccess;
    }

    Listener Keys;
    DlopenHookModuleLoader Loader{QUORVANE_BIN_DIR};
    NoMessages Messages;
    TModuleHookLibrary Library{Loader, Messages};
    std::unique_ptr<TuiHook> Hook;
    int (*EventFd)() = nullptr;
    void (*Dispatch)() = nullptr;
};

struct SingleEvent {
    int Key, State, Extended;
    std::string Name;
    std::uint32_t Time;
};

TEST_F(X11Hook, SingleKeysArriveAndOnlyTheBlockedOneIsWithheld) {
    std::vector<SingleEvent> events;
    auto start = Clock::now();
    Hook->OnRecordKeyboardSingleKey = [&](int AKey, std::uint32_t, int AState, int AExt,
                                          const std::string& AName, bool& ABlocked) {
        events.push_back({AKey, AState, AExt, AName, 0});
        ABlocked = AKey == 0x42; // B
    };
    Hook->RecordKeyboardSingleKey();
    Type({"key", "--delay", "150", "a", "b", "Delete"});
    const std::vector<std::string> expected = {"41 1 0 A",    "41 0 0 A",    "42 1 0 B",
                                               "42 0 0 B",    "2E 1 1 DEL", "2E 0 1 DEL"};
    std::vector<std::string> seen;
    for (const SingleEvent& e : events) {
        char key[8];
        std::snprintf(key, sizeof key, "%X", e.Key);
        seen.push_back(std::string(key) + " " + std::to_string(e.State) + " " +
                       std::to_string(e.Extended) + " " + e.Name);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));

    const unsigned a = Keys.Keycode("a");
    const unsigned del = Keys.Keycode("Delete");
    EXPECT_EQ(Keys.Presses, (std::vector<unsigned>{a, del})) << "B must not reach the window";
    EXPECT_EQ(Keys.Releases, (std::vector<unsigned>{a, del}));

    Hook->StopRecordKeyboardSingleKey();
    EXPECT_TRUE(KeyboardFree());
    Keys.Presses.clear();
    Type({"key", "b"});
    EXPECT_EQ(Keys.Presses, (std::vector<unsigned>{Keys.Keycode("b")})) << "after the stop";
    EXPECT_EQ(events.size(), expected.size()) << "no callback after the stop";
}

TEST_F(X11Hook, MacroTimesFollowTheTypingAndEveryKeyIsWithheld) {
    std::vector<std::uint32_t> times;
    TMacroKeyList recorded;
    Hook->OnRecordKeyboardMacroKeyEx = [&](int, int, int, int, double ATime, std::uint32_t,
                                           const std::string&, const std::string&,
                                           const TMacroKeyList&) {
        times.push_back(static_cast<std::uint32_t>(ATime));
    };
    Hook->OnStopRecordKeyboardMacroKey = [&](const TMacroKeyList& AList) { recorded = AList; };
    Hook->RecordKeyboardMacroKeyEx();
    Type({"key", "--delay", "300", "a", "b"});
    Hook->StopRecordKeyboardMacroKeyEx();

    std::vector<std::string> keys;
    std::uint32_t gaps = 0;
    for (const TMACROKEYHOOK& e : recorded) {
        if (e.nKeyType == kMacroHookGap)
            gaps += e.nKeyValue;
        else
            keys.push_back((e.nKeyState ? "+" : "-") + std::to_string(e.nKeyValue));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"+65", "-65", "+66", "-66"}));
    ASSERT_EQ(times.size(), 4u);
    // Server times in milliseconds: B comes about 300 ms after A.
    const std::uint32_t apart = times[2] - times[0];
    EXPECT_GE(apart, 250u);
    EXPECT_LE(apart, 3000u);
    EXPECT_EQ(gaps, times[3] - times[0]) << "the gaps add up to the recording's length";
    EXPECT_TRUE(Keys.Presses.empty());
    EXPECT_TRUE(KeyboardFree());
}

TEST_F(X11Hook, ComboSeesTheHeldCtrlAndLetsItPass) {
    std::vector<std::string> combos;
    Hook->OnRecordKeyboardComboKey = [&](int AKey1, int, int AKey2, int, int AModifier,
                                         const std::string& AText) {
        combos.push_back(std::to_string(AKey1) + " " + std::to_string(AKey2) + " " +
                         std::to_string(AModifier) + " " + AText);
    };
    Hook->RecordKeyboardComboKey();
    Type({"key", "ctrl+a"});
    EXPECT_EQ(combos, (std::vector<std::string>{"65 0 2 Ctrl+A"}));
    EXPECT_EQ(Keys.Presses, (std::vector<unsigned>{Keys.Keycode("Control_L")}));
    Hook->StopRecordKeyboardComboKey();
}

// After a withheld press, what the program lets go still reaches its window:
// Ctrl released before the captured key is not kept by the grab the key's
// press started, and the key's own release follows it.
TEST_F(X11Hook, ComboLetsGoEveryEventItDoesNotWithhold) {
    std::vector<std::string> combos;
    Hook->OnRecordKeyboardComboKey = [&](int, int, int, int, int, const std::string& AText) {
        combos.push_back(AText);
    };
    Hook->RecordKeyboardComboKey();
    // One run of xdotool: S is up again before the server would repeat it.
    Type({"keydown", "--delay", "100", "ctrl", "s", "keyup", "--delay", "100", "ctrl", "s"});
    EXPECT_EQ(combos, (std::vector<std::string>{"Ctrl+S"}));
    const unsigned ctrl = Keys.Keycode("Control_L");
    const unsigned s = Keys.Keycode("s");
    EXPECT_EQ(Keys.Presses, (std::vector<unsigned>{ctrl}));
    EXPECT_EQ(Keys.Releases, (std::vector<unsigned>{ctrl, s}));
    EXPECT_TRUE(KeyboardFree());
    Hook->StopRecordKeyboardComboKey();
}

// A key without a virtual-key code is not recorded, but kept from the other
// programs like every key while a macro records.
TEST_F(X11Hook, MacroWithholdsKeysWithoutAVirtualKey) {
    const unsigned sleep = Keys.Keycode("XF86Sleep");
    ASSERT_NE(sleep, 0u) << "the server's keymap has a sleep key";
    ASSERT_EQ(KeyOfXKeycode(sleep), nullptr) << "and it has no virtual key";
    Hook->OnRecordKeyboardMacroKeyEx = [](int, int, int, int, double, std::uint32_t,
                                          const std::string&, const std::string&,
                                          const TMacroKeyList&) {};
    TMacroKeyList recorded;
    Hook->OnStopRecordKeyboardMacroKey = [&](const TMacroKeyList& AList) { recorded = AList; };
    Hook->RecordKeyboardMacroKeyEx();
    Type({"key", "--delay", "100", "XF86Sleep", "a"});
    Hook->StopRecordKeyboardMacroKeyEx();
    EXPECT_TRUE(Keys.Presses.empty());
    EXPECT_TRUE(Keys.Releases.empty());
    std::vector<std::string> keys;
    for (const TMACROKEYHOOK& e : recorded)
        if (e.nKeyType != kMacroHookGap)
            keys.push_back((e.nKeyState ? "+" : "-") + std::to_string(e.nKeyValue));
    EXPECT_EQ(keys, (std::vector<std::string>{"+65", "-65"}));
    EXPECT_TRUE(KeyboardFree());
}

TEST_F(X11Hook, ARecorderDestroyedWhileRecordingLeavesNoGrab) {
    Hook->OnRecordKeyboardSingleKey = [&](int, std::uint32_t, int, int, const std::string&,
                                          bool& ABlocked) { ABlocked = true; };
    Hook->RecordKeyboardSingleKey();
    Type({"key", "a"});
    EXPECT_TRUE(Keys.Presses.empty());
    Hook.reset();
    EXPECT_TRUE(KeyboardFree());
    Type({"key", "a"});
    EXPECT_EQ(Keys.Presses, (std::vector<unsigned>{Keys.Keycode("a")}));
}

// A handler that fails lets the key go on and leaves nothing frozen.
TEST_F(X11Hook, AFailingHandlerLetsTheKeyGoOn) {
    Hook->OnRecordKeyboardSingleKey = [&](int AKey, std::uint32_t, int, int, const std::string&,
                                          bool& ABlocked) {
        ABlocked = true;
        if (AKey == 0x41)
            throw std::runtime_error("handler failed");
    };
    Hook->RecordKeyboardSingleKey();
    Type({"key", "a", "b"});
    EXPECT_EQ(Keys.Presses, (std::vector<unsigned>{Keys.Keycode("a")}));
    Hook->StopRecordKeyboardSingleKey();
    EXPECT_TRUE(KeyboardFree());
}

// The program is killed while a press waits for it, frozen: the server drops
// its grabs with its connection, and the keyboard works again.
TEST_F(X11Hook, AKilledProgramLeavesNoKeyFrozen) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A program of its own that enables the hook and never dispatches.
        DlopenHookModuleLoader loader(QUORVANE_BIN_DIR);
        if (!loader.Open(kHookLibraryFileName))
            _exit(1);
        const auto enable = reinterpret_cast<EnableHookProc>(loader.Find(kEnableKeyboardHookName));
        const HookCallback withhold = [](void*, int, std::uint32_t, const TKBDLLHOOKSTRUCT*,
                                         std::uint8_t* ABlocked) { *ABlocked = 1; };
        const char state = enable(withhold, nullptr, 0) == 0 ? 'y' : 'n';
        if (write(ready[1], &state, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    close(ready[1]);
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    close(ready[0]);
    ASSERT_EQ(state, 'y');

    Hook.reset(); // only the other program's hook is in place
    Type({"key", "a"});
    EXPECT_TRUE(Keys.Presses.empty()) << "the press waits for the other program";
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    Type({"key", "b"});
    EXPECT_TRUE(KeyboardFree());
    ASSERT_FALSE(Keys.Presses.empty());
    EXPECT_EQ(Keys.Presses.back(), Keys.Keycode("b")) << "keys reach their window again";
}

} // namespace
} // namespace qv
