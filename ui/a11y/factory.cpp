// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/a11y/factory.h"

#include "ui/a11y/announcer.h"
#include "ui/a11y/boundedtext.h"
#include "ui/a11y/bridgeguard.h"
#include "ui/a11y/outputboxaccessible.h"
#include "ui/a11y/widgetaccessible.h"
#include "ui/outputbox.h"

#include <QAccessible>
#include <QWidget>

namespace quillmark {

namespace {

// Qt makes its widget interfaces only in a factory of its own that it does
// not export, so the one way to Qt's interface is to ask
// QAccessible::queryAccessibleInterface while ours stands aside; Qt's cache
// keeps that interface too, beside the one we make of it.
QAccessibleInterface *qtInterfaceFor(QObject *object)
{
    static bool askingQt = false;
    if (askingQt)
        return nullptr;
    askingQt = true;
    QAccessibleInterface *own = QAccessible::queryAccessibleInterface(object);
    askingQt = false;
    return own;
}

// One interface of ours per object, each over Qt's own, never over another of
// ours: while Qt is asked, this factory answers nothing. Qt has none that
// reads the output box's text: it gets one of ours.
QAccessibleInterface *accessibleFactory(const QString &, QObject *object)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (QAccessibleInterface *announcement = announcementInterfaceFor(object))
        return announcement;
#endif
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (auto *box = qobject_cast<OutputBox *>(widget))
        return correctedWidgetInterface(box, std::make_unique<OutputBoxAccessible>(box));
    QAccessibleInterface *qtOwn = qtInterfaceFor(object);
    return qtOwn ? correctedWidgetInterface(widget, qtOwn, boundedTextFor(widget, qtOwn)) : nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(&accessibleFactory);
        guardBridgeCalls();
        return true;
    }();
}

} // namespace quillmark
