// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// The press benchmark's measures timed on Qt's monotonic clock, one round
// at a time, for a build without Google Benchmark (Windows, where Debian
// has none for MinGW): the press, the generation alone and the showing
// alone, in the six modes, at one length.
//
//   press_timer [ROUNDS [LENGTH]]        10 rounds, 1000000 characters
//
// The window opens on the platform the program itself asks Qt for: on
// Windows the native one with GDI text, on Linux the one QT_QPA_PLATFORM or
// the session names (offscreen, as bench_press, or xcb on an X server).
// Prints the minimum, median and maximum of the rounds, after one press
// left untimed; fails if a round did not paint the whole password.
#include "presswindow.h"

#include "app/platformnames.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace quillmark::bench;

int argumentOr(std::span<char *> arguments, std::size_t index, int fallback, int least)
{
    if (arguments.size() <= index)
        return fallback;
    char *end = nullptr;
    const long value = std::strtol(arguments[index], &end, 10);
    if (*end != '\0' || value < least || value > 100'000'000) {
        std::fprintf(stderr, "usage: press_timer [ROUNDS [LENGTH]]\n");
        std::exit(2);
    }
    return int(value);
}

// Milliseconds of each round of step, each after an untimed prepare.
template <typename Step, typename Prepare>
std::vector<double> timeRounds(int rounds, Step step, Prepare prepare)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        prepare();
        timer.start();
        step(round);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return times;
}

// An empty lambda is laid out differently by clang-format 14 and 19.
void noPreparation() { }

template <typename Step>
std::vector<double> timeRounds(int rounds, Step step)
{
    return timeRounds(rounds, step, noPreparation);
}

void report(const std::string &name, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    const double median = times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    std::printf("%-50s %6zu %10.2f %10.2f %10.2f\n", name.c_str(), times.size(), times.front(), median, times.back());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    const std::span<char *> ours(argv, std::size_t(argc));
    const int rounds = argumentOr(ours, 1, 10, 1);
    const int length = argumentOr(ours, 2, 1'000'000, 1);

    const std::span<char *> qtArguments = quillmark::qtArguments();
    int qtArgumentCount = int(qtArguments.size());
    QApplication application(qtArgumentCount, qtArguments.data());
    PressWindow window;
    const QScreen *screen = QGuiApplication::primaryScreen();
    std::printf("Qt %s, platform %s, %.0f dpi, device pixel ratio %.2f\n", qVersion(),
                qPrintable(QGuiApplication::platformName()), screen->logicalDotsPerInch(), screen->devicePixelRatio());
    std::printf("%-50s %6s %10s %10s %10s\n", "measure (ms)", "rounds", "min", "median", "max");

    int status = EXIT_SUCCESS;
    const auto check = [&](const std::string &name, int paintsBefore) {
        if (const char *error = window.notShown(paintsBefore, rounds, length)) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error);
            status = EXIT_FAILURE;
        }
    };
    const QString typedLength = QString::number(length);
    for (const Mode &mode : modes) {
        const std::string suffix = std::string("/") + mode.name + "/" + std::to_string(length);
        window.select(mode, length);
        window.press();

        int paintsBefore = window.paints();
        report("press" + suffix, timeRounds(rounds, [&](int) { window.press(); }));
        check("press" + suffix, paintsBefore);

        std::size_t made = 0;
        report("parseLength+makePassword" + suffix,
               timeRounds(rounds, [&](int) { made += generate(typedLength, mode).view().size() == length; }));
        if (made != std::size_t(rounds)) {
            std::fprintf(stderr, "parseLength+makePassword%s: a password of another length\n", suffix.c_str());
            status = EXIT_FAILURE;
        }

        const auto ready = readyPasswords(mode, length);
        paintsBefore = window.paints();
        const auto showNext = [&](int round) { window.show(ready[std::size_t(round % 2)]); };
        const auto empty = [&] { window.emptyOutput(); };
        report("setPlainText+paint" + suffix, timeRounds(rounds, showNext, empty));
        check("setPlainText+paint" + suffix, paintsBefore);
    }
    return status;
}
