// For the end-to-end tests: whether another client holds the keyboard, as an open menu does once
// the keys go to it and no longer to the window under it. Exit 0: it is held; 1: it is free.
// Usage: keyboard_grabbed (on $DISPLAY)
//
// It asks by grabbing the keyboard itself and letting go at once; both requests go out together,
// so that the server handles them in one go and another client's grab is hardly ever refused.

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

int main() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "keyboard_grabbed: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_grab_keyboard_cookie_t grab =
        xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(c, grab, nullptr);
    const bool held = reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    std::free(reply);
    xcb_disconnect(c);
    return held ? 0 : 1;
}
