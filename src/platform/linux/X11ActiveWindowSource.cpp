/*
 * Follows the X11 window in front over an xcb connection. The root window is watched for changes
 * of _NET_ACTIVE_WINDOW, and the active window itself for changes of WM_CLASS and _NET_WM_PID.
 * Open subscribes to the root and interns the atoms, and TakeEvents drains queued events into
 * flags. Dispatch rereads and describes the active window until nothing relevant is pending, and
 * reports a TActiveWindow only when it differs from the last one reported. FWatched,
 * FActiveChanged, FReported and FReportedOnce carry that state from one Dispatch call to the next.
 */
#include "platform/linux/X11ActiveWindowSource.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace qv {

namespace {

// xcb hands out replies, errors and events as malloc'd blocks that the caller must release with
// free, which TReply does when it goes out of scope.
struct TFree {
    void operator()(void* AMemory) const { std::free(AMemory); }
};
template <typename T> using TReply = std::unique_ptr<T, TFree>;

// WM_CLASS holds at most two short names; anything longer is cut here.
constexpr std::uint32_t kWmClassLongs = 256;

// The answer to a property request, or null for an error (which is freed).
TReply<xcb_get_property_reply_t> PropertyReply(xcb_connection_t* AConnection,
                                               xcb_get_property_cookie_t ACookie) {
    // Waiting for the reply also collects any error, which is freed at once; only whether a reply
    // came back tells success.
    xcb_generic_error_t* error = nullptr;
    TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(AConnection, ACookie, &error));
    std::free(error);
    return reply;
}

// only_if_exists is 0, so the server creates the atom if it has none; an error yields
// XCB_ATOM_NONE.
xcb_atom_t InternAtom(xcb_connection_t* AConnection, std::string_view AName) {
    const auto cookie =
        xcb_intern_atom(AConnection, 0, static_cast<std::uint16_t>(AName.size()), AName.data());
    xcb_generic_error_t* error = nullptr;
    const TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(AConnection, cookie, &error));
    std::free(error);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// ICCCM's STRING type is ISO 8859-1.
std::string Latin1ToUtf8(std::string_view AText) {
    std::string text;
    text.reserve(AText.size());
    for (const char c : AText) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes below 0x80 pass through; others become two bytes, e.g. 0xE9 gives 0xC3 (0xC0 | 3)
        // and 0xA9 (0x80 | 0x29).
        if (byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

// The property's value as bytes, when it has the expected format.
std::string_view BytesOf(const xcb_get_property_reply_t* AReply, std::uint8_t AFormat) {
    // A null reply, another format or an empty value gives an empty view; otherwise the view
    // points into the reply, which must outlive it.
    if (!AReply || AReply->format != AFormat)
        return {};
    const int length = xcb_get_property_value_length(AReply);
    if (length <= 0)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(AReply)),
            static_cast<std::size_t>(length)};
}

// The first 32-bit value of a property of type `AType`.
std::optional<std::uint32_t> FirstCard32(const xcb_get_property_reply_t* AReply, xcb_atom_t AType) {
    // Also nullopt when fewer than four bytes came back; memcpy reads them without relying on
    // alignment.
    if (!AReply || AReply->type != AType)
        return std::nullopt;
    const std::string_view bytes = BytesOf(AReply, 32);
    if (bytes.size() < sizeof(std::uint32_t))
        return std::nullopt;
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

} // namespace

std::unique_ptr<X11ActiveWindowSource> X11ActiveWindowSource::Open(const char* ADisplay) {
    int screenNumber = 0;
    // xcb_connect returns a connection object even on failure, so it is disconnected on every
    // error path.
    xcb_connection_t* connection = xcb_connect(ADisplay, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps to the screen the display name selected; a number past the last screen fails the open.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_window_t root = screens.data->root;

    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // The checked request makes a refused subscription on the root show up as an error here.
    const TReply<xcb_generic_error_t> error(xcb_request_check(
        connection,
        xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask)));
    TAtoms atoms;
    atoms.ActiveWindow = InternAtom(connection, "_NET_ACTIVE_WINDOW");
    atoms.WmPid = InternAtom(connection, "_NET_WM_PID");
    atoms.Utf8String = InternAtom(connection, "UTF8_STRING");
    // Only the active-window atom is required for the open to succeed.
    if (error || atoms.ActiveWindow == XCB_ATOM_NONE) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11ActiveWindowSource>(
        new X11ActiveWindowSource(connection, root, atoms));
}

X11ActiveWindowSource::X11ActiveWindowSource(xcb_connection_t* AConnection, xcb_window_t ARoot,
                                             const TAtoms& AAtoms)
    : FConnection(AConnection), FRoot(ARoot), FAtoms(AAtoms) {}

X11ActiveWindowSource::~X11ActiveWindowSource() {
    xcb_disconnect(FConnection);
}

int X11ActiveWindowSource::EventDescriptor() const {
    return xcb_get_file_descriptor(FConnection);
}

bool X11ActiveWindowSource::Connected() const {
    return xcb_connection_has_error(FConnection) == 0;
}

bool X11ActiveWindowSource::TakeEvents() {
    bool relevant = false;
    // Drains only what is already queued, without blocking. Masking the response type with 0x7F
    // strips the bit that marks events sent by other clients, so those count too.
    while (xcb_generic_event_t* event = xcb_poll_for_event(FConnection)) {
        // Errors (response type 0) can only answer the unchecked requests
        // about a window that has gone away: nothing to do about them.
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            // An active-window change on the root sets FActiveChanged for Dispatch. A WM_CLASS or
            // pid change on the watched window, which is never the root, only asks for a fresh
            // description.
            if (notify->window == FRoot && notify->atom == FAtoms.ActiveWindow)
                FActiveChanged = relevant = true;
            else if (notify->window == FWatched && notify->window != FRoot &&
                     (notify->atom == XCB_ATOM_WM_CLASS || notify->atom == FAtoms.WmPid))
                relevant = true;
        }
        std::free(event);
    }
    return relevant;
}

std::optional<TActiveWindow> X11ActiveWindowSource::Dispatch() {
    std::optional<TActiveWindow> changed;
    // Reading the properties may queue further events: go on until none of
    // the waiting ones concerns the window in front.
    bool relevant = TakeEvents() || !FReportedOnce;
    while (relevant && Connected()) {
        xcb_window_t window = FWatched;
        // The active window is reread only after a root notification; otherwise the watched window
        // is described again.
        if (FActiveChanged) {
            FActiveChanged = false;
            window = ReadActiveWindow();
            if (window != FWatched)
                WatchActiveWindow(window);
        }
        TActiveWindow now = Describe(window);
        // Only a description that differs from the last report is returned; if the loop runs
        // several times, the latest change wins.
        if (!FReportedOnce || now != FReported) {
            FReportedOnce = true;
            FReported = now;
            changed = std::move(now);
        }
        relevant = TakeEvents();
    }
    // If the connection broke during the loop, nothing is reported, even when a change was found.
    return Connected() ? changed : std::nullopt;
}

xcb_window_t X11ActiveWindowSource::ReadActiveWindow() {
    // Asks for one 32-bit value of type WINDOW; an absent or differently typed property reads as
    // XCB_WINDOW_NONE.
    const auto cookie =
        xcb_get_property(FConnection, 0, FRoot, FAtoms.ActiveWindow, XCB_ATOM_WINDOW, 0, 1);
    const auto reply = PropertyReply(FConnection, cookie);
    return FirstCard32(reply.get(), XCB_ATOM_WINDOW).value_or(XCB_WINDOW_NONE);
}

void X11ActiveWindowSource::WatchActiveWindow(xcb_window_t AWindow) {
    // The root window's mask stays as it is: it carries the active window.
    const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    // The previous window stops sending property events; the root and XCB_WINDOW_NONE are skipped
    // because the root must keep its mask.
    if (FWatched != XCB_WINDOW_NONE && FWatched != FRoot)
        xcb_change_window_attributes(FConnection, FWatched, XCB_CW_EVENT_MASK, &none);
    // Watched before its properties are read, so that no change falls between.
    const std::uint32_t changes = XCB_EVENT_MASK_PROPERTY_CHANGE;
    if (AWindow != XCB_WINDOW_NONE && AWindow != FRoot)
        xcb_change_window_attributes(FConnection, AWindow, XCB_CW_EVENT_MASK, &changes);
    // FWatched is updated even to XCB_WINDOW_NONE, so notifications from the old window no longer
    // match in TakeEvents.
    FWatched = AWindow;
}

TActiveWindow X11ActiveWindowSource::Describe(xcb_window_t AWindow) {
    TActiveWindow window;
    window.Window = AWindow;
    // With no window, Instance and Class stay empty and ProcessId keeps its default.
    if (AWindow == XCB_WINDOW_NONE)
        return window;
    // Both questions go out before either answer is awaited.
    const auto classCookie = xcb_get_property(FConnection, 0, AWindow, XCB_ATOM_WM_CLASS,
                                              XCB_GET_PROPERTY_TYPE_ANY, 0, kWmClassLongs);
    const auto pidCookie =
        xcb_get_property(FConnection, 0, AWindow, FAtoms.WmPid, XCB_ATOM_CARDINAL, 0, 1);
    // A window that is gone answers with an error, which leaves it unnamed.
    const auto classReply = PropertyReply(FConnection, classCookie);
    const auto pidReply = PropertyReply(FConnection, pidCookie);

    // Only STRING and UTF8_STRING values are parsed; any other type leaves both names empty.
    if (classReply &&
        (classReply->type == XCB_ATOM_STRING || classReply->type == FAtoms.Utf8String)) {
        // "instance\0class\0"; either may be missing its terminator.
        const std::string_view bytes = BytesOf(classReply.get(), 8);
        // For "app\0App\0", end is 3, instance is "app" and rest becomes "App"; with no NUL at all
        // the whole value is the instance and the class is empty.
        const std::size_t end = bytes.find('\0');
        const std::string_view instance = bytes.substr(0, end);
        std::string_view rest =
            end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        rest = rest.substr(0, rest.find('\0'));
        // STRING values are converted from Latin-1; UTF8_STRING values are copied as they are.
        const bool utf8 = classReply->type == FAtoms.Utf8String;
        window.Instance = utf8 ? std::string(instance) : Latin1ToUtf8(instance);
        window.Class = utf8 ? std::string(rest) : Latin1ToUtf8(rest);
    }
    // A missing pid, or one not typed CARDINAL, gives 0.
    window.ProcessId = FirstCard32(pidReply.get(), XCB_ATOM_CARDINAL).value_or(0);
    return window;
}

} // namespace qv
