// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/clipboard.h"

#include "ui/secretcopy.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace quillmark {

namespace {

const QString plainText = QStringLiteral("text/plain");
const QString plainTextUtf8 = QStringLiteral("text/plain;charset=utf-8");

// How long the exit waits at most for a Wayland compositor to answer.
constexpr std::chrono::milliseconds withdrawalBound{2000};

// The empty text that takes a password's place on Wayland. It says when
// another program, the compositor, has asked for it: by then the compositor
// has read the request that put it there.
class EmptyText final : public QMimeData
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

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(u"wayland");
}

} // namespace

Clipboard::Clipboard(QObject *parent)
    : QObject(parent)
{
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [] { takeBack(Wait::ForTheCompositor); });
}

// A window that goes while the program runs on: the event loop that runs on
// hands the compositor its news.
Clipboard::~Clipboard()
{
    takeBack(Wait::No);
}

void Clipboard::takeBack(Wait wait)
{
    // Weston keeps a copy of every text selection and, when a client clears
    // the selection or ends, offers its copy again: a cleared password
    // would outlive the program there. An empty text replaces its copy, and
    // compositors that keep nothing (sway) drop the empty text when the
    // program ends. On X11 a clipboard manager would keep an empty text.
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
        if (!isSecretCopy(clipboard->mimeData(mode)))
            continue;
        if (!onWayland()) {
            clipboard->clear(mode);
            continue;
        }
        auto replacement = std::make_unique<EmptyText>();
        EmptyText *empty = replacement.get();
        clipboard->setMimeData(replacement.release(), mode);
        if (wait == Wait::No)
            continue;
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
