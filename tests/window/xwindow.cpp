// Two things the window tests need and the stock X tools of Debian 12 do
// not do reliably.
//
//   quillmark_xwindow title WINDOW-ID
//       prints the window's _NET_WM_NAME as its UTF-8 bytes. xdotool and
//       xprop go by WM_NAME or the locale; under a C locale Xlib stores the
//       Cyrillic WM_NAME as mangled Latin-1, so those would miss the window.
//
//   quillmark_xwindow close WINDOW-ID
//       closes the window the way a window manager's close button does,
//       with a WM_DELETE_WINDOW client message, so the program shuts down on
//       its own. The tests run without a window manager, and this xdotool
//       can only destroy the window or kill its client.
//
//   quillmark_xwindow pixels WINDOW-ID
//       prints the window's size and a hash of its pixels, as
//       "WIDTHxHEIGHT HASH", so two starts can be compared for the same look
//       without an image tool.
//
// WINDOW-ID is decimal or 0x-prefixed hex.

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
    std::fprintf(stderr, "quillmark_xwindow: %s\n", message.c_str());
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

// The property's value, or false when the window or the property is missing.
bool readProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                  std::uint8_t format, std::string &value)
{
    // 64 KiB is far beyond any title or protocol list.
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, type, 0, 16384);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return false;
    const bool found = reply->type == type && reply->format == format;
    if (found)
        value.assign(static_cast<const char *>(xcb_get_property_value(reply)),
                     std::size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return found;
}

int printTitle(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_atom_t netWmName = internAtom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8String = internAtom(connection, "UTF8_STRING");
    std::string title;
    if (netWmName == XCB_ATOM_NONE || utf8String == XCB_ATOM_NONE
        || !readProperty(connection, window, netWmName, utf8String, 8, title))
        return fail("the window has no _NET_WM_NAME");
    std::fwrite(title.data(), 1, title.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int closeWindow(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_atom_t protocols = internAtom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = internAtom(connection, "WM_DELETE_WINDOW");
    if (protocols == XCB_ATOM_NONE || deleteWindow == XCB_ATOM_NONE)
        return fail("cannot look up WM_PROTOCOLS / WM_DELETE_WINDOW");

    // A window that does not list WM_DELETE_WINDOW would ignore the message;
    // saying so beats waiting for an exit that never comes.
    std::string listed;
    bool accepts = false;
    if (readProperty(connection, window, protocols, XCB_ATOM_ATOM, 32, listed)) {
        for (std::size_t at = 0; at + sizeof(xcb_atom_t) <= listed.size() && !accepts; at += sizeof(xcb_atom_t)) {
            xcb_atom_t atom;
            std::memcpy(&atom, listed.data() + at, sizeof atom);
            accepts = atom == deleteWindow;
        }
    }
    if (!accepts)
        return fail("the window does not accept WM_DELETE_WINDOW");

    // The event goes out as 32 bytes, whatever the struct's declared size.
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
    if (error) {
        const int code = error->error_code;
        std::free(error);
        return fail("the X server refused the close message (error " + std::to_string(code) + ")");
    }
    return 0;
}

// FNV-1a, 64 bits: only equality matters, not strength.
std::uint64_t hashBytes(const std::uint8_t *bytes, std::size_t size, std::uint64_t hash)
{
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

int printPixels(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return fail("cannot read the window's geometry");
    const std::uint16_t width = geometry->width;
    const std::uint16_t height = geometry->height;
    const std::uint8_t depth = geometry->depth;
    std::free(geometry);

    xcb_generic_error_t *error = nullptr;
    xcb_get_image_reply_t *image = xcb_get_image_reply(
        connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u), &error);
    if (!image) {
        const int code = error ? error->error_code : 0;
        std::free(error);
        return fail("the X server gave no image of the window (error " + std::to_string(code) + ")");
    }

    int bitsPerPixel = 0;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats)) {
        if (formats.data->depth == depth)
            bitsPerPixel = formats.data->bits_per_pixel;
    }

    const std::uint8_t *data = xcb_get_image_data(image);
    const auto size = std::size_t(xcb_get_image_data_length(image));
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    if (depth == 24 && bitsPerPixel == 32) {
        // The fourth byte of each pixel is padding the server need not clear.
        for (std::size_t at = 0; at + 4 <= size; at += 4) {
            const std::uint8_t pixel[3] = {data[at], data[at + 1], data[at + 2]};
            hash = hashBytes(pixel, 3, hash);
        }
    } else {
        hash = hashBytes(data, size, hash);
    }
    std::free(image);
    std::printf("%ux%u %016llx\n", unsigned(width), unsigned(height), static_cast<unsigned long long>(hash));
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string command = argc == 3 ? argv[1] : "";
    if (command != "title" && command != "close" && command != "pixels")
        return fail("usage: quillmark_xwindow title|close|pixels WINDOW-ID");

    errno = 0;
    char *end = nullptr;
    const unsigned long id = std::strtoul(argv[2], &end, 0);
    if (errno != 0 || end == argv[2] || *end != '\0' || id == 0 || id > 0xffffffffUL)
        return fail(std::string("not a window id: ") + argv[2]);
    const auto window = xcb_window_t(id);

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return fail("cannot connect to the X display");
    }
    const int status = command == "title" ? printTitle(connection, window)
                       : command == "close" ? closeWindow(connection, window)
                                            : printPixels(connection, window);
    xcb_disconnect(connection);
    return status;
}
