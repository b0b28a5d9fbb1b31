// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/a11y/bridgeguard.h"

#include "ui/outputbox.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace quillmark {

namespace {

// One item of Text.GetBoundedRanges' answer, (iisv) on the bus.
struct TextRange
{
    int start = 0;
    int end = 0;
    QString text;
    QDBusVariant data;
};

QDBusArgument &operator<<(QDBusArgument &argument, const TextRange &range)
{
    argument.beginStructure();
    argument << range.start << range.end << range.text << range.data;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, TextRange &range)
{
    argument.beginStructure();
    argument >> range.start >> range.end >> range.text >> range.data;
    argument.endStructure();
    return argument;
}

} // namespace

} // namespace quillmark

Q_DECLARE_METATYPE(quillmark::TextRange)

namespace quillmark {

namespace {

// Where Qt's bridge serves every accessible object (Qt 6.4 and 6.8), on
// the connection it names "a11y".
constexpr char bridgePath[] = "/org/a11y/atspi/accessible";
constexpr char bridgeConnection[] = "a11y";
constexpr unsigned windowCoordinates = 1; // ATSPI_COORD_TYPE_WINDOW

// Stands in the bridge's place on the accessibility bus and hands it every
// call but these, which it answers itself:
// - Text.GetRangeExtents: the bridge unites the extents of every offset of
//   the range as the client gives it, so an end of 2^31-1 makes it count
//   for ever (Qt 6.4 and 6.8); here the range is held to the text first.
// - Text.GetBoundedRanges: the bridge never replies, since its answer type
//   QList<QSpiTextRange> is not registered with QtDBus; here the answer is
//   no ranges, which a client takes as "ask otherwise".
// - EditableText.CopyText and CutText on the output box: the bridge reads
//   the text and hands it to QClipboard::setText(), plain, for any
//   clipboard manager to keep; here the box copies it as for Ctrl+C.
class BridgeGuard final : public QDBusVirtualObject
{
public:
    explicit BridgeGuard(QDBusVirtualObject *bridge)
        : QDBusVirtualObject(bridge)
        , m_bridge(bridge)
    {
    }

    QString introspect(const QString &path) const override { return m_bridge->introspect(path); }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    std::optional<QDBusMessage> textReply(const QDBusMessage &message, QAccessibleInterface &accessible) const;
    static std::optional<QDBusMessage> editableTextReply(const QDBusMessage &message, QAccessibleInterface &accessible);
    QDBusMessage rangeExtents(const QDBusMessage &message, QAccessibleInterface &accessible) const;

    QDBusVirtualObject *m_bridge;
};

bool BridgeGuard::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    // The bridge's own numbering: the path ends in the interface's id.
    QAccessibleInterface *accessible =
        QAccessible::accessibleInterface(QAccessible::Id(message.path().section(u'/', -1).toUInt()));
    std::optional<QDBusMessage> reply;
    if (accessible && message.interface() == u"org.a11y.atspi.Text")
        reply = textReply(message, *accessible);
    else if (accessible && message.interface() == u"org.a11y.atspi.EditableText")
        reply = editableTextReply(message, *accessible);
    if (!reply)
        return m_bridge->handleMessage(message, connection);
    connection.send(*reply);
    return true;
}

std::optional<QDBusMessage> BridgeGuard::textReply(const QDBusMessage &message, QAccessibleInterface &accessible) const
{
    if (message.member() == u"GetRangeExtents" && message.signature() == u"iiu" && accessible.textInterface())
        return rangeExtents(message, accessible);
    if (message.member() == u"GetBoundedRanges")
        return message.createReply(QVariant::fromValue(QList<TextRange>()));
    return std::nullopt;
}

std::optional<QDBusMessage> BridgeGuard::editableTextReply(const QDBusMessage &message,
                                                           QAccessibleInterface &accessible)
{
    auto *box = qobject_cast<OutputBox *>(accessible.object());
    if (!box || message.signature() != u"ii")
        return std::nullopt;
    const int start = message.arguments().at(0).toInt();
    const int end = message.arguments().at(1).toInt();
    if (message.member() == u"CopyText")
        return message.createReply(box->copyRange(start, end));
    if (message.member() == u"CutText")
        return message.createReply(box->cutRange(start, end));
    return std::nullopt;
}

// As the bridge answers, over the range held to the text: the union of the
// characters' extents from start to end, both included.
QDBusMessage BridgeGuard::rangeExtents(const QDBusMessage &message, QAccessibleInterface &accessible) const
{
    QAccessibleTextInterface &text = *accessible.textInterface();
    const QList<QVariant> arguments = message.arguments();
    const int count = text.characterCount();
    const int start = std::clamp(arguments.at(0).toInt(), 0, count);
    const int asked = arguments.at(1).toInt();
    const int end = std::clamp(asked == -1 ? count : asked, 0, count);
    QRect extents;
    if (start < end) {
        for (int offset = start; offset <= end; ++offset)
            extents |= text.characterRect(offset);
    }
    if (arguments.at(2).toUInt() == windowCoordinates) {
        auto *widget = qobject_cast<QWidget *>(accessible.object());
        if (QAccessibleInterface *window = widget ? QAccessible::queryAccessibleInterface(widget->window()) : nullptr)
            extents.translate(-window->rect().topLeft());
    }
    return message.createReply(QList<QVariant>{extents.x(), extents.y(), extents.width(), extents.height()});
}

// Once the bridge has registered; again after it has registered anew.
void takeBridgesPlace()
{
    QDBusConnection bus(QString::fromLatin1(bridgeConnection));
    const QString path = QString::fromLatin1(bridgePath);
    auto *bridge = qobject_cast<QDBusVirtualObject *>(bus.isConnected() ? bus.objectRegisteredAt(path) : nullptr);
    if (!bridge || dynamic_cast<BridgeGuard *>(bridge))
        return;
    bus.unregisterObject(path, QDBusConnection::UnregisterTree);
    if (!bus.registerVirtualObject(path, new BridgeGuard(bridge), QDBusConnection::SubPath))
        bus.registerVirtualObject(path, bridge, QDBusConnection::SubPath);
}

// The bridge registers right after it reports itself active: this runs
// once the events already posted have.
void whenActive(bool active)
{
    if (active)
        QMetaObject::invokeMethod(QCoreApplication::instance(), &takeBridgesPlace, Qt::QueuedConnection);
}

class ActivationWatch final : public QAccessible::ActivationObserver
{
public:
    void accessibilityActiveChanged(bool active) override { whenActive(active); }
};

} // namespace

void guardBridgeCalls()
{
    [[maybe_unused]] static const bool installed = [] {
        qDBusRegisterMetaType<TextRange>();
        qDBusRegisterMetaType<QList<TextRange>>();
        static ActivationWatch watch;
        QAccessible::installActivationObserver(&watch);
        whenActive(QAccessible::isActive());
        return true;
    }();
}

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

} // namespace quillmark
