#include "platform/shell/ShellOpen.h"

#include <windows.h>
#include <shellapi.h>

namespace qv {

bool OpenWithDefaultProgram(const std::filesystem::path& file) {
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Values above 32 mean the program was started.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace qv
