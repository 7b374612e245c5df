/*
 * Serves HidDevice over an opened hidraw node, paired with an eventfd used for cancelling reads.
 * Capabilities and button decoding come from one top-level collection of the parsed report
 * descriptor, chosen by index; without that collection those calls return empty results. Feature
 * reports go through the HIDIOCSFEATURE and HIDIOCGFEATURE ioctls, and output reports through
 * write(). ReadInput polls both descriptors and reads into a scratch buffer, then TakeReport drops
 * reports that belong to other collections and puts the ID byte first. CancelRead signals the
 * eventfd, so a blocked ReadInput returns aborted.
 */
#include "platform/linux/HidrawDevice.h"

#include "platform/linux/HidrawErrors.h"

#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace qv {
namespace {

// The length field of the feature ioctls has 14 bits.
constexpr std::size_t kMaxIoctlLength = 0x3FFF;

} // namespace

HidrawDevice::HidrawDevice(int fd, int cancelFd, HidAttributes attributes,
                           std::optional<ReportDescriptor> descriptor, std::size_t collectionIndex)
    : fd_(fd), cancelFd_(cancelFd), attributes_(attributes), descriptor_(std::move(descriptor)),
      collectionIndex_(collectionIndex) {}

// Closes both descriptors, which the constructor took over.
HidrawDevice::~HidrawDevice() {
    ::close(cancelFd_);
    ::close(fd_);
}

const TopLevelCollection* HidrawDevice::Collection() const {
    // A missing descriptor or an index past its collections gives null, and every collection-based
    // method then reports nothing.
    if (!descriptor_ || collectionIndex_ >= descriptor_->Collections.size())
        return nullptr;
    return &descriptor_->Collections[collectionIndex_];
}

std::optional<HidCaps> HidrawDevice::Caps() const {
    const TopLevelCollection* collection = Collection();
    if (!collection)
        return std::nullopt;
    return HidCaps{collection->UsagePage, collection->Usage, collection->InputReportByteLength,
                   collection->OutputReportByteLength, collection->FeatureReportByteLength};
}

std::uint32_t HidrawDevice::SetFeature(std::span<const std::uint8_t> report) {
    if (report.empty() || report.size() > kMaxIoctlLength)
        return hid_error::kInvalidParameter;
    // The ioctl takes a writable pointer, so the const span is copied first. Its first byte is the
    // report ID.
    std::vector<std::uint8_t> copy(report.begin(), report.end());
    if (::ioctl(fd_, HIDIOCSFEATURE(copy.size()), copy.data()) < 0)
        return HidErrorFromErrno(errno);
    return hid_error::kSuccess;
}

std::uint32_t HidrawDevice::GetFeature(std::span<std::uint8_t> report) {
    if (report.empty() || report.size() > kMaxIoctlLength)
        return hid_error::kInvalidParameter;
    const int received = ::ioctl(fd_, HIDIOCGFEATURE(report.size()), report.data());
    if (received < 0)
        return HidErrorFromErrno(errno);
    // A short answer leaves no stale bytes behind it.
    const std::size_t got = std::min(static_cast<std::size_t>(received), report.size());
    std::fill(report.begin() + static_cast<std::ptrdiff_t>(got), report.end(), 0);
    return hid_error::kSuccess;
}

std::uint32_t HidrawDevice::WriteOutput(std::span<const std::uint8_t> report,
                                        std::size_t& written) {
    written = 0;
    if (report.empty())
        return hid_error::kInvalidParameter;
    ssize_t result;
    do {
        // Retried only on EINTR; a partial write is reported through `written` and is not retried.
        result = ::write(fd_, report.data(), report.size());
    } while (result < 0 && errno == EINTR);
    if (result < 0)
        return HidErrorFromErrno(errno);
    written = static_cast<std::size_t>(result);
    return hid_error::kSuccess;
}

bool HidrawDevice::TakeReport(std::span<const std::uint8_t> raw, std::span<std::uint8_t> buffer,
                              std::size_t& size) const {
    const TopLevelCollection* collection = Collection();
    if (!collection || raw.empty())
        return false;
    if (descriptor_->UsesReportIds) {
        const auto input = static_cast<std::size_t>(ReportKind::Input);
        // raw[0] is the report ID, a byte, so it always indexes within 256 entries. Input reports
        // of other collections on the same node are refused here.
        if (!collection->HasReport[input][raw[0]])
            return false;
        // A report longer than `buffer` is cut to the buffer's size.
        size = std::min(raw.size(), buffer.size());
        std::copy_n(raw.begin(), size, buffer.begin());
        return true;
    }
    // Without report IDs hidraw gives the bytes alone; the ID byte 0 is put
    // in front, as on every other platform.
    buffer[0] = 0;
    // `buffer` is non-empty because ReadInput checks it. For example, 8 raw bytes and a 65-byte
    // buffer give size 9.
    size = 1 + std::min(raw.size(), buffer.size() - 1);
    std::copy_n(raw.begin(), size - 1, buffer.begin() + 1);
    return true;
}

HidReadResult HidrawDevice::ReadInput(std::span<std::uint8_t> buffer) {
    if (buffer.empty())
        return {hid_error::kInvalidParameter, 0};
    std::vector<std::uint8_t> raw(kMaxReportBytes);
    for (;;) {
        // The cancel descriptor is checked first, so a cancel wins when both are ready.
        pollfd fds[2] = {{cancelFd_, POLLIN, 0}, {fd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return {HidErrorFromErrno(errno), 0};
        }
        // Any event on the eventfd ends the read; its counter stays set.
        if (fds[0].revents != 0)
            return {hid_error::kOperationAborted, 0};
        if (fds[1].revents & (POLLERR | POLLHUP | POLLNVAL))
            return {hid_error::kDeviceNotConnected, 0};
        // Woken without input, for example by an event the code does not handle; it waits again.
        if ((fds[1].revents & POLLIN) == 0)
            continue;
        const ssize_t got = ::read(fd_, raw.data(), raw.size());
        if (got < 0) {
            // EAGAIN means the non-blocking node had nothing to read after all.
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return {HidReadErrorFromErrno(errno), 0};
        }
        std::size_t size = 0;
        // A report refused by TakeReport, including an empty read, leads to another wait.
        if (TakeReport(std::span(raw.data(), static_cast<std::size_t>(got)), buffer, size))
            return {hid_error::kSuccess, size};
    }
}

void HidrawDevice::CancelRead() {
    // The event counter is never drained, so every later read ends too.
    const std::uint64_t one = 1;
    // Adds one to the eventfd counter; a failed write is ignored.
    [[maybe_unused]] const ssize_t ignored = ::write(cancelFd_, &one, sizeof one);
}

std::size_t HidrawDevice::MaxUsageListLength() const {
    const TopLevelCollection* collection = Collection();
    return collection ? qv::MaxUsageListLength(*collection) : 0;
}

std::vector<HidUsage> HidrawDevice::ButtonUsages(std::span<const std::uint8_t> report) const {
    const TopLevelCollection* collection = Collection();
    return collection ? ButtonUsagesOf(*collection, report) : std::vector<HidUsage>{};
}

} // namespace qv
