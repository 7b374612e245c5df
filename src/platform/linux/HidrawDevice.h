// One opened top-level collection of a hidraw node.
#pragma once

#include "platform/hid/HidPlatform.h"
#include "platform/hid/ReportDescriptor.h"

#include <optional>

namespace qv {

class HidrawDevice final : public HidDevice {
public:
    // Takes ownership of both file descriptors. Without a report descriptor
    // (unreadable or broken) Caps() stays empty, so the transport skips the
    // interface.
    HidrawDevice(int fd, int cancelFd, HidAttributes attributes,
                 std::optional<ReportDescriptor> descriptor, std::size_t collectionIndex);
    ~HidrawDevice() override;
    HidrawDevice(const HidrawDevice&) = delete;
    HidrawDevice& operator=(const HidrawDevice&) = delete;

    std::optional<HidAttributes> Attributes() const override { return attributes_; }
    std::optional<HidCaps> Caps() const override;

    std::uint32_t SetFeature(std::span<const std::uint8_t> report) override;
    std::uint32_t GetFeature(std::span<std::uint8_t> report) override;
    std::uint32_t WriteOutput(std::span<const std::uint8_t> report, std::size_t& written) override;

    HidReadResult ReadInput(std::span<std::uint8_t> buffer) override;
    void CancelRead() override;

    std::size_t MaxUsageListLength() const override;
    std::vector<HidUsage> ButtonUsages(std::span<const std::uint8_t> report) const override;

private:
    const TopLevelCollection* Collection() const;
    // Copies one report read from the node into `buffer` with its ID first;
    // false when the report belongs to another collection of the node.
    bool TakeReport(std::span<const std::uint8_t> raw, std::span<std::uint8_t> buffer,
                    std::size_t& size) const;

    int fd_;
    int cancelFd_;
    HidAttributes attributes_;
    std::optional<ReportDescriptor> descriptor_;
    std::size_t collectionIndex_;
};

} // namespace qv
