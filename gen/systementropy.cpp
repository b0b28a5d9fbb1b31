#include "gen/systementropy.h"

#include "gen/generationerror.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__linux__)
#include <sys/random.h>
#elif defined(_WIN32)
#include <windows.h>
// after windows.h, whose types it uses
#include <bcrypt.h>
#else
#include <unistd.h>
#endif

namespace quillmark {

#if defined(__linux__)
void fillFromSystemEntropy(std::span<std::byte> bytes)
{
    while (!bytes.empty()) {
        const ssize_t got = getrandom(bytes.data(), bytes.size(), 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw GenerationError(GenerationFailure::NoSystemRandomness, QString::fromLocal8Bit(std::strerror(errno)));
        }
        bytes = bytes.subspan(static_cast<std::size_t>(got));
    }
}
#elif defined(_WIN32)
void fillFromSystemEntropy(std::span<std::byte> bytes)
{
    const NTSTATUS status = BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(bytes.data()),
                                            static_cast<ULONG>(bytes.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (status != 0)
        throw GenerationError(GenerationFailure::NoSystemRandomness,
                              QStringLiteral("BCryptGenRandom: 0x%1").arg(ulong(status), 8, 16, QLatin1Char('0')));
}
#else
void fillFromSystemEntropy(std::span<std::byte> bytes)
{
    constexpr std::size_t getentropyLimit = 256;
    while (!bytes.empty()) {
        const std::size_t chunk = std::min(bytes.size(), getentropyLimit);
        if (getentropy(bytes.data(), chunk) != 0)
            throw GenerationError(GenerationFailure::NoSystemRandomness, QString::fromLocal8Bit(std::strerror(errno)));
        bytes = bytes.subspan(chunk);
    }
}
#endif

} // namespace quillmark
