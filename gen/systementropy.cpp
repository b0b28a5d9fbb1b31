// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/systementropy.h"

#include "gen/generationerror.h"

#include <algorithm>
#include <cerrno>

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

#if !defined(_WIN32)
namespace {

GenerationError randomnessError(int error)
{
    switch (error) {
    case ENOSYS:
        return GenerationError(RandomnessFault::NotSupported, error);
    case EINTR:
        return GenerationError(RandomnessFault::Interrupted, error);
    case EAGAIN:
        return GenerationError(RandomnessFault::NotReady, error);
    case EFAULT:
    case EINVAL:
        return GenerationError(RandomnessFault::BadRequest, error);
    case EPERM:
    case EACCES:
        return GenerationError(RandomnessFault::Forbidden, error);
    default:
        return GenerationError(RandomnessFault::SystemError, error);
    }
}

} // namespace
#endif

#if defined(__linux__)
// A signal can interrupt a request while the kernel's generator is still
// being seeded; the interruption that reaches this count in one fill fails
// the press instead of spinning until the signals stop.
constexpr int interruptionLimit = 100;

void fillFromSystemEntropy(std::span<std::byte> bytes)
{
    int interruptions = 0;
    while (!bytes.empty()) {
        const ssize_t got = getrandom(bytes.data(), bytes.size(), 0);
        if (got == 0)
            throw GenerationError(RandomnessFault::NoBytes);
        if (got < 0) {
            const int error = errno;
            if (error == EINTR && ++interruptions < interruptionLimit)
                continue;
            throw randomnessError(error);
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
        throw GenerationError(RandomnessFault::SystemError, static_cast<int>(status));
}
#else
void fillFromSystemEntropy(std::span<std::byte> bytes)
{
    constexpr std::size_t getentropyLimit = 256;
    while (!bytes.empty()) {
        const std::size_t chunk = std::min(bytes.size(), getentropyLimit);
        if (getentropy(bytes.data(), chunk) != 0)
            throw randomnessError(errno);
        bytes = bytes.subspan(chunk);
    }
}
#endif

} // namespace quillmark
