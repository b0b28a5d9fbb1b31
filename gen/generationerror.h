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

// A press that cannot produce a password, as a value: the window words it
// for the user (ui/messages.h); what() is only a tag for logs.
class GenerationError : public std::exception
{
public:
    explicit GenerationError(GenerationFailure kind, QString detail = {});

    GenerationFailure kind() const noexcept;
    // The length text as typed, or the system's reason for the failure.
    const QString &detail() const noexcept;
    const char *what() const noexcept override;

private:
    GenerationFailure m_kind;
    QString m_detail;
};

} // namespace quillmark
