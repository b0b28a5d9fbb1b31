// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

class QMessageLogContext;
class QString;

namespace quillmark {

// Qt's log messages go through one handler of the program's while any rule
// stands. A rule sees each message before the rules made earlier, and all of
// them before the handler that was installed ahead of the first; one that
// takes a message (holds it back, or tells the user and ends the process)
// keeps it from the rest.
class MessageRule
{
public:
    // True when the rule has taken the message. Called from any of Qt's
    // threads, and with no lock of the router's held.
    using Take = bool (*)(QtMsgType type, const QMessageLogContext &context, const QString &text);

    explicit MessageRule(Take take);
    ~MessageRule();
    Q_DISABLE_COPY_MOVE(MessageRule)

    // Hands a message on past the rule `from` and every rule made after it:
    // to the rules made before it, then to the handler installed ahead of
    // the first rule.
    static void passOn(Take from, QtMsgType type, const QMessageLogContext &context, const QString &text);

private:
    Take m_take;
};

} // namespace quillmark
