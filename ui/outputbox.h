// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/clipboard.h"
#include "ui/textview/textlines.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QClipboard>
#include <QTextCursor>

class QInputMethodEvent;
class QMenu;
class QMimeData;
class QTextDocument;

namespace quillmark {

// The window's output box: an editable plain-text box that behaves as the
// platform's multi-line edit control does. Its text is a QTextDocument,
// edited through QTextCursor as in Qt's text boxes; what it shows is its
// own: a password of a million characters is broken into lines from its
// characters' widths, and only the lines on screen are laid out, for the
// press, every edit and every scroll (TextLines).
class OutputBox : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit OutputBox(QWidget *parent = nullptr);
    ~OutputBox() override;

    // Replaces the box's text by a password; the copy made to hand it over
    // is wiped once the box holds its own.
    void showPassword(QStringView password);

    // Input limit: the platform's edit control takes at most this many
    // characters of typed or pasted text, its default maximum length. A
    // paste or drop is cut to what fits and a key typed into a full box does
    // nothing; text the program writes (setPlainText) is not limited.
    static constexpr qsizetype maxInputLength = 32'767;
    // The part of text that fits in place of replaced characters of the
    // box's text.
    QString fitInput(const QString &text, qsizetype replaced) const;

    QTextDocument *document() const { return m_document; }
    QString toPlainText() const;
    void setPlainText(const QString &text);
    void insertPlainText(const QString &text);
    QTextCursor textCursor() const { return m_cursor; }
    void setTextCursor(const QTextCursor &cursor);

    // Where the cursor stands, and the cursor at a point, in the viewport.
    QRect cursorRect(const QTextCursor &cursor) const;
    QRect cursorRect() const { return cursorRect(m_cursor); }
    QTextCursor cursorForPosition(const QPoint &point) const;
    // The box of the character at position, in the viewport; empty for the
    // text's end.
    QRect characterRect(int position) const;
    // The line that shows position: where it starts and ends.
    struct LineBounds
    {
        int start = 0;
        int end = 0;
    };
    LineBounds lineBounds(int position) const;
    // Scrolls the box so that the line of position is in view.
    void ensureVisible(int position);
    void ensureCursorVisible() { ensureVisible(m_cursor.position()); }

    // Undo, Redo, Cut, Copy, Paste, Delete and Select All, named as in Qt's
    // text boxes (edit-undo, …, select-all), in Qt's own translation.
    QMenu *createStandardContextMenu();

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

public slots:
    void clear();
    void copy();
    void cut();
    void paste();
    void selectAll();
    void undo();
    void redo();

signals:
    void textChanged();
    void cursorPositionChanged();
    void selectionChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // Every way text leaves the box (copy, cut, the context menu, drag and
    // drop, the primary selection) takes it from here: plain text, marked
    // secret for clipboard managers. Where memory runs out it offers
    // nothing, and the box keeps its text.
    QMimeData *createMimeDataFromSelection() const;
    bool canInsertFromMimeData(const QMimeData *source) const;
    // Every paste and drop comes here. The box takes plain text only.
    void insertFromMimeData(const QMimeData *source);

    // The document's changes, and what the box shows of them.
    void documentChanged(int from, int removed, int added);
    void relayOut();
    void updateScrollRange();

    // Geometry: content heights against the viewport's.
    qreal contentTop(int topLine) const;
    qreal topOffset() const;
    int positionAt(QPointF point, QTextLine::CursorPosition at = QTextLine::CursorBetweenCharacters) const;
    int lastFullyVisibleLine() const;
    int highestTopLine() const;
    void setTopLine(int line);

    // Cursor moves and edits, as Qt's text boxes make them.
    void moveCursor(int position, QTextCursor::MoveMode mode, bool keepsX = false);
    bool navigate(const QKeyEvent &event);
    int positionAcrossLines(int position, int lines) const;
    void pageUpDown(int direction, QTextCursor::MoveMode mode);
    bool edit(const QKeyEvent &event);
    bool moveByRuns(const QKeyEvent &event);
    int stepFrom(int position, bool forward) const;
    void deleteCharacter(bool forward);
    void typeText(const QString &text);
    // After every move of the cursor or its anchor, and every edit: the
    // signals Qt's text boxes send, the cursor shown where it went.
    void cursorChanged();
    void signalCursorMoves();
    QTextCursor range(int start, int end) const;

    void showPreedit(const QInputMethodEvent &event);

    // Selection by runs.
    void extendDoubleClickedRun(int position);
    void select(int anchor, int position);
    void offerSelectionAsPrimary() const;

    // Drag and drop.
    void startDrag();
    void autoScroll();

    // Painting.
    void drawLine(QPainter &painter, const TextLines::Shown &shown, const TextLines::Line &line, QPointF origin,
                  const QRectF &clip) const;
    bool showsCursor() const;
    void restartBlink();

    // How many characters fit in place of replaced ones of the box's text.
    qsizetype roomForInput(qsizetype replaced) const;
    qsizetype selectedLength() const;

    QTextDocument *m_document;
    QTextCursor m_cursor;
    // Where the last BackSpace or Delete left the cursor, in which revision
    // of the document: the next one there is undone with it.
    struct Deletion
    {
        int position = -1;
        int revision = -1;
    };
    Deletion m_lastDeletion;
    // Where the cursor and its anchor stood when last shown: a copy of the
    // cursor would follow the edits.
    struct Place
    {
        int position = 0;
        int anchor = 0;
    };
    Place place() const { return {m_cursor.position(), m_cursor.anchor()}; }
    Place m_place;
    TextLines m_lines;
    int m_topLine = 0;
    // What the last scroll left of a pixel.
    qreal m_scrollRest = 0;
    // Where Up and Down keep the cursor across lines, or below 0 for where
    // it stands.
    qreal m_verticalX = -1;
    bool m_cursorOn = true;
    QBasicTimer m_blink;

    // The mouse: a press on the selection may drag it; a press elsewhere
    // selects while the button is down, scrolling past the box's edges.
    bool m_pressMayDrag = false;
    bool m_selecting = false;
    QPoint m_pressPoint;
    QPoint m_pointer;
    QBasicTimer m_autoScroll;
    QBasicTimer m_tripleClick;
    QPoint m_doubleClickPoint;
    // The run a double-click selected, while a drag or a Shift+click may
    // extend the selection from it; it follows edits of the text.
    QTextCursor m_doubleClickedRun;
    // Whether an input method is composing text at the cursor.
    bool m_composing = false;
    // Where a drop would go, while something is dragged over the box.
    int m_dropPosition = -1;

    // Every copy of the box's text goes out marked secret; what the
    // clipboard still holds of it goes with the box.
    Clipboard m_clipboard;
};

} // namespace quillmark
