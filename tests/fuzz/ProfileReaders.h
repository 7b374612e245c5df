// What the program does with a loaded profile set: everything that reads the
// profiles' fields (profile show and list, the slot encoding of Apply), so
// that a fuzzed record reaches every reader of its bytes.
#pragma once

#include "platform/registry/MemoryRegistry.h"
#include "profiles/DMUnit.h"

#include <memory>

namespace qv::fuzz {

// A profile set manager over `registry` with a documents folder inside the
// scratch folder and a fixed clock.
std::unique_ptr<TDM> MakeManager(MemoryRegistry& registry);

// Shows, lists and encodes both slots' profiles of `manager`.
void UseProfiles(TDM& manager);

// The factory profile's image, the starting point of patched inputs.
std::vector<std::uint8_t> FactoryProfileImage();

} // namespace qv::fuzz
