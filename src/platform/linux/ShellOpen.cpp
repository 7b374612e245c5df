// "open" is xdg-open, started directly (no shell reads the file name) in a
// session of its own so that it outlives a closing terminal. A small thread
// collects its exit status so that no zombie is left behind.
#include "platform/shell/ShellOpen.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace qv {

bool OpenWithDefaultProgram(const std::filesystem::path& file) {
    posix_spawnattr_t attributes;
    if (::posix_spawnattr_init(&attributes) != 0)
        return false;
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes,
                               POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string program = "xdg-open";
    // A name starting with '-' would be read as an option of the opener.
    std::string argument = file.string();
    if (argument.starts_with('-'))
        argument.insert(0, "./");
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int status =
        ::posix_spawnp(&child, program.c_str(), nullptr, &attributes, arguments, environ);
    ::posix_spawnattr_destroy(&attributes);
    if (status != 0)
        return false;

    std::thread([child] {
        int ignored;
        while (::waitpid(child, &ignored, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace qv
