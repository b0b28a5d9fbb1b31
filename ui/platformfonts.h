// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>

class QString;
class QWidget;

namespace quillmark {

// The window's fonts as the platform finds them. On Linux the window keeps
// the desktop's font, followed as it changes, and fontconfig stands a sans
// face in for one the system lacks. On Windows the window takes the classic
// controls' own font, Microsoft Sans Serif 8.25 pt, whose cell is the
// design's 6 by 13 pixels at 96 DPI, and the font mapper stands its own
// face in for a missing one (under Wine Tahoma, of the same cell): asked
// for a sans-serif style as well, it would take the style's face instead.

// Puts window in the font it is laid out in, in which the design cell is
// measured.
void setWindowFont(QWidget &window);

// A bold face of family at pointSize, or the platform's stand-in for it.
QFont boldFont(const QString &family, qreal pointSize);

} // namespace quillmark
