// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>

namespace quillmark::testing {

// While it stands, answers the program's notices to the user as a user
// would. On Windows tellUser() shows a message box that waits for OK
// (noticeanswerer_windows.cpp); on Linux the sentence goes to standard
// error, and nothing waits (noticeanswerer_linux.cpp).
class NoticeAnswerer
{
public:
    NoticeAnswerer();
    ~NoticeAnswerer();
    NoticeAnswerer(const NoticeAnswerer &) = delete;
    NoticeAnswerer &operator=(const NoticeAnswerer &) = delete;

private:
    struct Watch;
    std::unique_ptr<Watch> m_watch;
};

} // namespace quillmark::testing
