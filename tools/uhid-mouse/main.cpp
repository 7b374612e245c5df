// quorvane-uhid-mouse: serves the virtual mouse through /dev/uhid, so that the
// kernel shows it as a real HID device with a hidraw node. Used by the kernel
// test (scripts/kernel-test.sh) inside a VM; it needs root and the uhid module.
#include "UhidMouseFront.h"

#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

namespace {

void Note(const std::string& line) {
    std::cout << line << std::endl; // flushed: a test script waits for these lines
}

bool Send(int fd, const uhid_event& event) {
    ssize_t written;
    do {
        written = ::write(fd, &event, sizeof event);
    } while (written < 0 && errno == EINTR);
    if (written < 0) {
        std::cerr << "quorvane-uhid-mouse: writing to /dev/uhid: " << std::strerror(errno) << '\n';
        return false;
    }
    return true;
}

// SIGUSR1 removes the device, SIGUSR2 makes it again, SIGINT and SIGTERM end
// the program; they arrive through a descriptor so that the loop sees them
// between two uhid events.
int BlockedSignalsFd() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGUSR1, SIGUSR2, SIGINT, SIGTERM})
        sigaddset(&signals, signal);
    if (sigprocmask(SIG_BLOCK, &signals, nullptr) < 0)
        return -1;
    return signalfd(-1, &signals, SFD_CLOEXEC);
}

class Device {
public:
    Device(int fd, qv::UhidMouseFront& front) : fd_(fd), front_(front) {}
    bool Create() {
        if (created_)
            return true;
        created_ = Send(fd_, front_.CreateRequest());
        if (created_)
            Note("created");
        return created_;
    }
    bool Destroy() {
        if (!created_)
            return true;
        uhid_event event;
        std::memset(&event, 0, sizeof event);
        event.type = UHID_DESTROY;
        if (!Send(fd_, event))
            return false;
        created_ = false;
        Note("destroyed");
        return true;
    }

private:
    int fd_;
    qv::UhidMouseFront& front_;
    bool created_ = false;
};

int Serve(int uhid, int signals, qv::UhidMouseFront& front) {
    Device device(uhid, front);
    if (!device.Create())
        return 1;
    for (;;) {
        pollfd fds[2] = {{uhid, POLLIN, 0}, {signals, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            std::cerr << "quorvane-uhid-mouse: poll: " << std::strerror(errno) << '\n';
            return 1;
        }
        if (fds[1].revents & POLLIN) {
            signalfd_siginfo info;
            if (::read(signals, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
                if (info.ssi_signo == SIGUSR1 && !device.Destroy())
                    return 1;
                if (info.ssi_signo == SIGUSR2 && !device.Create())
                    return 1;
                if (info.ssi_signo == SIGINT || info.ssi_signo == SIGTERM)
                    return device.Destroy() ? 0 : 1;
            }
        }
        if (fds[0].revents & (POLLERR | POLLHUP)) {
            std::cerr << "quorvane-uhid-mouse: /dev/uhid failed\n";
            return 1;
        }
        if ((fds[0].revents & POLLIN) == 0)
            continue;
        uhid_event event;
        const ssize_t got = ::read(uhid, &event, sizeof event);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            std::cerr << "quorvane-uhid-mouse: reading /dev/uhid: " << std::strerror(errno) << '\n';
            return 1;
        }
        const qv::UhidMouseFront::Handled handled = front.Handle(event);
        for (const std::string& line : handled.Notes)
            Note(line);
        if (handled.Reply && !Send(uhid, *handled.Reply))
            return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Serves the virtual Quorvane mouse as a real HID device through /dev/uhid.\n"
                 "SIGUSR1 removes the device, SIGUSR2 makes it again, SIGTERM ends.",
                 "quorvane-uhid-mouse"};
    std::string state;
    std::string faultName = "none";
    std::string uhidPath = "/dev/uhid";
    app.add_option("--state", state,
                   "Keep the mouse's memory in DIR/memory.bin, as --device emulator:DIR does");
    app.add_option("--fault", faultName,
                   "Break the mouse on purpose: none, flip-answer-byte, no-vendor-collection")
        ->capture_default_str();
    app.add_option("--uhid", uhidPath, "The uhid device")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    const std::optional<qv::UhidFault> fault = qv::ParseUhidFault(faultName);
    if (!fault) {
        std::cerr << "quorvane-uhid-mouse: unknown fault \"" << faultName << "\"\n";
        return 2;
    }
    const int signals = BlockedSignalsFd();
    if (signals < 0) {
        std::cerr << "quorvane-uhid-mouse: signals: " << std::strerror(errno) << '\n';
        return 1;
    }
    const int uhid = ::open(uhidPath.c_str(), O_RDWR | O_CLOEXEC);
    if (uhid < 0) {
        std::cerr << "quorvane-uhid-mouse: " << uhidPath << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    qv::VirtualMouse mouse(state.empty() ? std::nullopt
                                         : std::optional<std::filesystem::path>(state));
    qv::UhidMouseFront front(mouse, *fault);
    const int status = Serve(uhid, signals, front);
    ::close(uhid);
    return status;
}
