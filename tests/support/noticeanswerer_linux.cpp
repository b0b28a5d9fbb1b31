// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "tests/support/noticeanswerer.h"

namespace quillmark::testing {

struct NoticeAnswerer::Watch
{ };

NoticeAnswerer::NoticeAnswerer() = default;
NoticeAnswerer::~NoticeAnswerer() = default;

} // namespace quillmark::testing
