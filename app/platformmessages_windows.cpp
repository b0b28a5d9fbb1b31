// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "app/platformmessages.h"

namespace quillmark {

bool isUncategorisedPlatformMessage(const QString &)
{
    return false;
}

QString unreachedDisplaySentence(const HeldMessage &)
{
    return {};
}

bool isNeedlessNotice(QtMsgType, const QString &)
{
    return false;
}

} // namespace quillmark
