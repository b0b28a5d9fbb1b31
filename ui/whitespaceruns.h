// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QChar>

class QTextDocument;

namespace quillmark {

// The output box's words: runs of characters between white space, where its
// wrap (WhiteSpaceWrapLayout) breaks lines. A password of letters, digits and
// "/ * + - _" is one run, where Qt's word boundaries would cut it into
// fragments at each symbol. Double-click, double-click and drag, Ctrl+Left,
// Ctrl+Right and the word deletions of the box all go by these runs.
// Positions are the document's.

// White space a line may break after; a no-break space joins a run.
bool separatesRuns(QChar character);

struct TextRun
{
    int start = 0;
    int end = 0;
};

// The run of white space, or of other characters, that holds the character
// at position, within its paragraph. Past a paragraph's last character it is
// the last run of the paragraph; an empty paragraph has an empty run.
TextRun runAt(const QTextDocument &document, int position);

// Where the cursor goes by one run forward: past the run of other characters
// at position and the white space after it, line breaks included; the end of
// the text after the last run.
int nextRunStart(const QTextDocument &document, int position);

// Where the cursor goes by one run back: past the white space before position
// to the start of the run before it; the start of the text at the first run.
int previousRunStart(const QTextDocument &document, int position);

// A selection begun on the run anchor and extended by runs to position, as
// double-click and drag makes it: the anchor run and every run up to the one
// at position, with the anchor at the far side of the anchor run.
struct RunSelection
{
    int anchor = 0;
    int position = 0;
};
RunSelection extendByRuns(const QTextDocument &document, TextRun anchor, int position);

} // namespace quillmark
