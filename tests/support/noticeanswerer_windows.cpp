// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "tests/support/noticeanswerer.h"

#include "tests/support/messagebox_windows.h"

#include <chrono>
#include <thread>

namespace quillmark::testing {

// The box blocks the thread that shows it, so another one looks for it.
struct NoticeAnswerer::Watch
{
    std::jthread looking{[](const std::stop_token &stop) {
        const std::wstring title = programTitle();
        while (!stop.stop_requested()) {
            answerMessageBox(title);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }};
};

NoticeAnswerer::NoticeAnswerer()
    : m_watch(std::make_unique<Watch>())
{
}

NoticeAnswerer::~NoticeAnswerer() = default;

} // namespace quillmark::testing
