// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/clipboard.h"

#include "gen/securememory.h"
#include "ui/secretmarks.h"

#include <QApplication>
#include <QEventLoop>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace quillmark {

namespace {

const QString plainText = QStringLiteral("text/plain");
const QString plainTextUtf8 = QStringLiteral("text/plain;charset=utf-8");
// A password on its way out (clipboard, primary selection, drag): plain text
// only, as a rich form would read "*" or "_" as markup; with the platform's
// marks of a secret, so that clipboard managers and histories that honour
// them keep no copy; wiped when the clipboard or the drag lets go of it.
class SecretMimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit SecretMimeData(QString text)
        : m_text(std::move(text))
    {
    }
    ~SecretMimeData() override { wipeUnlessShared(m_text); }

    QStringList formats() const override
    {
        QStringList offered{plainText};
        for (const SecretMark &mark : secretMarks())
            offered.append(mark.mimeType);
        return offered;
    }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType) const override
    {
        if (mimeType == plainText)
            return m_text;
        for (const SecretMark &mark : secretMarks()) {
            if (mimeType == mark.mimeType)
                return mark.value;
        }
        return {};
    }

private:
    QString m_text;
};

// How long the exit waits at most for a Wayland compositor to answer.
constexpr std::chrono::milliseconds withdrawalBound{2000};

// The empty text that takes a password's place on Wayland at the end. It
// says when another program, the compositor, has asked for it: by then the
// compositor has read the request that put it there.
class EmptyText : public QMimeData
{
public:
    QStringList formats() const override { return {plainText, plainTextUtf8}; }
    void onAsked(std::function<void()> asked) { m_asked = std::move(asked); }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType) const override
    {
        if (m_asked)
            m_asked();
        return mimeType == plainText || mimeType == plainTextUtf8 ? QByteArray() : QVariant();
    }

private:
    std::function<void()> m_asked;
};

std::unique_ptr<QMimeData> secretCopyOf(const QTextCursor &selection)
{
    // selectedText() marks line breaks with Unicode separators and keeps
    // no-break spaces; the copy has them as the document's plain text does.
    QString text = selection.selectedText();
    for (QChar &character : text) {
        if (character == QChar::ParagraphSeparator || character == QChar::LineSeparator)
            character = u'\n';
        else if (character == QChar::Nbsp)
            character = u' ';
    }
    try {
        return std::make_unique<SecretMimeData>(std::move(text));
    } catch (const std::bad_alloc &) {
        wipeUnlessShared(text);
        throw;
    }
}

// Whether a selection holds data that this process gave it. The platform
// says so where it has other programs to share with; the offscreen one never
// does, but holds nothing else, and what it holds from QClipboard::setText()
// is a plain QMimeData. Another program's data come as the platform's own
// QMimeData subclass and are not read here.
bool givenByThisProcess(const QClipboard &clipboard, QClipboard::Mode mode, const QMimeData &data)
{
    const bool owns = mode == QClipboard::Clipboard ? clipboard.ownsClipboard()
        : mode == QClipboard::Selection             ? clipboard.ownsSelection()
                                                    : clipboard.ownsFindBuffer();
    return owns || data.metaObject() == &QMimeData::staticMetaObject;
}

} // namespace

Clipboard::Clipboard(const QTextDocument &guarded, QObject *parent)
    : QObject(parent)
    , m_guarded(guarded)
{
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &Clipboard::markCopiesOfTheText);
    connect(&guarded, &QTextDocument::contentsChange, this, [this](int, int removed, int) { noteRemoval(removed); });
    // At the end of the event loop, while the window still stands and the
    // compositor can still be answered; the destructor's is for a window
    // that goes without the program ending.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &Clipboard::withdraw);
}

Clipboard::~Clipboard()
{
    withdraw();
}

QMimeData *Clipboard::copyOf(const QTextCursor &selection)
{
    // The caller (the clipboard or the drag) takes ownership.
    try {
        return secretCopyOf(selection).release();
    } catch (const std::bad_alloc &) {
        return new QMimeData;
    }
}

bool Clipboard::copy(const QTextCursor &selection, QClipboard::Mode mode)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
        return false;
    QMimeData *copy = copyOf(selection);
    // Only the secret form holds the text: anything else is the empty offer
    // of a copy that ran out of memory.
    const bool copied = qobject_cast<SecretMimeData *>(copy) != nullptr;
    clipboard->setMimeData(copy, mode);
    return copied;
}

void Clipboard::markCopiesOfTheText(QClipboard::Mode mode)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard->mimeData(mode);
    if (!data || qobject_cast<const SecretMimeData *>(data) || !givenByThisProcess(*clipboard, mode, *data)
        || !data->hasText())
        return;
    // Shares the clipboard's copy: no new one is made.
    QString text = data->text();
    try {
        if (holdsText(text))
            clipboard->setMimeData(std::make_unique<SecretMimeData>(std::move(text)).release(), mode);
    } catch (const std::bad_alloc &) {
        // Unable to tell, it offers nothing rather than perhaps a password
        // unmarked.
        clipboard->clear(mode);
    }
}

bool Clipboard::holdsText(const QString &text) const
{
    if (text.isEmpty())
        return false;
    if (text.constData() == m_justRead)
        return true;
    if (text.size() != m_justRemoved) {
        QString shown = m_guarded.toPlainText();
        const bool holds = shown.contains(text);
        wipeUnlessShared(shown);
        if (!holds)
            return false;
    }
    return !shownElsewhere(text);
}

// Text that another control shows too, and that was not read out of the
// guarded document, is that control's: the length box's copies keep Qt's
// plain form, by its keys, its menu or a screen reader's copy, wherever
// the focus is.
bool Clipboard::shownElsewhere(const QString &text) const
{
    const QList<QWidget *> widgets = QApplication::allWidgets();
    return std::ranges::any_of(widgets, [this, &text](const QWidget *widget) {
        const auto *editor = qobject_cast<const QPlainTextEdit *>(widget);
        if (editor && editor->document() == &m_guarded)
            return false;
        return widget->inputMethodQuery(Qt::ImSurroundingText).toString().contains(text);
    });
}

void Clipboard::noteTextRead(const QString &text)
{
    m_justRead = text.constData();
    QTimer::singleShot(0, this, [this] { m_justRead = nullptr; });
}

void Clipboard::noteRemoval(int removed)
{
    if (removed <= 0)
        return;
    m_justRemoved = removed;
    QTimer::singleShot(0, this, [this] { m_justRemoved = 0; });
}

void Clipboard::withdraw()
{
    // Weston keeps a copy of every text selection and, when a client clears
    // the selection or ends, offers its copy again: a cleared password
    // would outlive the program there. An empty text replaces its copy, and
    // compositors that keep nothing (sway) drop the empty text when the
    // program ends. On X11 a clipboard manager would keep an empty text.
    const bool wayland = QGuiApplication::platformName().startsWith(u"wayland");
    QEventLoop answered;
    std::vector<QPointer<EmptyText>> replacements;
    std::vector<QClipboard::Mode> unanswered;
    const auto answer = [&](QClipboard::Mode mode) {
        std::erase(unanswered, mode);
        if (unanswered.empty())
            answered.quit();
    };
    // While this program owns a selection, the clipboard hands back the very
    // object it was given; another program's text comes as Qt's own proxy.
    QClipboard *clipboard = QGuiApplication::clipboard();
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        if (!qobject_cast<const SecretMimeData *>(clipboard->mimeData(mode)))
            continue;
        if (!wayland) {
            clipboard->clear(mode);
            continue;
        }
        auto *empty = new EmptyText;
        clipboard->setMimeData(empty, mode);
        empty->onAsked([&answer, mode] { answer(mode); });
        replacements.emplace_back(empty);
        unanswered.push_back(mode);
    }
    if (replacements.empty())
        return;
    // A Wayland compositor reads nothing more of a client that has gone, and
    // Qt sends its requests only once the event loop runs. So the program
    // waits until the compositor has answered each one: Weston asks for the
    // empty text to keep its copy, and every compositor then tells its
    // clients, this one included, of the new selection, which the clipboard
    // reports as a change. Weston's request and that news arrive together.
    // The bound is for a compositor that tells nothing to a program without
    // the keyboard focus and keeps no copy either.
    connect(clipboard, &QClipboard::changed, &answered, answer);
    QTimer::singleShot(withdrawalBound, &answered, &QEventLoop::quit);
    answered.exec();
    // The clipboard may still be asked for them after the wait.
    for (const QPointer<EmptyText> &empty : replacements) {
        if (empty)
            empty->onAsked({});
    }
}

} // namespace quillmark

#include "clipboard.moc"
