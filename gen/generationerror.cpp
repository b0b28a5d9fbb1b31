// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/generationerror.h"

#include <utility>

namespace quillmark {

// Carries the reason a password could not be generated: a kind, with either a detail text or a
// randomness fault and its system code, depending on the constructor used; what() words the kind
// alone.
GenerationError::GenerationError(GenerationFailure kind, QString detail)
    : m_kind(kind)
    , m_detail(std::move(detail))
{
}

// Fixes the kind itself, so a randomness fault cannot be paired with a length failure.
GenerationError::GenerationError(RandomnessFault fault, int systemCode)
    : m_kind(GenerationFailure::NoSystemRandomness)
    , m_fault(fault)
    , m_systemCode(systemCode)
{
}

GenerationFailure GenerationError::kind() const noexcept
{
    return m_kind;
}

// The reference points into this object, so copy the text if it must outlive the exception.
const QString &GenerationError::detail() const noexcept
{
    return m_detail;
}

RandomnessFault GenerationError::randomnessFault() const noexcept
{
    return m_fault;
}

int GenerationError::systemCode() const noexcept
{
    return m_systemCode;
}

// Returns only string literals, so nothing is allocated and the pointer stays valid after the
// exception is gone.
const char *GenerationError::what() const noexcept
{
    switch (m_kind) {
    case GenerationFailure::LengthMissing:
        return "password length missing";
    case GenerationFailure::LengthNotANumber:
        return "password length is not a number";
    case GenerationFailure::LengthOutside32Bits:
        return "password length outside 32 bits";
    case GenerationFailure::LengthAboveLimit:
        return "password length above the limit";
    case GenerationFailure::NoSystemRandomness:
        return "no randomness from the operating system";
    }
    // Reached for a kind with no case above; without a default label, compilers can warn when an
    // enumerator is left out.
    return "password generation failed";
}

} // namespace quillmark
