// The pieces of the filter-driver system layer on Windows that live in files
// of their own: the present devices of the HID setup class (SetupAPI, loaded
// at run time) and the service control manager.
#pragma once

#include "platform/filterdriver/FilterDriverSystem.h"

#include <windows.h>

#include <memory>

namespace qv::win {

// 0 when the call succeeded, else the system's error code.
inline std::uint32_t LastErrorOr(BOOL done) {
    return done ? ERROR_SUCCESS : GetLastError();
}

// Null when SetupAPI cannot be loaded or the devices cannot be listed.
std::unique_ptr<HidSetupDeviceSet> ListPresentHidSetupDevices();

// Null when the service control manager cannot be opened with full access.
std::unique_ptr<ServiceManager> OpenFullAccessServiceManager();

} // namespace qv::win
