// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/messagerouter.h"

#include <QString>

#include <algorithm>
#include <mutex>
#include <vector>

namespace quillmark {

namespace {

// Qt may log from its own threads, also while a rule is made or withdrawn.
std::mutex routerMutex;
QtMessageHandler previousHandler = nullptr;
// The newest rule last.
std::vector<MessageRule::Take> rules;

// Offers the message to the rules, newest first, and gives it to the
// handler installed ahead of them if none takes it.
void offer(std::vector<MessageRule::Take> standing, QtMessageHandler last, QtMsgType type,
           const QMessageLogContext &context, const QString &text)
{
    // A rule may end the process or log on its own: the rules run unlocked.
    if (std::none_of(standing.rbegin(), standing.rend(),
                     [&](MessageRule::Take take) { return take(type, context, text); }))
        last(type, context, text);
}

void route(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    std::unique_lock lock(routerMutex);
    std::vector<MessageRule::Take> standing = rules;
    const QtMessageHandler last = previousHandler;
    lock.unlock();
    offer(std::move(standing), last, type, context, text);
}

} // namespace

MessageRule::MessageRule(Take take)
    : m_take(take)
{
    const std::lock_guard lock(routerMutex);
    if (rules.empty())
        previousHandler = qInstallMessageHandler(route);
    rules.push_back(m_take);
}

MessageRule::~MessageRule()
{
    const std::lock_guard lock(routerMutex);
    rules.erase(std::find(rules.begin(), rules.end(), m_take));
    if (rules.empty())
        qInstallMessageHandler(previousHandler);
}

void MessageRule::passOn(Take from, QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    std::unique_lock lock(routerMutex);
    std::vector<Take> older(rules.begin(), std::find(rules.begin(), rules.end(), from));
    const QtMessageHandler last = previousHandler;
    lock.unlock();
    offer(std::move(older), last, type, context, text);
}

} // namespace quillmark
