// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// Three things the window scripts need and the stock X tools of Debian 12 do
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
//   quillmark_xwindow raw WINDOW-ID
//       prints the window's size as "WIDTH HEIGHT" and a line break, then
//       its pixels row by row as R, G, B bytes, for scripts to compare,
//       inspect or write as PNG without an image tool.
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

int printRaw(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return fail("cannot read the window's geometry");
    const std::uint16_t width = geometry->width;
    const std::uint16_t height = geometry->height;
    std::free(geometry);

    xcb_generic_error_t *error = nullptr;
    xcb_get_image_reply_t *image = xcb_get_image_reply(
        connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u), &error);
    if (!image) {
        const int code = error ? error->error_code : 0;
        std::free(error);
        return fail("the X server gave no image of the window (error " + std::to_string(code) + ")");
    }

    // The tests' Xvfb runs at depth 24, which it stores as B, G, R and a
    // padding byte per pixel; anything else is refused rather than misread.
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const xcb_visualtype_t *visual = nullptr;
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem && !visual; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id == image->visual)
                    visual = visuals.data;
            }
        }
    }
    const std::uint8_t *data = xcb_get_image_data(image);
    const auto size = std::size_t(xcb_get_image_data_length(image));
    if (image->depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || !visual
        || visual->red_mask != 0xff0000 || visual->green_mask != 0xff00 || visual->blue_mask != 0xff
        || size != std::size_t(width) * height * 4) {
        std::free(image);
        return fail("the window's pixels are not 24-bit colour stored in 32 bits, B-G-R first");
    }

    std::printf("%u %u\n", unsigned(width), unsigned(height));
    for (std::size_t at = 0; at < size; at += 4) {
        const char pixel[3] = {char(data[at + 2]), char(data[at + 1]), char(data[at])};
        std::fwrite(pixel, 1, 3, stdout);
    }
    std::free(image);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string command = argc == 3 ? argv[1] : "";
    if (command != "title" && command != "close" && command != "raw")
        return fail("usage: quillmark_xwindow title|close|raw WINDOW-ID");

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
        : command == "close"              ? closeWindow(connection, window)
                                          : printRaw(connection, window);
    xcb_disconnect(connection);
    return status;
}
