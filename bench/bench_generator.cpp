// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/passwordgenerator.h"
#include "gen/randomsource.h"
#include "gen/systementropy.h"
#include "gen/systemrandomsource.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

using quillmark::PasswordOptions;

namespace {

constexpr PasswordOptions symbolsMode{.useLetters = true, .useSymbols = true};
constexpr PasswordOptions digitsWithoutFive{.excludeDigit = true, .excludedDigit = 5};
constexpr qint32 longLength = 1'000'000;

// Passes values through unchanged and counts them, to learn how many the
// core takes for a password.
class CountingSource final : public quillmark::RandomSource
{
public:
    explicit CountingSource(quillmark::RandomSource &inner)
        : m_inner(inner)
    {
    }

    int next() override
    {
        ++m_count;
        return m_inner.next();
    }

    std::size_t count() const { return m_count; }

private:
    quillmark::RandomSource &m_inner;
    std::size_t m_count = 0;
};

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

// The kernel's share alone: the bytes a long symbols-mode password consumes,
// fetched in calls of callSize bytes into one buffer of that size.
void systemEntropy(benchmark::State &state, std::size_t values, std::size_t callSize)
{
    const std::size_t total = values * 2;
    std::vector<std::byte> buffer(std::min(callSize, total));
    for (auto _ : state) {
        for (std::size_t fetched = 0; fetched < total; fetched += buffer.size()) {
            quillmark::fillFromSystemEntropy(std::span(buffer).first(std::min(buffer.size(), total - fetched)));
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(total));
    // A label, not a counter: the CSV output wants every counter in every row.
    state.SetLabel(std::to_string(values) + " values");
}

// makePassword() draws through the decorator value by value, and consumes
// exactly the values makePasswordByBatch() does.
std::size_t valuesForLongSymbolsPassword()
{
    quillmark::SystemRandomSource system;
    CountingSource counting(system);
    benchmark::DoNotOptimize(quillmark::makePassword(counting, longLength, symbolsMode).view().data());
    return counting.count();
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    benchmark::RegisterBenchmark("makePassword/symbols", makePassword, symbolsMode)
        ->Arg(16)
        ->Arg(longLength)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("makePassword/digitsWithout5", makePassword, digitsWithoutFive)
        ->Arg(16)
        ->Arg(longLength)
        ->Unit(benchmark::kMicrosecond);
    const std::size_t values = valuesForLongSymbolsPassword();
    benchmark::RegisterBenchmark("fillFromSystemEntropy/symbols1000000", systemEntropy, values, 2 * values)
        ->Unit(benchmark::kMicrosecond);
    // The same bytes in the calls the source makes, one block each.
    benchmark::RegisterBenchmark("fillFromSystemEntropy/symbols1000000/blocks", systemEntropy, values,
                                 2 * quillmark::SystemRandomSource::blockValues)
        ->Unit(benchmark::kMicrosecond);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
