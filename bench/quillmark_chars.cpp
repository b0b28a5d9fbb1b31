// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// Writes N symbols-mode characters and a newline to standard output, so the
// generator can be timed as a whole program next to pwgen.

#include "gen/generationerror.h"
#include "gen/passwordgenerator.h"
#include "gen/systemrandomsource.h"

#include <QByteArray>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>

int main(int argc, char **argv)
{
    qint32 length = -1;
    if (argc == 2) {
        const char *end = argv[1] + std::strlen(argv[1]);
        const auto [stop, error] = std::from_chars(argv[1], end, length);
        if (error != std::errc() || stop != end)
            length = -1;
    }
    if (length < 0) {
        std::fprintf(stderr, "usage: %s N   (N characters, 0 to %d)\n", argv[0], std::numeric_limits<qint32>::max());
        return 2;
    }

    try {
        quillmark::SystemRandomSource source;
        QByteArray text =
            quillmark::makePasswordByBatch(source, length, {.useLetters = true, .useSymbols = true}).view().toLatin1();
        text.append('\n');
        if (std::fwrite(text.constData(), 1, size_t(text.size()), stdout) != size_t(text.size())
            || std::fflush(stdout) != 0) {
            std::perror("write");
            return 1;
        }
    } catch (const quillmark::GenerationError &error) {
        std::fprintf(stderr, "%s: %s (system code %d)\n", argv[0], error.what(), error.systemCode());
        return 1;
    }
    return 0;
}
