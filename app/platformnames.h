// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QLatin1StringView>
#include <QStringList>

#include <span>

namespace quillmark {

// The platform plugins the window may open on, and the generic input
// plugins Qt may load, named as Qt keys them (lower case), for this
// platform. Every other name is refused, also one not known today.
std::span<const QLatin1StringView> allowedPlatformNames();
std::span<const QLatin1StringView> allowedInputPluginNames();

// The sentences that refuse such names, saying what this platform allows.
QString platformsRefusedSentence(const QStringList &refused);
QString inputPluginsRefusedSentence(const QStringList &refused);

// All that Qt is told on its command line, for the whole run: the program's
// name, and on Windows the platform's native text rendering, GDI's, in
// which the classic controls' font has the design's cell (Qt's default
// there, DirectWrite, measures it a fifth smaller under Wine). GDI's
// database alone is not enough: above 96 DPI it still hands fonts to
// DirectWrite, and the window came out a quarter too short. The last is a
// null pointer, as in main's own argv.
std::span<char *> qtArguments();

} // namespace quillmark
