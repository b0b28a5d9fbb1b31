// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessible>
#include <QPointer>

#include <memory>

class QLineEdit;
class QWidget;

namespace quillmark {

// The text of a line edit, or of a spin box's, as Qt's interfaces give it,
// with every offset and range held to the text. Qt's boundary search
// (QAccessibleTextInterface's default, which QAccessibleLineEdit and the
// spin box use) never ends for a word or sentence at the text's end or
// before its start, in Qt 6.4 and still for QLineEdit in 6.8; and an
// insertion far beyond the end fills the gap with spaces, gigabytes of them,
// before the box cuts the text to its limit.
class BoundedText final : public QAccessibleTextInterface, public QAccessibleEditableTextInterface
{
public:
    BoundedText(QAccessibleInterface *qtOwn, const QLineEdit *box);

    bool editable() const { return m_editable != nullptr; }

    void selection(int index, int *start, int *end) const override { m_text->selection(index, start, end); }
    int selectionCount() const override { return m_text->selectionCount(); }
    void addSelection(int start, int end) override { m_text->addSelection(clamped(start), clamped(end)); }
    void removeSelection(int index) override { m_text->removeSelection(index); }
    void setSelection(int index, int start, int end) override
    {
        m_text->setSelection(index, clamped(start), clamped(end));
    }
    int cursorPosition() const override { return m_text->cursorPosition(); }
    void setCursorPosition(int position) override { m_text->setCursorPosition(clamped(position)); }
    QString text(int start, int end) const override;
    int characterCount() const override { return m_text->characterCount(); }
    QRect characterRect(int offset) const override { return within(offset) ? m_text->characterRect(offset) : QRect(); }
    int offsetAtPoint(const QPoint &point) const override { return m_text->offsetAtPoint(point); }
    void scrollToSubstring(int start, int end) override { m_text->scrollToSubstring(clamped(start), clamped(end)); }
    QString attributes(int offset, int *start, int *end) const override;

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override;

    void deleteText(int start, int end) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int start, int end, const QString &text) override;

private:
    using Search = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int *, int *) const;
    // What a search for a word or sentence at the text's end answers, where
    // Qt's would not end.
    enum class AtTheEnd { Nothing, LastItem };
    // Qt's search, with the offset held to the text.
    QString search(Search qtSearch, AtTheEnd atTheEnd, int offset, QAccessible::TextBoundaryType type, int *start,
                   int *end) const;

    int resolved(int offset) const;
    bool within(int offset) const { return offset >= 0 && offset <= characterCount(); }
    int clamped(int offset) const;
    QString fitted(const QString &text, int removed) const;

    QAccessibleTextInterface *m_text;
    QAccessibleEditableTextInterface *m_editable;
    QPointer<const QLineEdit> m_box;
};

// The bounded text for widget, whose interface Qt made as qtOwn, when that
// reports a line edit's text; none for any other widget.
std::unique_ptr<BoundedText> boundedTextFor(QWidget *widget, QAccessibleInterface *qtOwn);

} // namespace quillmark
