// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/accessibletextreads.h"

#include <QAccessible>
#include <QHash>
#include <QWidget>

#include <utility>

namespace quillmark {

namespace {

using OnRead = std::function<void(const QString &)>;

// Lets a control's owner hear of text read through its accessible interface. The registry here
// maps a control to its callback; the factory looks the control up, asks the other factories for
// their interface and wraps it, and the wrapper hands out a text interface whose text() calls the
// callback before it returns the string. Other calls pass straight to the interface beneath. A
// control has to be registered before its interface is first queried, since Qt caches the one it
// made.
QHash<const QObject *, OnRead> &readers()
{
    // Built at first use, so it is ready whenever the first control registers.
    static QHash<const QObject *, OnRead> registered;
    return registered;
}

// The text interface of the interface beneath, which reports each text read.
class ReportingText final : public QAccessibleTextInterface
{
public:
    ReportingText(QAccessibleTextInterface *beneath, OnRead onRead)
        : m_beneath(beneath)
        , m_onRead(std::move(onRead))
    {
    }

    QString text(int start, int end) const override
    {
        // The string is implicitly shared, so the callback and the caller see the same buffer. A
        // callback that keeps its address, as Clipboard::noteTextRead() does, relies on this: a
        // deep copy or an edit here would break the match.
        QString read = m_beneath->text(start, end);
        m_onRead(read);
        return read;
    }

    void selection(int index, int *start, int *end) const override { m_beneath->selection(index, start, end); }
    int selectionCount() const override { return m_beneath->selectionCount(); }
    void addSelection(int start, int end) override { m_beneath->addSelection(start, end); }
    void removeSelection(int index) override { m_beneath->removeSelection(index); }
    void setSelection(int index, int start, int end) override { m_beneath->setSelection(index, start, end); }
    int cursorPosition() const override { return m_beneath->cursorPosition(); }
    void setCursorPosition(int position) override { m_beneath->setCursorPosition(position); }
    // This and the next two reads are passed on without a report; only text() above calls the
    // callback.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        return m_beneath->textBeforeOffset(offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        return m_beneath->textAfterOffset(offset, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        return m_beneath->textAtOffset(offset, type, start, end);
    }
    int characterCount() const override { return m_beneath->characterCount(); }
    QRect characterRect(int offset) const override { return m_beneath->characterRect(offset); }
    int offsetAtPoint(const QPoint &point) const override { return m_beneath->offsetAtPoint(point); }
    void scrollToSubstring(int start, int end) override { m_beneath->scrollToSubstring(start, end); }
    QString attributes(int offset, int *start, int *end) const override
    {
        return m_beneath->attributes(offset, start, end);
    }

private:
    // Borrowed from the accessible beneath. It is null where that has no text interface, and
    // interface_cast() below then never hands this object out.
    QAccessibleTextInterface *m_beneath;
    OnRead m_onRead;
};

// The interface the other factories give, with its text interface reporting.
class ReportingAccessible final : public QAccessibleInterface
{
public:
    // beneath stays the cache's, which deletes it with the control.
    ReportingAccessible(QAccessibleInterface *beneath, OnRead onRead)
        : m_beneath(beneath)
        , m_text(beneath->textInterface(), std::move(onRead))
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // textInterface() comes through here, so this is where the reporting one is swapped in.
        // The cast fixes the base address before it becomes a void pointer, which the caller turns
        // back into a QAccessibleTextInterface.
        if (type == QAccessible::TextInterface && m_beneath->textInterface())
            return static_cast<QAccessibleTextInterface *>(&m_text);
        return m_beneath->interface_cast(type);
    }

    bool isValid() const override { return m_beneath->isValid(); }
    QObject *object() const override { return m_beneath->object(); }
    QWindow *window() const override { return m_beneath->window(); }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        return m_beneath->relations(match);
    }
    QAccessibleInterface *focusChild() const override { return m_beneath->focusChild(); }
    QAccessibleInterface *childAt(int x, int y) const override { return m_beneath->childAt(x, y); }
    QAccessibleInterface *parent() const override { return m_beneath->parent(); }
    QAccessibleInterface *child(int index) const override { return m_beneath->child(index); }
    int childCount() const override { return m_beneath->childCount(); }
    int indexOfChild(const QAccessibleInterface *child) const override { return m_beneath->indexOfChild(child); }
    QString text(QAccessible::Text t) const override { return m_beneath->text(t); }
    void setText(QAccessible::Text t, const QString &text) override { m_beneath->setText(t, text); }
    QRect rect() const override { return m_beneath->rect(); }
    QAccessible::Role role() const override { return m_beneath->role(); }
    QAccessible::State state() const override { return m_beneath->state(); }
    QColor foregroundColor() const override { return m_beneath->foregroundColor(); }
    QColor backgroundColor() const override { return m_beneath->backgroundColor(); }
    void virtual_hook(int id, void *data) override { m_beneath->virtual_hook(id, data); }

private:
    QAccessibleInterface *m_beneath;
    ReportingText m_text;
};

// Returns null for a control without a reader, which makes Qt go on to the next factory.
QAccessibleInterface *reportingFactory(const QString &, QObject *object)
{
    // The other factories answer while this one stands aside.
    static const QObject *asking = nullptr;
    const auto found = readers().constFind(object);
    if (found == readers().cend() || asking == object)
        return nullptr;
    // Without this mark the query below would re-enter this function for the same object and
    // recurse without end.
    asking = object;
    // The iterator found is used again after this call, so nothing run by it may add or remove a
    // reader.
    QAccessibleInterface *beneath = QAccessible::queryAccessibleInterface(object);
    asking = nullptr;
    // The wrapper keeps its own copy of the callback; registering the control again later does not
    // change an interface already made.
    return beneath ? new ReportingAccessible(beneath, *found) : nullptr;
}

} // namespace

void reportAccessibleTextReads(QWidget *control, std::function<void(const QString &)> onRead)
{
    // The static's initialiser runs once, so the factory is installed a single time however many
    // controls register.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(&reportingFactory);
        return true;
    }();
    // One callback per control: a second registration replaces the first.
    readers().insert(control, std::move(onRead));
    // The pointer serves only as a key here and is not dereferenced. An entry left behind would
    // match a later object created at the same address.
    QObject::connect(control, &QObject::destroyed, [control] { readers().remove(control); });
}

} // namespace quillmark
