// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/a11y/boundedtext.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <algorithm>

namespace quillmark {

namespace {

// Checks offsets and lengths before passing a call on to Qt's own text interfaces. Ranges are
// clamped to the text, while a single offset outside it is refused with -1 for both ends. The
// three boundary queries share search(), which answers the cases at the text's end itself.
// Insertions and replacements are also cut to the room the line edit has left.
QString refused(int *start, int *end)
{
    *start = *end = -1;
    return {};
}

QString atEnd(int count, int *start, int *end)
{
    *start = *end = count;
    return {};
}

// Where Qt's search would not end: words and sentences at or past the
// ends. Qt answers everything else.
bool searchesItems(QAccessible::TextBoundaryType type)
{
    return type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary;
}

// The line edit whose text the widget's text interface reports, if any.
const QLineEdit *lineEditOf(QWidget *widget)
{
    if (auto *box = qobject_cast<QLineEdit *>(widget))
        return box;
    if (qobject_cast<QAbstractSpinBox *>(widget))
        return widget->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

} // namespace

BoundedText::BoundedText(QAccessibleInterface *qtOwn, const QLineEdit *box)
    : m_text(qtOwn->textInterface())
    , m_editable(qtOwn->editableTextInterface())
    , m_box(box)
{
}

// Qt's conventions: -1 is the text's end, -2 the caret.
int BoundedText::resolved(int offset) const
{
    if (offset == -1)
        return characterCount();
    return offset == -2 ? cursorPosition() : offset;
}

// With 10 characters, -1 gives 10, -7 gives 0 and 50 gives 10. The special values must be resolved
// first, or -1 would become 0.
int BoundedText::clamped(int offset) const
{
    return std::clamp(resolved(offset), 0, characterCount());
}

// The room the box's limit leaves once removed characters are gone.
QString BoundedText::fitted(const QString &text, int removed) const
{
    // With a limit of 10, 8 characters present and 3 to be removed, 5 fit. The floor of 0 covers a
    // text already over the limit, as first() must not get a negative length.
    const qsizetype room = std::max(0, m_box->maxLength() - (characterCount() - removed));
    return text.size() > room ? text.first(room) : text;
}

QString BoundedText::text(int start, int end) const
{
    start = clamped(start);
    end = clamped(end);
    return start < end ? m_text->text(start, end) : QString();
}

QString BoundedText::attributes(int offset, int *start, int *end) const
{
    // The offset is not resolved here, so -1 and -2 are refused too.
    if (!within(offset))
        return refused(start, end);
    return m_text->attributes(offset, start, end);
}

QString BoundedText::textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
{
    return search(&QAccessibleTextInterface::textAtOffset, AtTheEnd::Nothing, offset, type, start, end);
}

// Before the end is the item that holds the last character.
QString BoundedText::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
{
    return search(&QAccessibleTextInterface::textBeforeOffset, AtTheEnd::LastItem, offset, type, start, end);
}

QString BoundedText::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
{
    return search(&QAccessibleTextInterface::textAfterOffset, AtTheEnd::Nothing, offset, type, start, end);
}

QString BoundedText::search(Search qtSearch, AtTheEnd atTheEnd, int offset, QAccessible::TextBoundaryType type,
                            int *start, int *end) const
{
    offset = resolved(offset);
    const int count = characterCount();
    if (count == 0 || !within(offset))
        return refused(start, end);
    // For 7 characters and a word search at 7, the query before the offset looks up the word at 6;
    // the other two return no text with both ends at 7. Character and line searches go on to Qt
    // even here.
    if (offset == count && searchesItems(type)) {
        if (atTheEnd == AtTheEnd::LastItem)
            return m_text->textAtOffset(count - 1, type, start, end);
        return atEnd(count, start, end);
    }
    return (m_text->*qtSearch)(offset, type, start, end);
}

void BoundedText::deleteText(int start, int end)
{
    start = clamped(start);
    end = clamped(end);
    if (m_editable && start < end)
        m_editable->deleteText(start, end);
}

void BoundedText::insertText(int offset, const QString &text)
{
    // An offset outside the text drops the insertion instead of moving it to the nearest end.
    offset = resolved(offset);
    if (!m_editable || !m_box || !within(offset))
        return;
    if (const QString kept = fitted(text, 0); !kept.isEmpty())
        m_editable->insertText(offset, kept);
}

void BoundedText::replaceText(int start, int end, const QString &text)
{
    start = clamped(start);
    // A reversed range becomes an empty one at its start: 6 to 2 turns into 6 to 6, which inserts
    // at 6 and removes nothing.
    end = std::max(start, clamped(end));
    if (m_editable && m_box)
        m_editable->replaceText(start, end, fitted(text, end - start));
}

std::unique_ptr<BoundedText> boundedTextFor(QWidget *widget, QAccessibleInterface *qtOwn)
{
    const QLineEdit *box = lineEditOf(widget);
    if (!box || !qtOwn->textInterface())
        return nullptr;
    // The result keeps plain pointers into qtOwn's interfaces, so qtOwn must outlive it.
    return std::make_unique<BoundedText>(qtOwn, box);
}

} // namespace quillmark
