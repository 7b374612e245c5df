// The kernel service of the filter driver through the service control
// manager, opened with full access.
#include "platform/windows/WideText.h"
#include "platform/windows/WinFilterDriverParts.h"

#include <windows.h>

namespace qv::win {
namespace {

// Closes its service or manager handle on destruction, unless the handle is null; it cannot be
// copied, so no handle is closed twice.
class ServiceHandle {
public:
    explicit ServiceHandle(SC_HANDLE handle) : handle_(handle) {}
    ~ServiceHandle() {
        if (handle_ != nullptr)
            CloseServiceHandle(handle_);
    }
    ServiceHandle(const ServiceHandle&) = delete;
    ServiceHandle& operator=(const ServiceHandle&) = delete;
    SC_HANDLE Get() const { return handle_; }

private:
    SC_HANDLE handle_;
};

// Service calls return a Win32 error code, with ERROR_SUCCESS meaning done. The manager handle is
// owned and closed with this object.
class WinServiceManager final : public ServiceManager {
public:
    explicit WinServiceManager(SC_HANDLE manager) : manager_(manager) {}

    // Any failure to open counts as absent, so a service that exists but refuses full access also
    // reads as missing.
    bool HasService(const std::string& Name) override {
        const ServiceHandle service(
            OpenServiceW(manager_.Get(), Widen(Name).c_str(), SERVICE_ALL_ACCESS));
        return service.Get() != nullptr;
    }

    std::uint32_t ChangeKernelService(const std::string& Name,
                                      const TKernelServiceConfig& Config) override {
        const ServiceHandle service(
            OpenServiceW(manager_.Get(), Widen(Name).c_str(), SERVICE_ALL_ACCESS));
        if (service.Get() == nullptr)
            return GetLastError();
        // Sets the type, start and error control, image path and display name. The nulls leave the
        // load group, tag, dependencies, account and password as they are.
        return LastErrorOr(ChangeServiceConfigW(
            service.Get(), SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
            Config.ImagePath.wstring().c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
            Widen(Config.DisplayName).c_str()));
    }

    std::uint32_t CreateKernelService(const std::string& Name,
                                      const TKernelServiceConfig& Config) override {
        const ServiceHandle service(CreateServiceW(
            manager_.Get(), Widen(Name).c_str(), Widen(Config.DisplayName).c_str(),
            SERVICE_ALL_ACCESS, SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
            Config.ImagePath.wstring().c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
        // A name already in use fails here with the system's error, for example
        // ERROR_SERVICE_EXISTS.
        return service.Get() == nullptr ? GetLastError() : ERROR_SUCCESS;
    }

    std::uint32_t RemoveService(const std::string& Name) override {
        // Only DELETE access is asked for. DeleteService marks the service, and the system removes
        // it once every handle to it is closed.
        const ServiceHandle service(OpenServiceW(manager_.Get(), Widen(Name).c_str(), DELETE));
        if (service.Get() == nullptr)
            return GetLastError();
        return LastErrorOr(DeleteService(service.Get()));
    }

private:
    ServiceHandle manager_;
};

} // namespace

std::unique_ptr<ServiceManager> OpenFullAccessServiceManager() {
    // Returns null when the manager cannot be opened with full access; the caller gets no error
    // code from this function.
    const SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (manager == nullptr)
        return nullptr;
    return std::make_unique<WinServiceManager>(manager);
}

} // namespace qv::win
