// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/a11y/outputboxaccessible.h"

#include "gen/securememory.h"
#include "ui/outputbox.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <string_view>

namespace quillmark {

using namespace Qt::StringLiterals;

namespace {

// What a character is to Qt's text cursor when it moves by words: white
// space, one of the characters a word stops at besides it, or part of a
// word. Looked up from a table, since a word read may cross a million of
// them.
enum class WordPart { Space, Separator, Letter };

WordPart wordPartOf(QChar character)
{
    static constexpr std::u16string_view separators = u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\";
    static constexpr std::array<bool, 128> separates = [] {
        std::array<bool, 128> table{};
        for (const char16_t separator : separators)
            table[separator] = true;
        return table;
    }();
    const char16_t code = character.unicode();
    if (code < separates.size() && separates[code])
        return WordPart::Separator;
    return character.isSpace() ? WordPart::Space : WordPart::Letter;
}

// How far around a position the next grapheme boundary is looked for:
// beyond any cluster a password or typed text holds.
constexpr int graphemeReach = 64;

QString escapedFamily(QString family)
{
    QString escaped;
    escaped.reserve(family.size());
    for (const QChar character : family) {
        if (QStringView(u"\\:,=;\"").contains(character))
            escaped += u'\\';
        escaped += character;
    }
    return escaped;
}

QString underlineStyle(QTextCharFormat::UnderlineStyle style)
{
    switch (style) {
    case QTextCharFormat::NoUnderline:
        break;
    case QTextCharFormat::SingleUnderline:
        return QStringLiteral("solid");
    case QTextCharFormat::DashUnderline:
    case QTextCharFormat::DotLine:
        return QStringLiteral("dash");
    case QTextCharFormat::DashDotLine:
        return QStringLiteral("dot-dash");
    case QTextCharFormat::DashDotDotLine:
        return QStringLiteral("dot-dot-dash");
    case QTextCharFormat::WaveUnderline:
    case QTextCharFormat::SpellCheckUnderline:
        return QStringLiteral("wave");
    }
    return {};
}

QString rgb(const QColor &colour)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// The attributes IAccessible2 names for a character of format in a block of
// blockFormat and direction, as Qt's text boxes give them.
QString formatAttributes(const QTextCharFormat &format, const QTextBlockFormat &blockFormat,
                         Qt::LayoutDirection direction)
{
    QString attributes;
    const auto add = [&attributes](QLatin1StringView key, const QString &value) {
        attributes += key + u':' + value + u';';
    };
    const QFont font = format.font();
    if (const QString family = font.families().value(0); !family.isEmpty())
        add("font-family"_L1, u'"' + escapedFamily(family) + u'"');
    if (const int size = int(font.pointSize()))
        add("font-size"_L1, QStringLiteral("%1pt").arg(size));
    add("font-weight"_L1, font.weight() > QFont::Normal ? QStringLiteral("bold") : QStringLiteral("normal"));
    add("font-style"_L1,
        font.style() == QFont::StyleItalic        ? QStringLiteral("italic")
            : font.style() == QFont::StyleOblique ? QStringLiteral("oblique")
                                                  : QStringLiteral("normal"));
    QTextCharFormat::UnderlineStyle underline = format.underlineStyle();
    if (underline == QTextCharFormat::NoUnderline && font.underline())
        underline = QTextCharFormat::SingleUnderline;
    if (const QString style = underlineStyle(underline); !style.isEmpty()) {
        add("text-underline-style"_L1, style);
        add("text-underline-type"_L1, QStringLiteral("single"));
    }
    if (direction == Qt::RightToLeft)
        add("writing-mode"_L1, QStringLiteral("rl"));
    const QTextCharFormat::VerticalAlignment alignment = format.verticalAlignment();
    add("text-position"_L1,
        alignment == QTextCharFormat::AlignSubScript         ? QStringLiteral("sub")
            : alignment == QTextCharFormat::AlignSuperScript ? QStringLiteral("super")
                                                             : QStringLiteral("baseline"));
    if (const QBrush background = format.background(); background.style() == Qt::SolidPattern)
        add("background-color"_L1, rgb(background.color()));
    if (const QBrush foreground = format.foreground(); foreground.style() == Qt::SolidPattern)
        add("color"_L1, rgb(foreground.color()));
    switch (blockFormat.alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify)) {
    case Qt::AlignLeft:
        add("text-align"_L1, QStringLiteral("left"));
        break;
    case Qt::AlignRight:
        add("text-align"_L1, QStringLiteral("right"));
        break;
    case Qt::AlignHCenter:
        add("text-align"_L1, QStringLiteral("center"));
        break;
    case Qt::AlignJustify:
        add("text-align"_L1, QStringLiteral("justify"));
        break;
    default:
        break;
    }
    return attributes;
}

} // namespace

OutputBoxAccessible::OutputBoxAccessible(OutputBox *box)
    : QAccessibleWidget(box, QAccessible::EditableText)
{
}

OutputBox &OutputBoxAccessible::box() const
{
    return *static_cast<OutputBox *>(widget());
}

QAccessible::State OutputBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    state.multiLine = true;
    state.editable = true;
    return state;
}

QString OutputBoxAccessible::text(QAccessible::Text t) const
{
    return t == QAccessible::Value ? box().toPlainText() : QAccessibleWidget::text(t);
}

void OutputBoxAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t == QAccessible::Value)
        replaceText(0, characterCount(), text);
    else
        QAccessibleWidget::setText(t, text);
}

void *OutputBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

// Offsets. Qt's text cursor refuses to move outside the text and stays
// where it stood, and so do the answers made with it.

bool OutputBoxAccessible::inside(int offset) const
{
    return offset >= 0 && offset <= characterCount();
}

int OutputBoxAccessible::placed(int offset, int stood) const
{
    return inside(offset) ? offset : stood;
}

int OutputBoxAccessible::resolved(int offset) const
{
    if (offset == -1)
        return characterCount();
    return offset == -2 ? cursorPosition() : offset;
}

int OutputBoxAccessible::clamped(int offset) const
{
    return std::clamp(resolved(offset), 0, characterCount());
}

QTextCursor OutputBoxAccessible::cursorFor(int start, int end) const
{
    QTextCursor cursor(box().document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor;
}

int OutputBoxAccessible::characterCount() const
{
    return box().document()->characterCount() - 1;
}

int OutputBoxAccessible::cursorPosition() const
{
    return box().textCursor().position();
}

QString OutputBoxAccessible::text(int start, int end) const
{
    const QTextCursor cursor = box().textCursor();
    int anchor = cursor.anchor();
    int position = cursor.position();
    if (inside(start))
        anchor = position = start;
    position = placed(end, position);
    QString text = cursorFor(anchor, position).selectedText();
    std::replace(text.begin(), text.end(), QChar(QChar::ParagraphSeparator), QChar(u'\n'));
    return text;
}

QString OutputBoxAccessible::reported(int start, int end, int *startOut, int *endOut) const
{
    *startOut = start;
    *endOut = end;
    return text(start, end);
}

// Selection and caret.

int OutputBoxAccessible::selectionCount() const
{
    return box().textCursor().hasSelection() ? 1 : 0;
}

void OutputBoxAccessible::selection(int index, int *start, int *end) const
{
    *start = *end = 0;
    const QTextCursor cursor = box().textCursor();
    if (index != 0 || !cursor.hasSelection())
        return;
    *start = cursor.selectionStart();
    *end = cursor.selectionEnd();
}

void OutputBoxAccessible::setSelection(int index, int start, int end)
{
    if (index != 0)
        return;
    QTextCursor cursor = box().textCursor();
    if (inside(start))
        cursor.setPosition(start);
    if (inside(end))
        cursor.setPosition(end, QTextCursor::KeepAnchor);
    box().setTextCursor(cursor);
}

void OutputBoxAccessible::addSelection(int start, int end)
{
    setSelection(0, start, end);
}

void OutputBoxAccessible::removeSelection(int index)
{
    if (index != 0)
        return;
    QTextCursor cursor = box().textCursor();
    cursor.clearSelection();
    box().setTextCursor(cursor);
}

void OutputBoxAccessible::setCursorPosition(int position)
{
    QTextCursor cursor = box().textCursor();
    cursor.setPosition(placed(position, cursor.position()));
    box().setTextCursor(cursor);
}

// Places on the screen.

QRect OutputBoxAccessible::characterRect(int offset) const
{
    if (offset < 0 || offset >= characterCount())
        return {};
    const QRect inView = box().characterRect(offset);
    return inView.isEmpty() ? QRect() : inView.translated(box().viewport()->mapToGlobal(QPoint()));
}

// The character under point, or -1 where there is none.
int OutputBoxAccessible::offsetAtPoint(const QPoint &point) const
{
    const QWidget *view = box().viewport();
    const QPoint at = view->mapFromGlobal(point);
    if (!view->rect().contains(at))
        return -1;
    const int near = box().cursorForPosition(at).position();
    for (const int offset : {near, near - 1}) {
        if (offset >= 0 && box().characterRect(offset).contains(at))
            return offset;
    }
    return -1;
}

// The range's end in view, then its start, which the box then shows
// whatever else it must leave out.
void OutputBoxAccessible::scrollToSubstring(int start, int end)
{
    box().ensureVisible(clamped(end));
    box().ensureVisible(clamped(start));
}

// The run of one format that holds the character at offset, within its
// paragraph; at the text's end the last character's.
QString OutputBoxAccessible::attributes(int offset, int *start, int *end) const
{
    const int count = characterCount();
    offset = offset == -2 ? cursorPosition() : offset;
    if (offset == -1 || offset == count)
        offset = count - 1;
    if (offset < 0 || offset > count) {
        *start = *end = -1;
        return {};
    }
    const QTextBlock block = box().document()->findBlock(offset);
    const int blockStart = block.position();
    const int blockEnd = blockStart + block.length();
    QTextCharFormat format = block.charFormat();
    *start = blockStart;
    *end = blockEnd;
    for (auto fragments = block.begin(); !fragments.atEnd(); ++fragments) {
        const QTextFragment fragment = fragments.fragment();
        if (fragment.contains(offset)) {
            format = fragment.charFormat();
            *start = std::max(fragment.position(), blockStart);
            *end = std::min(fragment.position() + fragment.length(), blockEnd);
            break;
        }
        *start = fragment.position() + fragment.length();
    }
    return formatAttributes(format, block.blockFormat(), block.textDirection());
}

// Items around an offset, as Qt's text boxes find them: the item at the
// offset, the one that holds the character before the item's start, the
// one that starts at its end.

QString OutputBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
{
    const Item item = itemAt(placed(offset, cursorPosition()), type);
    return reported(item.start, item.end, start, end);
}

QString OutputBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                                              int *end) const
{
    const int position = placed(offset, cursorPosition());
    const Item item = itemAt(placed(itemAt(position, type).start - 1, position), type);
    return reported(item.start, item.end, start, end);
}

QString OutputBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
{
    const int position = placed(offset, cursorPosition());
    const Item item = itemAt(placed(itemAt(position, type).end, position), type);
    return reported(item.start, item.end, start, end);
}

OutputBoxAccessible::Item OutputBoxAccessible::itemAt(int position, QAccessible::TextBoundaryType type) const
{
    switch (type) {
    case QAccessible::CharBoundary:
        return {position, nextCharacter(position)};
    case QAccessible::WordBoundary:
        return wordAt(position);
    case QAccessible::SentenceBoundary:
        return sentenceAt(position);
    case QAccessible::LineBoundary:
        return lineAt(position);
    case QAccessible::ParagraphBoundary: {
        const QTextBlock block = box().document()->findBlock(position);
        return {block.position(), block.position() + block.length() - 1};
    }
    case QAccessible::NoBoundary:
        return {0, characterCount()};
    }
    return {};
}

// Past the grapheme at position; a paragraph's end counts as one
// character, the text's end as none.
int OutputBoxAccessible::nextCharacter(int position) const
{
    if (position == characterCount())
        return position;
    const QTextBlock block = box().document()->findBlock(position);
    const int blockEnd = block.position() + block.length() - 1;
    if (position == blockEnd)
        return position + 1;
    const int from = std::max(block.position(), position - graphemeReach);
    const int to = std::min(blockEnd, position + graphemeReach);
    QString around = cursorFor(from, to).selectedText();
    int next = to;
    {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, around);
        graphemes.setPosition(position - from);
        if (const int boundary = graphemes.toNextBoundary(); boundary != -1)
            next = from + boundary;
    }
    wipeUnlessShared(around);
    return next;
}

// From the start of the word at position to its end: a run of word
// separators, or of other characters up to white space or a separator;
// after white space, the word before it.
OutputBoxAccessible::Item OutputBoxAccessible::wordAt(int position) const
{
    const QTextDocument &document = *box().document();
    const QTextBlock block = document.findBlock(position);
    const int base = block.position();
    const int length = block.length() - 1;
    const auto part = [&](int at) { return wordPartOf(document.characterAt(base + at)); };

    int start = position - base;
    const bool afterTheLastWord = start == length && start > 0 && part(start - 1) != WordPart::Letter;
    if (start > 0 && !afterTheLastWord) {
        if (start < length)
            ++start;
        while (start > 0 && part(start - 1) == WordPart::Space)
            --start;
        const WordPart before =
            start > 0 && part(start - 1) == WordPart::Separator ? WordPart::Separator : WordPart::Letter;
        while (start > 0 && part(start - 1) == before)
            --start;
    }

    int end = start;
    const WordPart after = end < length && part(end) == WordPart::Separator ? WordPart::Separator : WordPart::Letter;
    while (end < length && part(end) == after)
        ++end;
    return {base + start, base + end};
}

// Sentences are found in the paragraph's whole text, as Qt finds them.
OutputBoxAccessible::Item OutputBoxAccessible::sentenceAt(int position) const
{
    const QTextBlock block = box().document()->findBlock(position);
    const int base = block.position();
    Item item{base, base + block.length() - 1};
    QString paragraph = block.text();
    {
        QTextBoundaryFinder sentences(QTextBoundaryFinder::Sentence, paragraph);
        sentences.setPosition(position - base);
        int previous = position - base;
        if (!(sentences.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
            previous = sentences.toPreviousBoundary();
        if (const int next = sentences.toNextBoundary(); next != -1)
            item.end = base + next;
        if (previous != -1)
            item.start = base + previous;
    }
    wipeUnlessShared(paragraph);
    return item;
}

// The line the box shows position in; a line that wraps ends before the
// white space it wraps at.
OutputBoxAccessible::Item OutputBoxAccessible::lineAt(int position) const
{
    const QTextDocument &document = *box().document();
    const QTextBlock block = document.findBlock(position);
    const int blockEnd = block.position() + block.length() - 1;
    const OutputBox::LineBounds line = box().lineBounds(position);
    if (line.start == line.end)
        return {line.start, blockEnd};
    const bool wrapsAtSpace = line.end < blockEnd && document.characterAt(line.end - 1).isSpace();
    return {line.start, wrapsAtSpace ? line.end - 1 : line.end};
}

// Edits, held to the text and to the box's input limit.

void OutputBoxAccessible::deleteText(int start, int end)
{
    start = clamped(start);
    end = clamped(end);
    if (start < end)
        cursorFor(start, end).removeSelectedText();
}

void OutputBoxAccessible::insertText(int offset, const QString &text)
{
    offset = resolved(offset);
    if (!inside(offset))
        return;
    QString kept = box().fitInput(text, 0);
    if (!kept.isEmpty())
        cursorFor(offset, offset).insertText(kept);
    wipeUnlessShared(kept);
}

void OutputBoxAccessible::replaceText(int start, int end, const QString &text)
{
    start = clamped(start);
    end = std::max(start, clamped(end));
    QString kept = box().fitInput(text, end - start);
    QTextCursor cursor = cursorFor(start, end);
    cursor.removeSelectedText();
    if (!kept.isEmpty())
        cursor.insertText(kept);
    wipeUnlessShared(kept);
}

namespace {

// The events of Qt's text boxes, in Qt's order: the change of the text
// first, then the caret, then the selection, which Qt reports whenever a
// selection is made, changed or cleared. The caret is reported once an edit
// ends, where it moved or where the edit reached it; after a whole new text,
// once the box has placed it afresh.
class ReaderEvents final : public QObject
{
public:
    explicit ReaderEvents(OutputBox &box)
        : QObject(&box)
        , m_box(box)
        , m_position(box.textCursor().position())
        , m_anchor(box.textCursor().anchor())
    {
        connect(box.document(), &QTextDocument::contentsChange, this, &ReaderEvents::textChanged);
        connect(box.document(), &QTextDocument::cursorPositionChanged, this, &ReaderEvents::cursorReached);
        connect(box.document(), &QTextDocument::contentsChanged, this, &ReaderEvents::edited);
        connect(&box, &OutputBox::cursorPositionChanged, this, &ReaderEvents::cursorMoved);
        connect(&box, &OutputBox::selectionChanged, this, &ReaderEvents::cursorMoved);
    }

private:
    // What the caret waits for: nothing, the end of an edit, the end of an
    // edit that reached it, the end of a whole new text, then the box's own
    // move after it.
    enum class Caret { Reported, EditEnd, ReachedByEdit, NewText, Placement };

    void textChanged(int from, int removed, int added);
    void sendTextEvent(int from, int removed, int added) const;
    void cursorReached(const QTextCursor &cursor);
    void edited();
    void cursorMoved();
    void report(bool caretReached);

    OutputBox &m_box;
    int m_position;
    int m_anchor;
    Caret m_caret = Caret::Reported;
};

void ReaderEvents::textChanged(int from, int removed, int added)
{
    if (m_caret == Caret::Placement)
        report(true);
    if (QAccessible::isActive())
        sendTextEvent(from, removed, added);
    // The document reports a whole new text with one character more than
    // it holds.
    const bool newText = from == 0 && added >= m_box.document()->characterCount();
    m_caret = newText ? Caret::NewText : std::max(m_caret, Caret::EditEnd);
}

// The text added goes with the event; of the text removed, only its length,
// as spaces.
void ReaderEvents::sendTextEvent(int from, int removed, int added) const
{
    const QTextDocument &document = *m_box.document();
    QTextCursor addedRange(m_box.document());
    addedRange.setPosition(from);
    addedRange.setPosition(std::min(document.characterCount() - 1, from + added), QTextCursor::KeepAnchor);
    QString addedText = addedRange.selectedText();
    {
        const QString removedText(removed, u' ');
        if (removed == 0) {
            QAccessibleTextInsertEvent event(&m_box, from, addedText);
            QAccessible::updateAccessibility(&event);
        } else if (added == 0) {
            QAccessibleTextRemoveEvent event(&m_box, from, removedText);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextUpdateEvent event(&m_box, from, removedText, addedText);
            QAccessible::updateAccessibility(&event);
        }
    }
    wipeUnlessShared(addedText);
}

// The document names the cursors an edit moved, or reached at the place of
// the change, as Qt's text control learns of its own; an edit made through
// the box's cursor at its place (a Delete) does not reach it.
void ReaderEvents::cursorReached(const QTextCursor &cursor)
{
    if (m_caret == Caret::EditEnd && cursor.isCopyOf(m_box.textCursor()))
        m_caret = Caret::ReachedByEdit;
}

void ReaderEvents::edited()
{
    if (m_caret == Caret::NewText)
        m_caret = Caret::Placement;
    else if (m_caret == Caret::EditEnd || m_caret == Caret::ReachedByEdit)
        report(m_caret == Caret::ReachedByEdit);
}

// The box's moves during an edit wait for its end.
void ReaderEvents::cursorMoved()
{
    if (m_caret == Caret::Reported || m_caret == Caret::Placement)
        report(m_caret == Caret::Placement);
}

void ReaderEvents::report(bool caretReached)
{
    const QTextCursor cursor = m_box.textCursor();
    const int position = cursor.position();
    const int anchor = cursor.anchor();
    const bool changed = position != m_position || anchor != m_anchor;
    const bool selected = position != anchor;
    const bool selectionChanged = selected != (m_position != m_anchor) || (selected && changed);
    const bool caret = caretReached || position != m_position;
    m_position = position;
    m_anchor = anchor;
    m_caret = Caret::Reported;
    if (!QAccessible::isActive())
        return;
    if (caret) {
        QAccessibleTextCursorEvent event(&m_box, position);
        QAccessible::updateAccessibility(&event);
    }
    if (selectionChanged) {
        QAccessibleTextSelectionEvent event(&m_box, anchor, position);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

void reportToReaders(OutputBox &box)
{
    new ReaderEvents(box);
}

} // namespace quillmark
