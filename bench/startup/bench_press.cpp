// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// A press of «Сгенерировать» in the real window, from the click to the
// painted output box, beside its two parts alone: generating the password
// and showing a ready one; each in the six modes the window's options make.
#include "presswindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace {

using namespace quillmark::bench;

// Fails the benchmark unless every round painted the box and the last one
// left length characters in it.
void checkShown(benchmark::State &state, const PressWindow &window, int paintsBefore, int length)
{
    if (const char *error = window.notShown(paintsBefore, state.iterations(), length))
        state.SkipWithError(error);
}

void press(benchmark::State &state, PressWindow &window, const Mode &mode)
{
    const int length = int(state.range(0));
    window.select(mode, length);
    const int paintsBefore = window.paints();
    for (auto _ : state)
        window.press();
    checkShown(state, window, paintsBefore, length);
}

void generate(benchmark::State &state, const Mode &mode)
{
    const QString length = QString::number(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(quillmark::bench::generate(length, mode));
}

void show(benchmark::State &state, PressWindow &window, const Mode &mode)
{
    const int length = int(state.range(0));
    const auto ready = readyPasswords(mode, length);
    const int paintsBefore = window.paints();
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.emptyOutput();
        state.ResumeTiming();
        window.show(ready[next]);
        next ^= 1;
    }
    checkShown(state, window, paintsBefore, length);
}

void registerAll(PressWindow &window)
{
    const auto each = [](benchmark::internal::Benchmark *benchmark) {
        for (const int length : lengths)
            benchmark->Arg(length);
        benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    for (const Mode &mode : modes) {
        const std::string suffix = std::string("/") + mode.name;
        each(benchmark::RegisterBenchmark(("press" + suffix).c_str(),
                                          [&window, &mode](benchmark::State &state) { press(state, window, mode); }));
        each(benchmark::RegisterBenchmark(("parseLength+makePassword" + suffix).c_str(),
                                          [&mode](benchmark::State &state) { generate(state, mode); }));
        each(benchmark::RegisterBenchmark(("setPlainText+paint" + suffix).c_str(),
                                          [&window, &mode](benchmark::State &state) { show(state, window, mode); }));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // No display is needed: the window is painted into memory, as on screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    PressWindow window;
    registerAll(window);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
