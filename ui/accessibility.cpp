// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QPointer>
#include <QRectF>
#include <QScreen>
#include <QWidget>

namespace quillmark {

namespace {

using Relations = QList<QPair<QAccessibleInterface *, QAccessible::Relation>>;

constexpr char labelProperty[] = "quillmark_accessibleLabel";

// Qt's bridge (6.4 and 6.8) reports rect() as Qt keeps it, in
// device-independent pixels; readers and magnifiers aim in the screen's. Qt
// scales about the screen's top left, which it keeps the same in both.
QRect inScreenPixels(const QRect &rect, const QWidget &widget)
{
    const qreal ratio = widget.devicePixelRatio();
    const QScreen *screen = widget.screen();
    if (rect.isEmpty() || ratio == 1.0 || !screen)
        return rect;
    const QPointF origin = screen->geometry().topLeft();
    const QPointF topLeft = origin + (QPointF(rect.topLeft()) - origin) * ratio;
    return QRectF(topLeft, QSizeF(rect.size()) * ratio).toRect();
}

QWidget *labelOf(const QWidget &control)
{
    const QString name = control.property(labelProperty).toString();
    if (name.isEmpty() || !control.parentWidget())
        return nullptr;
    return control.parentWidget()->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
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
    QString text(QAccessible::Text t) const override { return m_qt->text(t); }
    void setText(QAccessible::Text t, const QString &text) override { m_qt->setText(t, text); }
    QAccessible::State state() const override { return m_qt->state(); }
    QColor foregroundColor() const override { return m_qt->foregroundColor(); }
    QColor backgroundColor() const override { return m_qt->backgroundColor(); }
    void *interface_cast(QAccessible::InterfaceType type) override { return m_qt->interface_cast(type); }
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
    QAccessibleInterface *m_qt;
};

Relations WidgetAccessible::relations(QAccessible::Relation match) const
{
    Relations kept;
    if (!m_widget)
        return kept;
    for (const auto &relation : m_qt->relations(match)) {
        const bool controlsItsWindow = relation.second == QAccessible::Controlled && relation.first
            && relation.first->object() == m_widget->window();
        if (!controlsItsWindow)
            kept.append(relation);
    }
    addLabels(kept, match);
    return kept;
}

void WidgetAccessible::addLabels(Relations &relations, QAccessible::Relation match) const
{
    if (match & QAccessible::Label) {
        if (QWidget *label = labelOf(*m_widget))
            relations.append({QAccessible::queryAccessibleInterface(label), QAccessible::Label});
    }
    if ((match & QAccessible::Labelled) && m_widget->parentWidget()) {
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
    if (askingQt)
        return nullptr;
    askingQt = true;
    QAccessibleInterface *own = QAccessible::queryAccessibleInterface(object);
    askingQt = false;
    return own;
}

QAccessibleInterface *accessibleFactory(const QString &, QObject *object)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (auto *announcer = qobject_cast<Announcer *>(object))
        return new AnnouncementAccessible(announcer);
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
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(&accessibleFactory);
        return true;
    }();
}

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
    m_message = message;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QObject *Announcer::line() const
{
    return m_line;
}
#endif

} // namespace quillmark
