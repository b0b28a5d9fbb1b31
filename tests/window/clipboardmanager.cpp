// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// A clipboard manager for the clipboard window test, as small as the test
// needs: it owns CLIPBOARD_MANAGER, and when a program that is about to
// exit asks it to keep the clipboard (SAVE_TARGETS), it notes which
// selections that program still owns at that moment, takes the clipboard's
// text and serves it afterwards. Unlike Klipper or CopyQ it ignores the
// x-kde-passwordManagerHint: it stands for a manager that keeps whatever it
// is given, so the test sees what the program itself hands over.
//
//   quillmark_clipboardmanager
//
// prints, one line each, flushed:
//   ready
//   save asked; clipboard: program|none|other; primary: program|none|other
//   saved TEXT                (or "saved nothing")
// and then runs until it is killed.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

// Plays the manager's side of the X selection protocol through one unmapped window. main connects,
// claims CLIPBOARD_MANAGER and enters the event loop, which answers selection requests one at a
// time. A save request nests a second exchange inside the first: the text is fetched from the
// clipboard's owner before the asker gets its reply, and then this program takes the clipboard and
// serves the stored text. XCB buffers requests, so they must be flushed before waiting for events.
// Replies and events come from malloc, hence the deleter.
struct FreeDeleter
{
    void operator()(void *pointer) const { std::free(pointer); }
};

template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

int fail(const char *message)
{
    std::fprintf(stderr, "quillmark_clipboardmanager: %s\n", message);
    return 1;
}

// Stdout is fully buffered when it goes to a pipe, so without the flush a reading process could
// wait for a line that was already printed.
void say(const std::string &line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class Manager
{
public:
    explicit Manager(xcb_connection_t *connection)
        : m_connection(connection)
        , m_screen(xcb_setup_roots_iterator(xcb_get_setup(connection)).data)
    {
        m_window = xcb_generate_id(m_connection);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        m_manager = atom("CLIPBOARD_MANAGER");
        m_clipboard = atom("CLIPBOARD");
        m_saveTargets = atom("SAVE_TARGETS");
        m_targets = atom("TARGETS");
        m_utf8 = atom("UTF8_STRING");
        m_kept = atom("QUILLMARK_KEPT");
    }

    // Setting the owner yields no reply, so the owner is read back; that round trip also sends the
    // buffered requests. True means the selection now belongs to our window.
    bool claim()
    {
        xcb_set_selection_owner(m_connection, m_window, m_manager, XCB_CURRENT_TIME);
        return owner(m_manager) == m_window;
    }

    void run()
    {
        while (Reply<xcb_generic_event_t> event{xcb_wait_for_event(m_connection)}) {
            // The top bit marks events another client sent through SendEvent; the mask removes it
            // so that only the type is compared.
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST)
                answer(*reinterpret_cast<xcb_selection_request_event_t *>(event.get()));
        }
    }

private:
    xcb_atom_t atom(const char *name)
    {
        Reply<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name), nullptr)};
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_window_t owner(xcb_atom_t selection)
    {
        Reply<xcb_get_selection_owner_reply_t> reply{
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr)};
        return reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    }

    const char *whoOwns(xcb_atom_t selection, xcb_window_t program)
    {
        // The asker is known only by the window in its request, so a selection held through
        // another window of the same program reads as "other".
        const xcb_window_t current = owner(selection);
        return current == XCB_WINDOW_NONE ? "none" : current == program ? "program" : "other";
    }

    // The order matters: ownership is reported before anything changes, the text is fetched while
    // the asker still waits, and this window takes the clipboard only after the notification is
    // queued. A property left at XCB_ATOM_NONE tells the asker of a refusal, as for a clipboard
    // request while no text is kept.
    void answer(const xcb_selection_request_event_t &request)
    {
        xcb_atom_t property = XCB_ATOM_NONE;
        if (request.selection == m_manager && request.target == m_saveTargets) {
            say(std::string("save asked; clipboard: ") + whoOwns(m_clipboard, request.requestor)
                + "; primary: " + whoOwns(XCB_ATOM_PRIMARY, request.requestor));
            keepClipboardText();
            property = request.property;
        } else if (request.selection == m_clipboard && !m_text.empty()) {
            property = serve(request);
        }
        notify(request, property);
        if (request.target == m_saveTargets && !m_text.empty())
            xcb_set_selection_owner(m_connection, m_window, m_clipboard, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }

    // The text the clipboard holds, asked of its owner; the program that
    // asked us to save answers while it waits for our reply.
    void keepClipboardText()
    {
        // Drops what an earlier save left, so that a failed fetch cannot pass off old text as new.
        m_text.clear();
        xcb_delete_property(m_connection, m_window, m_kept);
        xcb_convert_selection(m_connection, m_window, m_clipboard, m_utf8, m_kept, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        bool converted = false;
        // Polls because xcb_wait_for_event has no timeout, and an owner that never answers would
        // block the program. Events other than the notification are dropped, among them the
        // PropertyNotify caused by the owner writing the text.
        while (!converted && std::chrono::steady_clock::now() < deadline) {
            Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)};
            if (!event) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                continue;
            const auto *notified = reinterpret_cast<xcb_selection_notify_event_t *>(event.get());
            // Set even for a refusal, so that it is not also reported as a timeout below.
            converted = true;
            if (notified->property == XCB_ATOM_NONE) {
                std::fprintf(stderr, "the clipboard's owner refused the text\n");
                break;
            }
            // The 1 deletes the property once it is read in full. The length counts 4-byte units,
            // so 1 << 20 allows up to 4 MiB.
            Reply<xcb_get_property_reply_t> value{xcb_get_property_reply(
                m_connection,
                xcb_get_property(m_connection, 1, m_window, m_kept, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr)};
            if (value)
                m_text.assign(static_cast<const char *>(xcb_get_property_value(value.get())),
                              std::size_t(xcb_get_property_value_length(value.get())));
        }
        if (!converted)
            std::fprintf(stderr, "no answer from the clipboard's owner within 4 s\n");
        say(m_text.empty() ? "saved nothing" : "saved " + m_text);
    }

    // Writes the answer to the requestor's window and returns the property used, or XCB_ATOM_NONE
    // for a target other than the two offered. This has to come before notify, since the requestor
    // reads the property on being told.
    xcb_atom_t serve(const xcb_selection_request_event_t &request)
    {
        if (request.target == m_targets) {
            const xcb_atom_t offered[] = {m_targets, m_utf8};
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM,
                                32, 2, offered);
            return request.property;
        }
        if (request.target == m_utf8) {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, m_utf8, 8,
                                std::uint32_t(m_text.size()), m_text.data());
            return request.property;
        }
        return XCB_ATOM_NONE;
    }

    void notify(const xcb_selection_request_event_t &request, xcb_atom_t property)
    {
        // The event goes out as 32 bytes, whatever the struct's declared size.
        char buffer[32] = {};
        auto *event = reinterpret_cast<xcb_selection_notify_event_t *>(buffer);
        event->response_type = XCB_SELECTION_NOTIFY;
        event->time = request.time;
        event->requestor = request.requestor;
        event->selection = request.selection;
        event->target = request.target;
        event->property = property;
        // With an empty event mask the server delivers to the client that created the requestor's
        // window.
        xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, buffer);
    }

    xcb_connection_t *m_connection;
    xcb_screen_t *m_screen;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_manager = XCB_ATOM_NONE;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_saveTargets = XCB_ATOM_NONE;
    xcb_atom_t m_targets = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
    xcb_atom_t m_kept = XCB_ATOM_NONE;
    // While this is empty, clipboard requests are refused and a save does not take over the
    // clipboard.
    std::string m_text;
};

} // namespace

int main()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        // xcb_connect hands back an object even on failure, and it still has to be released this
        // way.
        xcb_disconnect(connection);
        return fail("cannot connect to the X display");
    }
    int status = 0;
    {
        Manager manager(connection);
        if (manager.claim()) {
            say("ready");
            manager.run();
        } else {
            status = fail("another program owns CLIPBOARD_MANAGER");
        }
    }
    xcb_disconnect(connection);
    return status;
}
