// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

namespace quillmark {

// Everything that draws chance needs one operation: the next value, uniform
// on 0 to 32767. Tests substitute scripted sources for the system one.
class RandomSource
{
public:
    static constexpr int maxValue = 32767;

    virtual ~RandomSource() = default;
    virtual int next() = 0;
};

} // namespace quillmark
