// Load File of a .pfd profile, then everything that reads the loaded profile.
//
// Input: a mode byte, then either the file itself (even mode) or patches over
// the factory profile's image (odd mode, see ApplyPatches).
#include "FuzzSupport.h"
#include "ProfileReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    fuzz::InputReader input({data, size});
    std::vector<std::uint8_t> file;
    if (input.Byte() % 2 == 0) {
        const auto rest = input.Rest();
        file.assign(rest.begin(), rest.end());
    } else {
        file = fuzz::FactoryProfileImage();
        fuzz::ApplyPatches(file, input);
    }
    const auto path = fuzz::ScratchFolder() / "import.pfd";
    fuzz::WriteBytes(path, file);

    MemoryRegistry registry;
    const auto manager = fuzz::MakeManager(registry);
    manager->ImportProfileFile({}, [&](const TFileDialogRequest&) { return path.string(); });
    fuzz::UseProfiles(*manager);
    return 0;
}
