// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

namespace quillmark {

// The drawing rule (random(), drawByPosition()) needs one operation: the next
// value, uniform on 0 to 32767. Tests feed it scripted or seeded values; the
// window draws from the kernel's words instead (batchdrawer.h).
class RandomSource
{
public:
    static constexpr int maxValue = 32767;

    virtual ~RandomSource() = default;
    virtual int next() = 0;
};

} // namespace quillmark
