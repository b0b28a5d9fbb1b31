// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/a11y/widgetaccessible.h"

#include "ui/a11y/boundedtext.h"
#include "ui/a11y/bridgeguard.h"
#include "ui/a11y/outputboxaccessible.h"

#include <QAccessible>
#include <QDialog>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace quillmark {

namespace {

using Relations = QList<QPair<QAccessibleInterface *, QAccessible::Relation>>;

constexpr char labelProperty[] = "quillmark_accessibleLabel";

QWidget *labelOf(const QWidget &control)
{
    const QString name = control.property(labelProperty).toString();
    if (name.isEmpty() || !control.parentWidget())
        return nullptr;
    return control.parentWidget()->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
}

class WidgetAccessible final : public QAccessibleInterface
{
public:
    // qtOwn stays Qt's: its cache deletes it with the widget, as it deletes
    // ours; own, when given, is the interface in Qt's place.
    WidgetAccessible(QWidget *widget, QAccessibleInterface *qtOwn, std::unique_ptr<BoundedText> text,
                     std::unique_ptr<OutputBoxAccessible> own = nullptr)
        : m_widget(widget)
        , m_qt(qtOwn)
        , m_text(std::move(text))
        , m_own(std::move(own))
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
    QAccessibleInterface *m_qt;
    std::unique_ptr<BoundedText> m_text;
    std::unique_ptr<OutputBoxAccessible> m_own;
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

} // namespace

QAccessibleInterface *correctedWidgetInterface(QWidget *widget, QAccessibleInterface *qtOwn,
                                               std::unique_ptr<BoundedText> text)
{
    return new WidgetAccessible(widget, qtOwn, std::move(text));
}

QAccessibleInterface *correctedWidgetInterface(QWidget *widget, std::unique_ptr<OutputBoxAccessible> own)
{
    QAccessibleInterface *inner = own.get();
    return new WidgetAccessible(widget, inner, nullptr, std::move(own));
}

void setAccessibleLabel(QWidget *control, const QWidget *label)
{
    Q_ASSERT(label->parentWidget() == control->parentWidget() && !label->objectName().isEmpty());
    control->setProperty(labelProperty, label->objectName());
}

} // namespace quillmark
