// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleWidget>
#include <QPointer>

class QTextCursor;

namespace quillmark {

class OutputBox;

// The output box as a screen reader knows a multi-line edit: its role,
// states, texts and text interfaces answer as Qt's interface of a plain
// text box does, offsets outside the text included, with these
// corrections: a character's box lies where the box draws it, a point finds
// the character under it, a range can be scrolled into view, and an edit
// keeps to the text and to the box's input limit (as BoundedText holds a
// line edit's). Every answer reads
// only the text it needs, the character, word or line asked for; sentences
// alone are found in the whole paragraph, as Qt finds them. Each copy it
// makes of the text is wiped.
class OutputBoxAccessible final : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleEditableTextInterface
{
public:
    explicit OutputBoxAccessible(OutputBox *box);
    ~OutputBoxAccessible() override = default;

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    void selection(int index, int *start, int *end) const override;
    int selectionCount() const override;
    void addSelection(int start, int end) override;
    void removeSelection(int index) override;
    void setSelection(int index, int start, int end) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int start, int end) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int start, int end) override;
    QString attributes(int offset, int *start, int *end) const override;

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override;

    void deleteText(int start, int end) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int start, int end, const QString &text) override;

private:
    struct Item
    {
        int start = 0;
        int end = 0;
    };
    // Qt's items around a position inside the text.
    Item itemAt(int position, QAccessible::TextBoundaryType type) const;
    Item wordAt(int position) const;
    Item sentenceAt(int position) const;
    Item lineAt(int position) const;
    int nextCharacter(int position) const;

    bool inside(int offset) const;
    // Where Qt's text cursor goes when it is set to offset: there, if that
    // is inside the text; otherwise it stays where it stood.
    int placed(int offset, int stood) const;
    QTextCursor cursorFor(int start, int end) const;
    QString reported(int start, int end, int *startOut, int *endOut) const;
    // Qt's conventions for edits: -1 is the text's end, -2 the caret.
    int resolved(int offset) const;
    int clamped(int offset) const;

    OutputBox &box() const;
};

// Sends screen readers the events Qt's text boxes send: the text inserted,
// removed or replaced, the caret moved, the selection changed.
void reportToReaders(OutputBox &box);

} // namespace quillmark
