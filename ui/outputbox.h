// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/clipboard.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <limits>
#include <memory>

class QContextMenuEvent;
class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMimeData;
class QMouseEvent;
class QTimerEvent;

namespace quillmark {

// The window's output box: an editable plain-text box that behaves as the
// platform's multi-line edit control does.
class OutputBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit OutputBox(QWidget *parent = nullptr);

    // Replaces the box's text by a password; the copy made to hand it over
    // is wiped once the box holds its own.
    void showPassword(QStringView password);

    // Input limit: the platform's edit control takes at most this many
    // characters of typed or pasted text, its default maximum length. A
    // paste or drop is cut to what fits and a key typed into a full box does
    // nothing; text the program writes (setPlainText) is not limited.
    static constexpr qsizetype maxInputLength = 32'767;

    // A screen reader's copy and cut of the characters from start to end,
    // as AT-SPI's EditableText asks for them (an end of -1 is the text's
    // end; offsets are held to the text): the same secret copy as Ctrl+C,
    // and a cut takes only what it could copy. False where nothing was
    // copied or cut.
    bool copyRange(int start, int end);
    bool cutRange(int start, int end);

    // The input method learns where the cursor is, never the text around
    // it: surrounding text, the selection and the text before and after the
    // cursor are empty, and the positions are those in that empty text. The
    // form with an argument is the one Qt's input method calls by name.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    Q_INVOKABLE QVariant inputMethodQuery(Qt::InputMethodQuery query, const QVariant &argument) const;

protected:
    // Every way Qt takes text out of the box (copy, cut, the context menu,
    // drag and drop, the primary selection) takes it from here: plain text,
    // marked secret for clipboard managers. Where memory runs out it offers
    // nothing, and the box keeps its text.
    QMimeData *createMimeDataFromSelection() const override;

    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

    // Double-click, double-click and drag, Shift+click after a double-click:
    // selection by runs of white space or other characters (TextRun).
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    // The menu's Cut goes where the keys' Cut goes.
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Cuts only what it could copy: where memory runs out the text stays.
    void cutSelection();
    QTextCursor range(int start, int end) const;

    // Selection by runs.
    bool moveByRuns(const QKeyEvent &event);
    int characterAt(QPointF point) const;
    void extendDoubleClickedRun(QPointF point);
    void select(int anchor, int position);
    void offerSelectionAsPrimary() const;

    // Whether a press waited for the box longer than a box with nothing to
    // do makes it wait (see keyPressEvent).
    bool waitedForTheBox(const QKeyEvent &event);
    void queuePress(const QKeyEvent &event);
    // Applies the queued presses as one edit; every other input to the box
    // comes after them.
    void applyQueuedPresses();
    bool editTogether(const QKeyEvent &press, int count);
    void applyKey(QKeyEvent *event);

    // The autoscroll of a press that may drag the selection away.
    void stopAutoScroll();

    // How many characters fit in place of replaced ones of the box's text,
    // and the part of text that fits there.
    qsizetype roomForInput(qsizetype replaced) const;
    QString fitInput(const QString &text, qsizetype replaced) const;
    qsizetype selectedLength() const;

    // The run a double-click selected, while a drag or a Shift+click may
    // extend the selection from it; it follows edits of the text.
    QTextCursor m_doubleClickedRun;
    // Whether the left button went down on the selection, where a move
    // drags the selection instead of selecting.
    bool m_pressMayDrag = false;
    // Every copy of the box's text goes out marked secret; what the
    // clipboard still holds of it goes with the box.
    Clipboard m_clipboard;
    // Key events carry the time the window system made them; this clock,
    // less that time, is how long an event took to reach the box, plus a
    // constant: the least of it since the key went down is the constant.
    QElapsedTimer m_clock;
    qint64 m_promptDelivery = std::numeric_limits<qint64>::max();
    // Presses of one key that waited for the box, not yet applied.
    std::unique_ptr<QKeyEvent> m_queuedPress;
    int m_queuedCount = 0;
};

} // namespace quillmark
