#include "gen/generationerror.h"

#include <utility>

namespace quillmark {

GenerationError::GenerationError(GenerationFailure kind, QString detail)
    : m_kind(kind)
    , m_detail(std::move(detail))
{
}

GenerationFailure GenerationError::kind() const noexcept
{
    return m_kind;
}

const QString &GenerationError::detail() const noexcept
{
    return m_detail;
}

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
    return "password generation failed";
}

} // namespace quillmark
