// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/systementropy.h"

#include "gen/generationerror.h"

#include <cerrno>

#include <sys/random.h>

namespace quillmark {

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

} // namespace quillmark
