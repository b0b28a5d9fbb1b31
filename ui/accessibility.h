// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace quillmark {

// What the accessibility bridge reports of the window, corrected where Qt
// reports it wrongly or not at all (see docs/accessibility.md). Each
// correction below is still needed on Qt 6.8: the reader test fails on 6.4
// and on 6.8 alike without any one of them.

// Puts our interface in front of Qt's for every widget asked about after: its
// extents in the screen's pixels when the desktop scales, a top-level
// window as a frame, the labels set below, without the relation Qt infers
// from the window's handler connections (every control "controls" the
// window), and for the line edits every text offset and range held to the
// text; the bridge's own text calls are guarded too (ui/bridgeguard.h).
// Once per process; later calls do nothing.
void installAccessibleInterfaces();

// A screen reader says label's text with control, as with a label's buddy,
// but for any number of controls; label is a sibling with an object name.
void setAccessibleLabel(QWidget *control, const QWidget *label);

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

} // namespace quillmark
