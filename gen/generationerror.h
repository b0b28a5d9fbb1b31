// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <exception>

namespace quillmark {

// Why a press produced no password.
enum class GenerationFailure {
    LengthMissing,       // the length box holds nothing but blanks
    LengthNotANumber,    // its text is no number in the locale's format
    LengthOutside32Bits, // the number's integer part does not fit in 32 bits
    LengthAboveLimit,    // it fits, but exceeds maxPasswordLength
    NoSystemRandomness,  // the operating system delivered no random bytes
};

// Why the operating system delivered no random bytes.
enum class RandomnessFault {
    NotSupported, // it has no such call (ENOSYS)
    Interrupted,  // signals interrupted every try up to the bound (EINTR)
    NotReady,     // its generator cannot serve yet (EAGAIN)
    BadRequest,   // it refused the call's arguments (EFAULT, EINVAL)
    Forbidden,    // a sandbox or policy forbids the call (EPERM, EACCES)
    NoBytes,      // it reported success with no bytes
    SystemError,  // any other error, known by its code alone
};

// A press that cannot produce a password, as a value: the window words it
// for the user (ui/messages.h); what() is only a tag for logs.
class GenerationError : public std::exception
{
public:
    // A rejected length, with the text as typed.
    explicit GenerationError(GenerationFailure kind, QString detail = {});
    // No random bytes (NoSystemRandomness), with the system's error code.
    explicit GenerationError(RandomnessFault fault, int systemCode = 0);

    GenerationFailure kind() const noexcept;
    // The length text as typed.
    const QString &detail() const noexcept;
    RandomnessFault randomnessFault() const noexcept;
    // The errno (or the platform's status) behind a randomness fault, 0 if none.
    int systemCode() const noexcept;
    const char *what() const noexcept override;

private:
    GenerationFailure m_kind;
    QString m_detail;
    RandomnessFault m_fault = RandomnessFault::SystemError;
    int m_systemCode = 0;
};

} // namespace quillmark
