/*
 * Maps errno values onto the transport's hid_error codes and onto HidOpenError, and turns an open
 * failure into a message for the user. The message names the hidraw node, not the interface path,
 * and for a permission failure it points to the udev rule.
 */
#include "platform/linux/HidrawErrors.h"

#include "platform/linux/HidrawSysfs.h"

#include <cerrno>

namespace qv {

std::uint32_t HidErrorFromErrno(int error) {
    switch (error) {
    case 0:
        return hid_error::kSuccess;
    case EACCES:
    case EPERM:
        return hid_error::kAccessDenied;
    case ENODEV:
    case ENXIO:
    case EPIPE:
    case ESHUTDOWN:
        return hid_error::kDeviceNotConnected;
    case EBADF:
        return hid_error::kInvalidHandle;
    case EINVAL:
    case EMSGSIZE:
    case EFAULT:
        return hid_error::kInvalidParameter;
    case ECANCELED:
        return hid_error::kOperationAborted;
    default:
        return hid_error::kGeneralFailure;
    }
}

std::uint32_t HidReadErrorFromErrno(int error) {
    // EIO counts as a vanished device only for reads; elsewhere it falls through to the general
    // mapping.
    return error == EIO ? hid_error::kDeviceNotConnected : HidErrorFromErrno(error);
}

HidOpenError OpenErrorFromErrno(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return HidOpenError::PermissionDenied;
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
        return HidOpenError::NotFound;
    default:
        return HidOpenError::Other;
    }
}

std::string DescribeHidOpenFailure(const std::string& path, HidOpenError error) {
    // The interface path is reduced to its node path; a path that cannot be parsed is shown as it
    // is.
    const std::optional<HidrawInterfacePath> parsed = ParseInterfacePath(path);
    const std::string node = parsed ? parsed->NodePath : path;
    switch (error) {
    case HidOpenError::None:
        // No failure gives an empty message.
        return {};
    case HidOpenError::PermissionDenied:
        return "permission denied on " + node + ": install the udev rule " + kUdevRulePath;
    case HidOpenError::NotFound:
        return "no such device: " + node;
    case HidOpenError::Other:
        break;
    }
    // Other, and any value not listed above, ends here.
    return "cannot open " + node + " as a HID device";
}

} // namespace qv
