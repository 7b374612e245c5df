// Every test program starts here. Before any test runs, HOME and the XDG
// folders point into a fresh sandbox, so that no test can read or write the
// real user's settings, documents, runtime folder or desktop, nor any real
// mouse.
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

#ifdef _WIN32
// The C runtime's own environment, which getenv reads.
int setenv(const char* name, const char* value, int) { return _putenv_s(name, value); }
int unsetenv(const char* name) { return _putenv_s(name, ""); }
#endif

void PointInto(const char* variable, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    setenv(variable, folder.string().c_str(), 1);
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path& home = qv::test::SandboxHome();
    PointInto("HOME", home);
    PointInto("XDG_CONFIG_HOME", home / ".config");
    PointInto("XDG_DATA_HOME", home / ".local/share");
    PointInto("XDG_CACHE_HOME", home / ".cache");
    PointInto("XDG_STATE_HOME", home / ".local/state");
    PointInto("XDG_RUNTIME_DIR", home / "runtime");
    unsetenv("XDG_DOCUMENTS_DIR");
    setenv("LANG", "C.UTF-8", 1);
    // A test that forgets to choose a device talks to the virtual mouse,
    // never to a real hidraw node.
    setenv("QUORVANE_DEVICE", "emulator", 1);
    // Nor does an Apply under test change the desktop's pointer settings.
    unsetenv("XDG_CURRENT_DESKTOP");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("GSETTINGS_BACKEND", "memory", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
