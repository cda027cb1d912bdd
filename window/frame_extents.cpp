/*
 * Learns the frame the window manager would put round a window by sending it a request and reading
 * the answer from a window property. RequestFrameExtents first rules out, in turn, a platform
 * without X, a window with no geometry and a window manager that does not list the request. It
 * then sends one message and reads the property repeatedly until four values are there or the time
 * is up. A failed lookup in the helpers comes back as no atom or an empty list.
 */
#include "window/frame_extents.h"

#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace kurvolant {

namespace {

// xcb allocates replies with malloc and leaves the caller to free them; for a null reply the
// deleter is not run.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name),
                              nullptr),
        &std::free);
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a window property, empty when it is not set.
std::vector<uint32_t> Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop,
                               xcb_atom_t type) {
    const Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 4096), nullptr),
        &std::free);
    // An unset property is answered with format 0, so it ends here as an empty list.
    if (!r || r->format != 32) return {};
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    // The length is in bytes: 16 bytes give the four values of a frame.
    return {v, v + xcb_get_property_value_length(r.get()) / 4};
}

}  // namespace

std::optional<QMargins> RequestFrameExtents(QWindow* window, int timeout_ms) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window) return std::nullopt;
    xcb_connection_t* c = x11->connection();
    if (!c) return std::nullopt;  // the offscreen platform offers the interface without X
    const auto w = static_cast<xcb_window_t>(window->winId());
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr), &std::free);
    if (!geometry) return std::nullopt;
    const xcb_window_t root = geometry->root;

    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    bool offered = false;
    for (uint32_t a : Property(c, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM))
        offered = offered || a == request;
    if (!offered) return std::nullopt;

    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = w;
    ask.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);

    // Qt's own thread reads this connection's events, so the answer is looked for, not waited on.
    const QDeadlineTimer deadline(timeout_ms);
    // The property is read before the clock is checked, so even a timeout of 0 gets one look.
    for (;;) {
        const std::vector<uint32_t> v = Property(c, w, extents, XCB_ATOM_CARDINAL);
        if (v.size() == 4) {
            // left, right, top, bottom in device pixels
            const qreal s = window->devicePixelRatio();
            // At a ratio of 1.5, 37 device pixels are 24.67 logical ones and become 25.
            const auto logical = [s](uint32_t px) { return static_cast<int>(std::ceil(px / s)); };
            // QMargins takes left, top, right, bottom, hence v[2] before v[1].
            return QMargins(logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3]));
        }
        if (deadline.hasExpired()) return std::nullopt;
        QThread::msleep(5);
    }
}

}  // namespace kurvolant
