// Closes a top-level window the way a window manager's close button does:
// with a WM_DELETE_WINDOW client message, so the program shuts down on its
// own. The window tests run without a window manager, and Debian's xdotool
// can only destroy the window or kill its client, neither of which lets the
// program exit normally.
//
// Usage: close_window WINDOW-ID   (decimal or 0x-prefixed hex)

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int fail(const std::string &message)
{
    std::fprintf(stderr, "close_window: %s\n", message.c_str());
    return 1;
}

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// A window that does not list WM_DELETE_WINDOW would ignore the message;
// saying so beats waiting for an exit that never comes.
bool acceptsDelete(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t protocols, xcb_atom_t deleteWindow)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, protocols, XCB_ATOM_ATOM, 0, 64);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return false;
    bool found = false;
    if (reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == deleteWindow;
    }
    std::free(reply);
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return fail("usage: close_window WINDOW-ID");

    errno = 0;
    char *end = nullptr;
    const unsigned long id = std::strtoul(argv[1], &end, 0);
    if (errno != 0 || end == argv[1] || *end != '\0' || id == 0 || id > 0xffffffffUL)
        return fail(std::string("not a window id: ") + argv[1]);
    const auto window = xcb_window_t(id);

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return fail("cannot connect to the X display");
    }

    const xcb_atom_t protocols = internAtom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = internAtom(connection, "WM_DELETE_WINDOW");
    if (protocols == XCB_ATOM_NONE || deleteWindow == XCB_ATOM_NONE) {
        xcb_disconnect(connection);
        return fail("cannot look up WM_PROTOCOLS / WM_DELETE_WINDOW");
    }
    if (!acceptsDelete(connection, window, protocols, deleteWindow)) {
        xcb_disconnect(connection);
        return fail("window " + std::string(argv[1]) + " does not accept WM_DELETE_WINDOW");
    }

    // The event is sent as 32 bytes, whatever the struct's declared size.
    char buffer[32] = {};
    auto *event = reinterpret_cast<xcb_client_message_event_t *>(buffer);
    event->response_type = XCB_CLIENT_MESSAGE;
    event->format = 32;
    event->window = window;
    event->type = protocols;
    event->data.data32[0] = deleteWindow;
    event->data.data32[1] = XCB_CURRENT_TIME;

    const xcb_void_cookie_t cookie = xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, buffer);
    xcb_generic_error_t *error = xcb_request_check(connection, cookie);
    xcb_disconnect(connection);
    if (error) {
        const int code = error->error_code;
        std::free(error);
        return fail("the X server refused the close message (error " + std::to_string(code) + ")");
    }
    return 0;
}
