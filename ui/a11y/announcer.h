// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QString>

class QAccessibleInterface;
class QWidget;

namespace quillmark {

// Tells a screen reader a message without moving the focus and without
// drawing anything. From Qt 6.8 that is an announcement of the window's;
// Qt 6.4 has no announcement over AT-SPI, so there each message is a
// notification with one line of text that is reported shown.
class Announcer : public QObject
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *window);

    void announce(const QString &message);

    QString message() const { return m_message; }
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // The notification's one line of text; its accessible name is the message.
    QObject *line() const;
#endif

private:
    QString m_message;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QObject *m_line;
#endif
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// A new interface for object when it is an announcer's notification or its
// line, for a factory to hand to Qt's cache; none for any other object.
QAccessibleInterface *announcementInterfaceFor(QObject *object);
#endif

} // namespace quillmark
