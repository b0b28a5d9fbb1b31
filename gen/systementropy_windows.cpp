// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/systementropy.h"

#include "gen/generationerror.h"

#include <algorithm>
#include <limits>

#include <windows.h>
// after windows.h, whose types it uses
#include <bcrypt.h>

namespace quillmark {

namespace {

// NTSTATUS values, which MinGW's headers give only with the kernel's.
constexpr NTSTATUS statusSuccess = 0;
constexpr NTSTATUS statusInvalidHandle = NTSTATUS(0xC0000008);
constexpr NTSTATUS statusInvalidParameter = NTSTATUS(0xC000000D);
constexpr NTSTATUS statusAccessDenied = NTSTATUS(0xC0000022);
constexpr NTSTATUS statusNotSupported = NTSTATUS(0xC00000BB);

GenerationError randomnessError(NTSTATUS status)
{
    switch (status) {
    case statusNotSupported:
        return GenerationError(RandomnessFault::NotSupported, int(status));
    case statusInvalidHandle:
    case statusInvalidParameter:
        return GenerationError(RandomnessFault::BadRequest, int(status));
    case statusAccessDenied:
        return GenerationError(RandomnessFault::Forbidden, int(status));
    default:
        return GenerationError(RandomnessFault::SystemError, int(status));
    }
}

} // namespace

// The system's preferred generator, the one CryptGenRandom and rand_s also
// draw from; one call takes at most a ULONG's worth of bytes.
void fillFromSystemEntropy(std::span<std::byte> bytes)
{
    while (!bytes.empty()) {
        const std::size_t chunk = std::min<std::size_t>(bytes.size(), std::numeric_limits<ULONG>::max());
        const NTSTATUS status = BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(bytes.data()), ULONG(chunk),
                                                BCRYPT_USE_SYSTEM_PREFERRED_RNG);
        if (status != statusSuccess)
            throw randomnessError(status);
        bytes = bytes.subspan(chunk);
    }
}

} // namespace quillmark
