#pragma once

#include <QString>

// The characters of each category, written out apart from the generator's
// own tables so that a wrong table shows.
namespace quillmark::testing {

inline const QString digits = QStringLiteral("0123456789");
inline const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
inline const QString symbols = QStringLiteral("/*+-_");

inline QString without(QString alphabet, int digit)
{
    return alphabet.remove(QChar(u'0' + digit));
}

} // namespace quillmark::testing
