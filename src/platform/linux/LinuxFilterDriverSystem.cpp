/*
 * Implements the Linux system layer: HID enumeration is handed to HidrawPlatform and wrapped in a
 * device set that reports hardware IDs only, while the control device is opened from a checked
 * name under devRoot_ and driven through ioctl. ControlDevicePath turns a configured name into a
 * path, empty when the name is not plain. OpenControlDevice turns that path into a
 * CharacterControlDevice, and failures on the way map errno into the component's error codes
 * through FilterErrorFromErrno. In Overlapped mode the device also owns an eventfd that Cancel
 * sets and Exchange polls alongside the device.
 */
#include "platform/linux/LinuxFilterDriverSystem.h"

#include "platform/linux/HidrawPlatform.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace qv {
namespace {

// The present HID collections; Linux keeps no filter lists or problem
// status for them.
class SysfsHidDeviceSet final : public HidSetupDeviceSet {
public:
    // Takes the enumerated interfaces by value; the index passed to each accessor is a position in
    // this vector.
    explicit SysfsHidDeviceSet(std::vector<HidInterfaceInfo> interfaces)
        : interfaces_(std::move(interfaces)) {}

    std::size_t Count() const override { return interfaces_.size(); }
    // An out-of-range index yields no IDs rather than failing.
    std::vector<std::string> HardwareIds(std::size_t Index) const override {
        return Index < interfaces_.size() ? interfaces_[Index].HardwareIds
                                          : std::vector<std::string>{};
    }
    // Filters, SetFilters, DevNodeStatus and Restart all answer nullopt or false, so callers see
    // each device as having no filter lists and no manageable node.
    std::optional<std::vector<std::string>> Filters(std::size_t, TFilterPosition) const override {
        return std::nullopt;
    }
    bool SetFilters(std::size_t, TFilterPosition, const std::vector<std::string>&) override {
        return false;
    }
    std::optional<std::uint32_t> DevNodeStatus(std::size_t) const override { return std::nullopt; }
    bool Restart(std::size_t) override { return false; }

private:
    std::vector<HidInterfaceInfo> interfaces_;
};

// Owns the driver's descriptor and, when opened Overlapped, an eventfd used only to cancel waits;
// cancelFd_ is -1 otherwise, which turns off both the wait in Exchange and Cancel.
class CharacterControlDevice final : public FilterControlDevice {
public:
    CharacterControlDevice(int fd, int cancelFd) : fd_(fd), cancelFd_(cancelFd) {}
    // Both descriptors are closed here, so this object must be their only owner; cancelFd_ is
    // skipped when it is -1.
    ~CharacterControlDevice() override {
        ::close(fd_);
        if (cancelFd_ >= 0)
            ::close(cancelFd_);
    }

    TControlResult Exchange(std::uint32_t IoControlCode, std::span<const std::uint8_t> In,
                            std::span<std::uint8_t> Out) override {
        // A blocking device skips the wait and goes straight to the ioctl, which then cannot be
        // cancelled.
        if (cancelFd_ >= 0) {
            if (const std::uint32_t waited = WaitReadable(); waited != filter_error::kSuccess)
                return {waited, 0};
        }
        // The driver reads and writes as many bytes as the request declares.
        const std::size_t declared = _IOC_SIZE(IoControlCode);
        // One buffer serves input and output, sized for the largest of the three: a request
        // declaring 16 bytes with 4 bytes in and 8 out gets 16 bytes, the first 4 holding In and
        // the rest zeroed.
        std::vector<std::uint8_t> buffer(std::max({declared, In.size(), Out.size()}));
        std::copy(In.begin(), In.end(), buffer.begin());
        int result;
        // Repeated when a signal interrupts the call before it completes.
        do
            result = ::ioctl(fd_, static_cast<unsigned long>(IoControlCode), buffer.data());
        while (result < 0 && errno == EINTR);
        if (result < 0)
            return {FilterErrorFromErrno(errno), 0};
        // Out always receives its full size from the buffer, whatever count the driver reports.
        std::copy_n(buffer.begin(), Out.size(), Out.begin());
        // A positive ioctl result is taken as the byte count; a zero result on a request with the
        // read direction counts as the whole declared size. In the example above, a zero result
        // with the read direction gives 16, clamped to Out's 8; without it, 0.
        std::size_t returned = 0;
        if (result > 0)
            returned = static_cast<std::size_t>(result);
        else if ((_IOC_DIR(IoControlCode) & _IOC_READ) != 0)
            returned = declared;
        return {filter_error::kSuccess,
                static_cast<std::uint32_t>(std::min(returned, Out.size()))};
    }

    // A failed write is ignored; a device opened without an eventfd has nothing to cancel.
    void Cancel() override {
        if (cancelFd_ >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t ignored = ::write(cancelFd_, &one, sizeof one);
        }
    }

private:
    // Until the device is readable; kOperationAborted once cancelled (the
    // event stays set, so every later exchange ends the same way).
    std::uint32_t WaitReadable() {
        // Waits on both descriptors with no timeout, restarting after signals.
        pollfd fds[2] = {{fd_, POLLIN | POLLPRI, 0}, {cancelFd_, POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return FilterErrorFromErrno(errno);
            }
            // Cancellation is tested first, so a set eventfd wins even when the device is readable
            // at the same moment.
            if (fds[1].revents != 0)
                return filter_error::kOperationAborted;
            // An error or hang-up with no data pending means the device is gone; one that still
            // has data falls through to the next test and counts as readable.
            if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 &&
                (fds[0].revents & (POLLIN | POLLPRI)) == 0)
                return filter_error::kDeviceNotConnected;
            if (fds[0].revents != 0)
                return filter_error::kSuccess;
        }
    }

    int fd_;
    int cancelFd_;
};

// Rejects the empty name, "." and "..", and any name holding '/' or a NUL byte (the two-character
// view includes the NUL), so "a/b" and "../x" fail while a single file name passes.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

} // namespace

// Each errno not listed maps to kGeneralFailure; 0 maps to kSuccess.
std::uint32_t FilterErrorFromErrno(int error) {
    switch (error) {
    case 0:
        return filter_error::kSuccess;
    case ENOENT:
    case ENOTDIR:
        return filter_error::kFileNotFound;
    case EACCES:
    case EPERM:
        return filter_error::kAccessDenied;
    case ENOTTY:
    case ENOSYS:
    case EOPNOTSUPP:
        return filter_error::kInvalidFunction;
    case ENODEV:
    case ENXIO:
        return filter_error::kDeviceNotConnected;
    case ECANCELED:
        return filter_error::kOperationAborted;
    default:
        return filter_error::kGeneralFailure;
    }
}

// Three exact machine names, then the 32-bit x86 family: four characters, 'i' first and "86" last,
// so "i686" and "i386" give 0 while "x86" gives nullopt.
std::optional<std::uint16_t> ProcessorArchitectureOf(const std::string& machine) {
    if (machine == "x86_64")
        return 9;
    if (machine == "ia64")
        return 6;
    if (machine == "aarch64")
        return 12;
    if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86")
        return 0;
    return std::nullopt;
}

LinuxFilterDriverSystem::LinuxFilterDriverSystem(std::filesystem::path devRoot,
                                                 std::filesystem::path sysRoot)
    : devRoot_(std::move(devRoot)), sysRoot_(std::move(sysRoot)) {}

// A fresh HidrawPlatform enumerates on each call; a failed enumeration gives null, while an empty
// one gives a set whose Count is 0.
std::unique_ptr<HidSetupDeviceSet> LinuxFilterDriverSystem::PresentHidSetupDevices() {
    HidrawPlatform hid(devRoot_, sysRoot_);
    std::optional<std::vector<HidInterfaceInfo>> interfaces = hid.EnumerateInterfaces();
    if (!interfaces)
        return nullptr;
    return std::make_unique<SysfsHidDeviceSet>(std::move(*interfaces));
}

// If uname fails or the machine name is unknown, the architecture stays unset.
TSystemFacts LinuxFilterDriverSystem::SystemFacts() {
    TSystemFacts facts;
    utsname name{};
    if (::uname(&name) == 0)
        facts.NativeProcessorArchitecture = ProcessorArchitectureOf(name.machine);
    return facts;
}

std::string LinuxFilterDriverSystem::ControlDevicePath(const std::string& DeviceName) const {
    // config.ini is not trusted: the name must stay one entry of /dev.
    if (!IsPlainName(DeviceName))
        return {};
    // Only a name that passed IsPlainName is joined to devRoot_; the empty return for any other
    // name is reported as kFileNotFound by OpenControlDevice.
    return (devRoot_ / DeviceName).string();
}

// Error is written on every return path, kSuccess included.
std::unique_ptr<FilterControlDevice>
LinuxFilterDriverSystem::OpenControlDevice(const std::string& Path, TControlOpenMode Mode,
                                           std::uint32_t& Error) {
    if (Path.empty()) {
        Error = filter_error::kFileNotFound;
        return nullptr;
    }
    // Non-blocking while it is not known to be a character device, so that a
    // FIFO in its place cannot hold the open.
    const int fd = ::open(Path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        Error = FilterErrorFromErrno(errno);
        return nullptr;
    }
    // A path that opens but is not a character device is reported as not found. Once the check
    // passes, O_NONBLOCK is cleared, so later ioctl calls run on a blocking descriptor.
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode)) {
        ::close(fd);
        Error = filter_error::kFileNotFound;
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int cancelFd = -1;
    // Only Overlapped opens get an eventfd; it starts at 0, so exchanges wait for the device until
    // Cancel is called. If eventfd fails, the device is closed as well.
    if (Mode == TControlOpenMode::Overlapped) {
        cancelFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (cancelFd < 0) {
            Error = FilterErrorFromErrno(errno);
            ::close(fd);
            return nullptr;
        }
    }
    Error = filter_error::kSuccess;
    return std::make_unique<CharacterControlDevice>(fd, cancelFd);
}

// Uses the default /dev and /sys roots.
std::unique_ptr<FilterDriverSystem> CreateSystemFilterDriverSystem() {
    return std::make_unique<LinuxFilterDriverSystem>();
}

} // namespace qv
