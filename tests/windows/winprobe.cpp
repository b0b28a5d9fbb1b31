// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// What the window tests cannot see from X11 under Wine, asked of Win32 as
// another Windows program would:
//
//   winprobe client TITLE    "X Y WIDTH HEIGHT DPI" of the window's client
//                            area, in screen pixels, and its DPI
//   winprobe frame TITLE     "X Y WIDTH HEIGHT" of the whole window
//   winprobe clipboard       one line a format: "ID<TAB>NAME<TAB>VALUE";
//                            CF_UNICODETEXT as UTF-8 (tab, line ends and
//                            backslash escaped as C does), any other memory
//                            format as hex bytes
//   winprobe put TEXT        puts TEXT on the clipboard as plain text
//   winprobe close TITLE     asks the window to close, as its close box does
//
// Exit status 1 when there is no such window or the clipboard stays busy.

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>

namespace {

std::string utf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// Wine hands the program's standard output to a pipe as bytes: written
// as they are, UTF-8 stays UTF-8 and no line gains a carriage return.
void write(std::string_view text)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), DWORD(text.size()), &written, nullptr);
}

int complain(const char *message)
{
    std::fprintf(stderr, "winprobe: %s\n", message);
    return 1;
}

HWND window(const wchar_t *title)
{
    return FindWindowW(nullptr, title);
}

int client(const wchar_t *title)
{
    HWND found = window(title);
    RECT area{};
    if (!found || !GetClientRect(found, &area))
        return complain("no window of that title");
    POINT origin{0, 0};
    ClientToScreen(found, &origin);
    char line[96];
    std::snprintf(line, sizeof line, "%ld %ld %ld %ld %u\n", origin.x, origin.y, area.right - area.left,
                  area.bottom - area.top, GetDpiForWindow(found));
    write(line);
    return 0;
}

int frame(const wchar_t *title)
{
    HWND found = window(title);
    RECT whole{};
    if (!found || !GetWindowRect(found, &whole))
        return complain("no window of that title");
    char line[96];
    std::snprintf(line, sizeof line, "%ld %ld %ld %ld\n", whole.left, whole.top, whole.right - whole.left,
                  whole.bottom - whole.top);
    write(line);
    return 0;
}

int closeWindow(const wchar_t *title)
{
    HWND found = window(title);
    if (!found)
        return complain("no window of that title");
    PostMessageW(found, WM_CLOSE, 0, 0);
    return 0;
}

// Another program may hold the clipboard open for a moment.
bool openClipboard()
{
    for (int tries = 0; tries < 50; ++tries) {
        if (OpenClipboard(nullptr))
            return true;
        Sleep(20);
    }
    return false;
}

std::string standardName(UINT format)
{
    switch (format) {
    case CF_TEXT:
        return "CF_TEXT";
    case CF_BITMAP:
        return "CF_BITMAP";
    case CF_METAFILEPICT:
        return "CF_METAFILEPICT";
    case CF_OEMTEXT:
        return "CF_OEMTEXT";
    case CF_DIB:
        return "CF_DIB";
    case CF_UNICODETEXT:
        return "CF_UNICODETEXT";
    case CF_ENHMETAFILE:
        return "CF_ENHMETAFILE";
    case CF_HDROP:
        return "CF_HDROP";
    case CF_LOCALE:
        return "CF_LOCALE";
    case CF_DIBV5:
        return "CF_DIBV5";
    default:
        return "CF_" + std::to_string(format);
    }
}

std::string formatName(UINT format)
{
    wchar_t name[256];
    const int size = GetClipboardFormatNameW(format, name, int(std::size(name)));
    return size > 0 ? utf8({name, std::size_t(size)}) : standardName(format);
}

std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Handles of the GDI formats are not memory; their value is left out.
bool isMemory(UINT format)
{
    return format != CF_BITMAP && format != CF_ENHMETAFILE && format != CF_METAFILEPICT && format != CF_PALETTE;
}

std::string value(UINT format)
{
    if (!isMemory(format))
        return {};
    HANDLE data = GetClipboardData(format);
    const void *bytes = data ? GlobalLock(data) : nullptr;
    if (!bytes)
        return "?";
    const SIZE_T size = GlobalSize(data);
    std::string out;
    if (format == CF_UNICODETEXT) {
        const auto *text = static_cast<const wchar_t *>(bytes);
        out = escaped(utf8({text, wcsnlen(text, size / sizeof(wchar_t))}));
    } else {
        static constexpr char digits[] = "0123456789abcdef";
        for (SIZE_T i = 0; i < size; ++i) {
            const auto byte = static_cast<const unsigned char *>(bytes)[i];
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
    }
    GlobalUnlock(data);
    return out;
}

int clipboard()
{
    if (!openClipboard())
        return complain("the clipboard stays open in another program");
    std::string out;
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format))
        out += std::to_string(format) + '\t' + formatName(format) + '\t' + value(format) + '\n';
    CloseClipboard();
    write(out);
    return 0;
}

int put(const wchar_t *text)
{
    const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!data)
        return complain("no memory");
    std::memcpy(GlobalLock(data), text, bytes);
    GlobalUnlock(data);
    if (!openClipboard()) {
        GlobalFree(data);
        return complain("the clipboard stays open in another program");
    }
    EmptyClipboard();
    const bool given = SetClipboardData(CF_UNICODETEXT, data) != nullptr;
    CloseClipboard();
    if (!given) {
        GlobalFree(data);
        return complain("the clipboard did not take the text");
    }
    return 0;
}

} // namespace

int main()
{
    // Sizes in the screen's own pixels, not scaled for a program that knows
    // no DPI.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return complain("cannot read the command line");
    const std::wstring_view command = count > 1 ? arguments[1] : L"";
    int status = 2;
    if (count == 2 && command == L"clipboard")
        status = clipboard();
    else if (count == 3 && command == L"client")
        status = client(arguments[2]);
    else if (count == 3 && command == L"frame")
        status = frame(arguments[2]);
    else if (count == 3 && command == L"close")
        status = closeWindow(arguments[2]);
    else if (count == 3 && command == L"put")
        status = put(arguments[2]);
    else
        std::fprintf(stderr, "usage: winprobe client|frame|close TITLE | clipboard | put TEXT\n");
    LocalFree(arguments);
    return status;
}
