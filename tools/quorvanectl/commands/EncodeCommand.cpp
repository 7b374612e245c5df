/*
 * Implements `encode`. It loads the first profile of a .pfd file as raw bytes and warns when the
 * profile version differs. It then encodes the profile into a slot image without opening any mouse
 * and prints each memory write the slot would take. Warnings go to standard error and never change
 * the exit status; only an unreadable or short file is refused, with kExitRefused.
 */
#include "commands/EncodeCommand.h"

#include "ExitCodes.h"
#include "device/SlotWriter.h"
#include "platform/files/RegularFile.h"
#include "profiles/ProfileFolders.h"
#include "profiles/uiProfile.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace qv::cli {

namespace {

// The first whole profile of the file; null when the file cannot be read or
// is shorter than a profile. Bytes past the profile are not used.
std::unique_ptr<TMouseProfileInfo> ReadProfileFile(const std::filesystem::path& path) {
    const FileReadResult read =
        ReadRegularFile(path, static_cast<std::size_t>(kMaxProfileStreamSize));
    // The read is capped at kMaxProfileStreamSize, and a failed read, or fewer bytes than one
    // TMouseProfileInfo, gives null.
    if (!read.Ok() || read.bytes.size() < sizeof(TMouseProfileInfo))
        return nullptr;
    auto profile = std::make_unique<TMouseProfileInfo>();
    // The profile is taken byte for byte from the start of the file.
    std::memcpy(profile.get(), read.bytes.data(), sizeof(TMouseProfileInfo));
    return profile;
}

void PrintWrite(std::ostream& out, const TDeviceWrite& write) {
    char head[32];
    // Example: a write of three bytes at 0x0100 prints "WRITE 0x0100 3 0a0b0c".
    std::snprintf(head, sizeof head, "WRITE 0x%04x %zu ", write.Address, write.Bytes.size());
    out << head;
    char hex[3];
    for (std::uint8_t byte : write.Bytes) {
        std::snprintf(hex, sizeof hex, "%02x", byte);
        out << hex;
    }
    out << '\n';
}

} // namespace

CLI::App* EncodeCommand::Register(CLI::App& parent) {
    CLI::App* encode = parent.add_subcommand(
        "encode", "Print the memory writes that would put a .pfd profile into a slot");
    encode->add_option("FILE", file_, "The profile file")->required();
    encode->add_option("--slot", slot_, "On-board slot 0 or 1 (default 0)")
        ->check(CLI::Range(0, 1));
    return encode;
}

int EncodeCommand::Run(CommandContext& context) {
    const std::unique_ptr<TMouseProfileInfo> profile = ReadProfileFile(PathFromUtf8(file_));
    if (!profile) {
        context.err << "quorvanectl: " << file_ << " is not readable or is shorter than a profile ("
                    << sizeof(TMouseProfileInfo) << " bytes)\n";
        return kExitRefused;
    }
    // A version mismatch only warns, and the profile is still encoded and printed.
    if (profile->ProfileHeader.FFileVersion != kProfileFileVersion) {
        context.err << "warning: " << file_ << " has profile version "
                    << profile->ProfileHeader.FFileVersion << ", not " << kProfileFileVersion
                    << "; the window would refuse to load it\n";
    }
    const TSlotImage image = EncodeSlot(*profile, std::nullopt);
    for (const TEncodingNotice& notice : image.Notices)
        context.err << "warning: " << DescribeEncodingNotice(notice) << '\n';
    // slot_ is 0 unless --slot gives 1; the option's range check refuses any other value before
    // Run.
    for (const TDeviceWrite& write : SlotWrites(image, slot_))
        PrintWrite(context.out, write);
    return kExitSuccess;
}

} // namespace qv::cli
