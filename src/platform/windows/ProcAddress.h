// Entry points of a library loaded at run time, bound to typed pointers.
#pragma once

#include <windows.h>

namespace qv::win {

template <typename Proc> bool BindProc(HMODULE module, const char* name, Proc& proc) {
    proc = reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return proc != nullptr;
}

} // namespace qv::win
