// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QClipboard>
#include <QObject>

class QMimeData;
class QTextCursor;
class QTextDocument;

namespace quillmark {

// The clipboard's duties for a document that holds passwords: every copy
// out of it, by whatever path, is plain text marked secret and wiped when
// let go; and what the clipboard and the primary selection still hold of it
// is taken back when this goes. Which formats and managers, and why:
// docs/clipboard.md.
class Clipboard : public QObject
{
    Q_OBJECT

public:
    // guarded outlives this.
    explicit Clipboard(const QTextDocument &guarded, QObject *parent = nullptr);
    ~Clipboard() override;

    // The secret copy of a selection of the guarded document (the caller
    // takes it): plain text, as the document's plain text has it, with the
    // mark; where memory runs out an empty offer that holds nothing.
    static QMimeData *copyOf(const QTextCursor &selection);
    // Puts the secret copy of selection on the clipboard or the primary
    // selection; false where the copy holds none of it (memory ran out, or
    // the platform has no such selection).
    static bool copy(const QTextCursor &selection, QClipboard::Mode mode = QClipboard::Clipboard);

    // text has just been read out of the guarded document by another way
    // than copyOf(), as the accessibility bridge reads what it copies or
    // cuts: a plain copy of that very string, put on the clipboard before
    // the event loop runs again, is the document's, whatever else shows it.
    void noteTextRead(const QString &text);

private:
    // A copy of the guarded text that some other path made, plain, is
    // offered again marked secret (and so also taken back at the end).
    void markCopiesOfTheText(QClipboard::Mode mode);
    bool holdsText(const QString &text) const;
    bool shownElsewhere(const QString &text) const;
    void noteRemoval(int removed);
    // Empties the clipboard and the primary selection where they still hold
    // a secret copy (on Wayland: replaces it by empty text), so that nothing
    // is handed to a clipboard manager or kept by the compositor when the
    // program ends; text from anywhere else is left alone.
    static void withdraw();

    const QTextDocument &m_guarded;
    // How many characters the last edit removed, until the event loop next
    // runs: a cut that takes the text out before it copies it (as the
    // accessibility bridge's does) copies as many as the document just lost.
    int m_justRemoved = 0;
    // Where the text noteTextRead() was told of is, until the event loop
    // next runs: compared, never read.
    const QChar *m_justRead = nullptr;
};

} // namespace quillmark
