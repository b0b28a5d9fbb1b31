// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/a11y/announcer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QWidget>

namespace quillmark {

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// Gets a message to assistive technology in one of two ways, chosen by Qt's version at compile
// time. The newer branch sends the text inside the event. The older one sends an event without
// text: announce() stores the message and reports the announcer as shown, and a listener goes from
// its accessible interface to the line's, whose name reads the message back.
// announcementInterfaceFor() makes both of those interfaces.
Announcer::Announcer(QWidget *window)
    : QObject(window)
{
}

void Announcer::announce(const QString &message)
{
    m_message = message;
    QAccessibleAnnouncementEvent announcement(parent(), message);
    QAccessible::updateAccessibility(&announcement);
}
#else
namespace {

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
        return child && child->object() == announcer()->line() ? 0 : -1;
    }
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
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
        // The line holds no text of its own: its parent is the announcer that created it, so each
        // query reads the latest message.
        return t == QAccessible::Name ? static_cast<Announcer *>(object()->parent())->message() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override { return {}; }
};

} // namespace

// The line is a child object, so it is deleted with the announcer, and its parent pointer is the
// way back to the message.
Announcer::Announcer(QWidget *window)
    : QObject(window)
    , m_line(new QObject(this))
{
}

void Announcer::announce(const QString &message)
{
    // Stored before the event goes out, since a listener may ask for the name while the event is
    // being delivered.
    m_message = message;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QObject *Announcer::line() const
{
    return m_line;
}

QAccessibleInterface *announcementInterfaceFor(QObject *object)
{
    if (auto *announcer = qobject_cast<Announcer *>(object))
        return new AnnouncementAccessible(announcer);
    // Comparing with line() keeps other children of an announcer from getting this interface. An
    // object without a parent ends at null, as qobject_cast accepts a null pointer.
    if (auto *announcer = qobject_cast<Announcer *>(object->parent()); announcer && announcer->line() == object)
        return new AnnouncementLineAccessible(object);
    return nullptr;
}
#endif

} // namespace quillmark
