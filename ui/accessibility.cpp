// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/accessibility.h"

#include "ui/a11y/bridgeguard.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleObject>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace quillmark {

namespace {

using Relations = QList<QPair<QAccessibleInterface *, QAccessible::Relation>>;

// setAccessibleLabel stores the label's object name in this dynamic property, and labelOf looks
// the name up again. As a name is kept and not a pointer, a label deleted in the meantime is
// simply not found.
constexpr char labelProperty[] = "quillmark_accessibleLabel";

QWidget *labelOf(const QWidget &control)
{
    const QString name = control.property(labelProperty).toString();
    // A control that was never given a label has a null name here, and findChild would take that
    // to match any child.
    if (name.isEmpty() || !control.parentWidget())
        return nullptr;
    // Direct children only, so a widget of the same name nested deeper in the form cannot be taken
    // for the label.
    return control.parentWidget()->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
}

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
    // Qt's interface must have a text interface, as the reading methods forward to it unchecked;
    // WidgetAccessible tests this first. The editable one may be null, and each editing method
    // checks for it.
    BoundedText(QAccessibleInterface *qtOwn, const QLineEdit *box)
        : m_text(qtOwn->textInterface())
        , m_editable(qtOwn->editableTextInterface())
        , m_box(box)
    {
    }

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
    QString text(int start, int end) const override
    {
        // Both ends are resolved before they are compared. With 10 characters, text(4, -1) reads 4
        // to 10, while text(8, 3) is empty and never reaches Qt.
        start = clamped(start);
        end = clamped(end);
        return start < end ? m_text->text(start, end) : QString();
    }
    int characterCount() const override { return m_text->characterCount(); }
    QRect characterRect(int offset) const override { return within(offset) ? m_text->characterRect(offset) : QRect(); }
    int offsetAtPoint(const QPoint &point) const override { return m_text->offsetAtPoint(point); }
    void scrollToSubstring(int start, int end) override { m_text->scrollToSubstring(clamped(start), clamped(end)); }
    QString attributes(int offset, int *start, int *end) const override
    {
        if (!within(offset))
            return refused(start, end);
        return m_text->attributes(offset, start, end);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override;

    void deleteText(int start, int end) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int start, int end, const QString &text) override;

private:
    // Qt's conventions: -1 is the text's end, -2 the caret.
    int resolved(int offset) const
    {
        if (offset == -1)
            return characterCount();
        return offset == -2 ? cursorPosition() : offset;
    }
    // Takes the number as it stands, so -1 and -2 are outside unless the caller resolves them
    // first. The count itself is inside: it is the caret's place after the last character.
    bool within(int offset) const { return offset >= 0 && offset <= characterCount(); }
    // Resolving comes first, or -1 would turn into 0 and not the end. With 10 characters, -1 gives
    // 10, -5 gives 0 and 50 gives 10.
    int clamped(int offset) const { return std::clamp(resolved(offset), 0, characterCount()); }
    // A range of -1 to -1 tells the caller that the offset has no answer, unlike atEnd, whose
    // empty range lies at a real position.
    static QString refused(int *start, int *end)
    {
        *start = *end = -1;
        return {};
    }
    static QString atEnd(int count, int *start, int *end)
    {
        *start = *end = count;
        return {};
    }
    // Where Qt's search would not end: words and sentences at or past the
    // ends. Qt answers everything else.
    static bool searchesItems(QAccessible::TextBoundaryType type)
    {
        return type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary;
    }
    // The room the box's limit leaves once removed characters are gone.
    QString fitted(const QString &text, int removed) const
    {
        // With a limit of 32, 30 characters in the box and 5 about to go, the room is 32 - (30 -
        // 5) = 7. The lower bound of 0 keeps first() from getting a negative length. Callers make
        // sure m_box is still there.
        const qsizetype room = std::max(0, m_box->maxLength() - (characterCount() - removed));
        return text.size() > room ? text.first(room) : text;
    }

    // Borrowed from Qt's interface, as is m_editable, and not deleted here.
    QAccessibleTextInterface *m_text;
    QAccessibleEditableTextInterface *m_editable;
    // Becomes null when the line edit is deleted. Inserting and replacing then do nothing, as the
    // limit can no longer be read.
    QPointer<const QLineEdit> m_box;
};

// The offset ends in one of three ways: refused, answered here as the empty item at the end, or
// passed to Qt. With five characters, a word asked for at 5 or -1 gives an empty text at 5 to 5,
// and one at 6 gives -1 to -1.
QString BoundedText::textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
{
    offset = resolved(offset);
    const int count = characterCount();
    if (count == 0 || !within(offset))
        return refused(start, end);
    if (offset == count && searchesItems(type))
        return atEnd(count, start, end);
    return m_text->textAtOffset(offset, type, start, end);
}

// Before the end is the item that holds the last character.
QString BoundedText::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
{
    offset = resolved(offset);
    const int count = characterCount();
    if (count == 0 || !within(offset))
        return refused(start, end);
    // The empty text has been refused above, so count - 1 is a real character. In "ab cd", a word
    // before offset 5 is looked up at 4, the "d".
    if (offset == count && searchesItems(type))
        return m_text->textAtOffset(count - 1, type, start, end);
    return m_text->textBeforeOffset(offset, type, start, end);
}

QString BoundedText::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
{
    offset = resolved(offset);
    const int count = characterCount();
    if (count == 0 || !within(offset))
        return refused(start, end);
    // Nothing follows the end, so the answer is the same empty range as for the item at the end.
    if (offset == count && searchesItems(type))
        return atEnd(count, start, end);
    return m_text->textAfterOffset(offset, type, start, end);
}

void BoundedText::deleteText(int start, int end)
{
    start = clamped(start);
    end = clamped(end);
    // An empty or reversed range deletes nothing; the ends are not swapped.
    if (m_editable && start < end)
        m_editable->deleteText(start, end);
}

void BoundedText::insertText(int offset, const QString &text)
{
    // An offset outside the text is refused here, not clamped as in deleteText, so text never
    // lands at a place the caller did not name. -1 still appends.
    offset = resolved(offset);
    if (!m_editable || !m_box || !within(offset))
        return;
    // Only the part that fits is passed on: with a limit of 16 and 14 characters present, "abcd"
    // goes in as "ab". A full box is left alone.
    if (const QString kept = fitted(text, 0); !kept.isEmpty())
        m_editable->insertText(offset, kept);
}

void BoundedText::replaceText(int start, int end, const QString &text)
{
    start = clamped(start);
    // A reversed range collapses to an empty one at start, which makes the replacement a plain
    // insertion. It also keeps the removed length given to fitted from going negative, which would
    // understate the room.
    end = std::max(start, clamped(end));
    if (m_editable && m_box)
        m_editable->replaceText(start, end, fitted(text, end - start));
}

// The line edit whose text the widget's text interface reports, if any.
const QLineEdit *lineEditOf(QWidget *widget)
{
    if (auto *box = qobject_cast<QLineEdit *>(widget))
        return box;
    // A spin box keeps its text in a line edit that is its direct child; the null name matches it
    // whatever it is called.
    if (qobject_cast<QAbstractSpinBox *>(widget))
        return widget->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    // Other widgets keep the text interface Qt gives them.
    return nullptr;
}

// Qt's own interface for a widget, and what it reports corrected.
class WidgetAccessible final : public QAccessibleInterface
{
public:
    // qtOwn stays Qt's: its cache deletes it with the widget, as it deletes ours.
    WidgetAccessible(QWidget *widget, QAccessibleInterface *qtOwn)
        : m_widget(widget)
        , m_qt(qtOwn)
    {
        // Both conditions are needed: the line edit supplies the length limit, and BoundedText
        // forwards to Qt's text interface without a null check.
        if (const QLineEdit *box = lineEditOf(widget); box && qtOwn->textInterface())
            m_text = std::make_unique<BoundedText>(qtOwn, box);
    }

    bool isValid() const override { return m_widget && m_qt->isValid(); }
    QObject *object() const override { return m_qt->object(); }
    QWindow *window() const override { return m_qt->window(); }
    QAccessibleInterface *focusChild() const override { return m_qt->focusChild(); }
    QAccessibleInterface *childAt(int x, int y) const override { return m_qt->childAt(x, y); }
    QAccessibleInterface *parent() const override { return m_qt->parent(); }
    QAccessibleInterface *child(int index) const override { return m_qt->child(index); }
    int childCount() const override { return m_qt->childCount(); }
    int indexOfChild(const QAccessibleInterface *child) const override { return m_qt->indexOfChild(child); }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override { m_qt->setText(t, text); }
    QAccessible::State state() const override { return m_qt->state(); }
    QColor foregroundColor() const override { return m_qt->foregroundColor(); }
    QColor backgroundColor() const override { return m_qt->backgroundColor(); }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (m_text && type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(m_text.get());
        if (m_text && m_text->editable() && type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(m_text.get());
        return m_qt->interface_cast(type);
    }
    void virtual_hook(int id, void *data) override { m_qt->virtual_hook(id, data); }

    QRect rect() const override { return m_widget ? inScreenPixels(m_qt->rect(), *m_widget) : QRect(); }

    // A top-level widget without a role of its own (Qt 6.4 and 6.8 call it a
    // client) is a frame: Orca ignores a focus whose ancestors hold no
    // frame, dialog or window.
    QAccessible::Role role() const override
    {
        const QAccessible::Role role = m_qt->role();
        return role == QAccessible::Client && m_widget && m_widget->isWindow() ? QAccessible::Window : role;
    }

    Relations relations(QAccessible::Relation match) const override;

private:
    void addLabels(Relations &relations, QAccessible::Relation match) const;

    QPointer<QWidget> m_widget;
    // Qt's own interface for the same widget, borrowed; whatever is not corrected here is
    // forwarded to it.
    QAccessibleInterface *m_qt;
    // Null unless the widget is a line edit or a spin box with one; interface_cast then hands out
    // Qt's interfaces.
    std::unique_ptr<BoundedText> m_text;
};

// Qt names Enter the accelerator of a push button that is its window's
// default, which an auto-default button becomes with the focus; outside a
// dialog Enter presses it only while it has the focus, as Space does. The
// bridge hands it on as an action's key binding, whose last letter Orca 48
// speaks as the mnemonic («r»).
QString WidgetAccessible::text(QAccessible::Text t) const
{
    const QString qtOwn = m_qt->text(t);
    const bool focusedEnter = t == QAccessible::Accelerator && qobject_cast<QPushButton *>(m_widget)
        && !qobject_cast<QDialog *>(m_widget->window())
        && qtOwn == QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText);
    return focusedEnter ? QString() : qtOwn;
}

Relations WidgetAccessible::relations(QAccessible::Relation match) const
{
    Relations kept;
    if (!m_widget)
        return kept;
    for (const auto &relation : m_qt->relations(match)) {
        // Drops a Controlled relation whose other end is the widget's own window. A relation
        // without an interface is kept, and the null test keeps object() from being called on it.
        const bool controlsItsWindow = relation.second == QAccessible::Controlled && relation.first
            && relation.first->object() == m_widget->window();
        if (!controlsItsWindow)
            kept.append(relation);
    }
    addLabels(kept, match);
    return kept;
}

// Adds both directions from the one stored property: Label leads to this widget's label, Labelled
// to the controls this widget labels. The match is a set of flags, so one call may add both. The
// caller has checked m_widget.
void WidgetAccessible::addLabels(Relations &relations, QAccessible::Relation match) const
{
    if (match & QAccessible::Label) {
        if (QWidget *label = labelOf(*m_widget))
            relations.append({QAccessible::queryAccessibleInterface(label), QAccessible::Label});
    }
    if ((match & QAccessible::Labelled) && m_widget->parentWidget()) {
        // Only the control stores the link, so the reverse is found by asking each sibling for its
        // label. A label shared by several controls gets an entry for each.
        for (QWidget *sibling : m_widget->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (labelOf(*sibling) == m_widget)
                relations.append({QAccessible::queryAccessibleInterface(sibling), QAccessible::Labelled});
        }
    }
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// The announcer's notification and its line: never drawn, so without
// extents, and never hidden, so a reader takes the line for shown text.
class AnnouncementAccessible final : public QAccessibleObject
{
public:
    explicit AnnouncementAccessible(Announcer *announcer)
        : QAccessibleObject(announcer)
    {
    }

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(object()->parent()); }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(announcer()->line()) : nullptr;
    }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Compared by object, as the caller may hold a different interface pointer for the same
        // line.
        return child && child->object() == announcer()->line() ? 0 : -1;
    }
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    // The cast holds because accessibleFactory creates this interface for an Announcer only.
    Announcer *announcer() const { return static_cast<Announcer *>(object()); }
};

class AnnouncementLineAccessible final : public QAccessibleObject
{
public:
    explicit AnnouncementLineAccessible(QObject *line)
        : QAccessibleObject(line)
    {
    }

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(object()->parent()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        // The message is read from the announcer when the reader asks, not copied. The parent is
        // an Announcer, as accessibleFactory checks before it creates this interface.
        return t == QAccessible::Name ? static_cast<Announcer *>(object()->parent())->message() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override { return {}; }
};
#endif

QAccessibleInterface *qtInterfaceFor(QObject *object)
{
    // Qt's factories answer while ours stands aside.
    static bool askingQt = false;
    // The query below runs the factories again and so comes back here through accessibleFactory.
    // The null answer makes Qt go on to its own factory; without it the two would call each other
    // without end.
    if (askingQt)
        return nullptr;
    askingQt = true;
    QAccessibleInterface *own = QAccessible::queryAccessibleInterface(object);
    askingQt = false;
    return own;
}

// The class name is ignored and the object's own type decides. Announcers and their lines come
// first because they are not widgets and would otherwise get no interface here.
QAccessibleInterface *accessibleFactory(const QString &, QObject *object)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (auto *announcer = qobject_cast<Announcer *>(object))
        return new AnnouncementAccessible(announcer);
    // The line is a plain QObject, known only by its place: its parent is an Announcer that names
    // it as its line. An object without a parent fails the cast and falls through.
    if (auto *announcer = qobject_cast<Announcer *>(object->parent()); announcer && announcer->line() == object)
        return new AnnouncementLineAccessible(object);
#endif
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    QAccessibleInterface *own = qtInterfaceFor(object);
    return own ? new WidgetAccessible(widget, own) : nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    // The static's initialiser runs once, so repeated calls do not install the factory again.
    [[maybe_unused]] static const bool installed = [] {
        // Qt asks the factory installed last first. Ours therefore comes before the widgets' own,
        // provided the QApplication, which installs that one, already exists.
        QAccessible::installFactory(&accessibleFactory);
        guardBridgeCalls();
        return true;
    }();
}

// The label must be a sibling with an object name no other sibling has, and must keep both
// afterwards, since labelOf searches by name under the control's parent.
void setAccessibleLabel(QWidget *control, const QWidget *label)
{
    Q_ASSERT(label->parentWidget() == control->parentWidget() && !label->objectName().isEmpty());
    control->setProperty(labelProperty, label->objectName());
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
Announcer::Announcer(QWidget *window)
    : QObject(window)
{
}

void Announcer::announce(const QString &message)
{
    m_message = message;
    // The event is sent for the window, the announcer's parent, so this branch needs no interfaces
    // of its own for the announcer.
    QAccessibleAnnouncementEvent announcement(parent(), message);
    QAccessible::updateAccessibility(&announcement);
}
#else
Announcer::Announcer(QWidget *window)
    : QObject(window)
    , m_line(new QObject(this))
{
}

void Announcer::announce(const QString &message)
{
    // Set before the event goes out, because a reader answers the event by asking the line for its
    // name, which is this message.
    m_message = message;
    // Reports the announcer as newly shown each time, so a repeated message is sent again as well.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QObject *Announcer::line() const
{
    return m_line;
}
#endif

} // namespace quillmark
