// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// The window's way of making a password, in the six modes, beside the
// kernel's share of it; and how many of the kernel's bytes each mode takes
// per character.

#include "bench/modes.h"
#include "gen/passwordgenerator.h"
#include "gen/systementropy.h"
#include "gen/systemrandomsource.h"

#include <benchmark/benchmark.h>

#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

using quillmark::PasswordOptions;
using quillmark::bench::modes;

namespace {

constexpr qint32 longLength = 1'000'000;

std::size_t kernelBytes = 0;

// A new source for every password, as the window makes one per press, so
// the first block's system call is part of the cost.
void makePassword(benchmark::State &state, PasswordOptions options)
{
    const auto length = static_cast<qint32>(state.range(0));
    for (auto _ : state) {
        quillmark::SystemRandomSource source;
        quillmark::PasswordBuffer password = quillmark::makePasswordByBatch(source, length, options);
        benchmark::DoNotOptimize(password.view().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * length);
}

// The kernel's share alone: bytes as many as a long symbols-mode password
// takes, fetched in calls of callSize bytes into one buffer of that size.
void systemEntropy(benchmark::State &state, std::size_t total, std::size_t callSize)
{
    std::vector<std::byte> buffer(std::min(callSize, total));
    for (auto _ : state) {
        for (std::size_t fetched = 0; fetched < total; fetched += buffer.size()) {
            quillmark::fillFromSystemEntropy(std::span(buffer).first(std::min(buffer.size(), total - fetched)));
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(total));
}

// The kernel's bytes one long password of the mode takes, the last block's
// unused rest included (at most 4 KiB in some megabytes).
std::size_t bytesForLongPassword(const PasswordOptions &options)
{
    const std::size_t before = kernelBytes;
    quillmark::SystemRandomSource source;
    benchmark::DoNotOptimize(quillmark::makePasswordByBatch(source, longLength, options).view().data());
    return kernelBytes - before;
}

} // namespace

// Counts what the kernel delivers, for the bytes per character.
extern "C" ssize_t getrandom(void *buffer, size_t length, unsigned int flags)
{
    const auto got = ssize_t(syscall(SYS_getrandom, buffer, length, flags));
    if (got > 0)
        kernelBytes += std::size_t(got);
    return got;
}

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    std::size_t symbolsBytes = 0;
    for (const auto &mode : modes) {
        const std::size_t bytes = bytesForLongPassword(mode.options);
        std::printf("kernel bytes per character, %s: %.3f\n", mode.name, double(bytes) / longLength);
        if (std::string(mode.name) == "symbols")
            symbolsBytes = bytes;
        benchmark::RegisterBenchmark((std::string("makePassword/") + mode.name).c_str(), makePassword, mode.options)
            ->Arg(16)
            ->Arg(longLength)
            ->Unit(benchmark::kMicrosecond);
    }
    std::fflush(stdout);
    benchmark::RegisterBenchmark("fillFromSystemEntropy/symbols1000000", systemEntropy, symbolsBytes, symbolsBytes)
        ->Unit(benchmark::kMicrosecond);
    // The same bytes in the calls the source makes, one block each.
    benchmark::RegisterBenchmark("fillFromSystemEntropy/symbols1000000/blocks", systemEntropy, symbolsBytes,
                                 quillmark::SystemRandomSource::blockBytes)
        ->Unit(benchmark::kMicrosecond);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
