// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// Preloaded into the program by the start-up test: malloc() of exactly
// FAILING_MALLOC_SIZE bytes fails as it does when the process has no memory
// left, after the first FAILING_MALLOC_AFTER such calls have succeeded.
// Every other call goes on to the C library's own allocator.

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" void *__libc_malloc(std::size_t size);

namespace {

std::size_t failingSize = 0;
std::atomic<unsigned long> spared = 0;

// Before main, while the process has one thread.
__attribute__((constructor)) void readSettings()
{
    if (const char *size = std::getenv("FAILING_MALLOC_SIZE"))
        failingSize = std::strtoull(size, nullptr, 10);
    if (const char *after = std::getenv("FAILING_MALLOC_AFTER"))
        spared = std::strtoul(after, nullptr, 10);
}

bool fails(std::size_t size)
{
    if (failingSize == 0 || size != failingSize)
        return false;
    unsigned long left = spared.load();
    while (left > 0) {
        if (spared.compare_exchange_weak(left, left - 1))
            return false;
    }
    return true;
}

} // namespace

extern "C" void *malloc(std::size_t size)
{
    if (fails(size)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}
