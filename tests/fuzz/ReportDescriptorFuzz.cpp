// A HID report descriptor as a device hands it over, and an input report
// read through what it describes.
//
// Input: a length byte, that many bytes of input report, then the descriptor.
#include "FuzzSupport.h"

#include "platform/hid/ReportDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    fuzz::InputReader input({data, size});
    const auto report = input.Take(input.Byte());
    const auto descriptor = ParseReportDescriptor(input.Rest());
    if (!descriptor)
        return 0;
    for (const TopLevelCollection& collection : descriptor->Collections) {
        const std::size_t most = MaxUsageListLength(collection);
        if (ButtonUsagesOf(collection, report).size() > most)
            __builtin_trap(); // more buttons on than the collection can have
    }
    return 0;
}
