// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "tests/support/messagebox_windows.h"

#include "ui/formlayout.h"

#include <windows.h>

namespace quillmark::testing {

namespace {

// A message box's controls: the sentence is its one static control with
// text (the icon's has none), OK its one button.
struct BoxControls
{
    std::wstring text;
    HWND ok = nullptr;
};

std::wstring windowText(HWND window)
{
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

BOOL CALLBACK readControl(HWND control, LPARAM found)
{
    auto &controls = *reinterpret_cast<BoxControls *>(found);
    wchar_t className[16] = {};
    GetClassNameW(control, className, int(std::size(className)));
    const std::wstring_view kind(className);
    if (kind == L"Static" && controls.text.empty())
        controls.text = windowText(control);
    else if (kind == L"Button" && GetDlgCtrlID(control) == IDOK)
        controls.ok = control;
    return TRUE;
}

} // namespace

std::optional<std::wstring> answerMessageBox(const std::wstring &title)
{
    // A dialog's window class, which MessageBox's windows have.
    const HWND box = FindWindowW(L"#32770", title.c_str());
    if (!box)
        return std::nullopt;
    BoxControls controls;
    EnumChildWindows(box, &readControl, reinterpret_cast<LPARAM>(&controls));
    if (!controls.ok)
        return std::nullopt;
    // What a click on OK sends its dialog; the button's own BM_CLICK would
    // need the mouse capture of the box's thread.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(controls.ok));
    return controls.text;
}

std::wstring programTitle()
{
    const std::string_view title = layout::windowTitle;
    std::wstring wide(std::size_t(MultiByteToWideChar(CP_UTF8, 0, title.data(), int(title.size()), nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, title.data(), int(title.size()), wide.data(), int(wide.size()));
    return wide;
}

} // namespace quillmark::testing
