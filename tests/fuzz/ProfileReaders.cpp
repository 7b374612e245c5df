/*
 * Builds a profile set manager with a fixed clock and an empty live config, runs the profile show,
 * list and JSON output and the slot encoding over its profiles, and gives the factory profile's
 * bytes as the base for patched inputs.
 */
#include "ProfileReaders.h"

#include "FuzzSupport.h"
#include "commands/ProfileRendering.h"
#include "device/SlotWriter.h"
#include "profiles/ProfileFactory.h"

#include <sstream>

namespace qv::fuzz {

namespace {

// One fixed time is used by every manager and by the factory image, so an input takes the same
// path on each run.
constexpr double kFixedNow = 45352.5; // 2024-03-01 12:00

} // namespace

std::unique_ptr<TDM> MakeManager(MemoryRegistry& registry) {
    return std::make_unique<TDM>(TDMDependencies{registry, ScratchFolder() / "documents", "0409",
                                                 [] { return kFixedNow; },
                                                 [] { return TLiveOtherConfig{}; }});
}

void UseProfiles(TDM& manager) {
    std::ostringstream out;
    cli::PrintProfile(manager, out);
    cli::PrintProfileList(manager, out);
    (void)cli::ProfileJson(manager).dump();
    // Each slot starts from a zeroed record, loads its stored profile, and is encoded; the notices
    // are written into the same stream, and its writes are worked out but not sent.
    for (int slot = 0; slot < kProfileSlotCount; ++slot) {
        auto profile = std::make_unique<TMouseProfileInfo>(ZeroRecord<TMouseProfileInfo>());
        manager.ReadProfileInfo(*profile, manager.StoredProfileOfSlot(slot));
        const TSlotImage image = EncodeSlot(*profile, std::nullopt);
        for (const TEncodingNotice& notice : image.Notices)
            out << DescribeEncodingNotice(notice);
        (void)SlotWrites(image, slot);
    }
}

std::vector<std::uint8_t> FactoryProfileImage() {
    return ToImage(*std::make_unique<TMouseProfileInfo>(MakeFactoryProfile(kFixedNow)));
}

} // namespace qv::fuzz
