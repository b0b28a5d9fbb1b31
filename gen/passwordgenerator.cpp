#include "gen/passwordgenerator.h"

#include "gen/batchdrawer.h"
#include "gen/lengthparser.h"
#include "gen/positiondrawer.h"

#include <QLocale>

#include <algorithm>
#include <cstddef>

namespace quillmark {

namespace {

PasswordBuffer bufferFor(qint32 length)
{
    return PasswordBuffer(std::size_t(std::max(length, 0)));
}

template <typename Source>
GeneratedPassword generateFrom(Source &source, const QString &lengthText, const QLocale &locale,
                               const PasswordOptions &options)
{
    const qint32 length = parseLength(lengthText, locale);
    return {length, makePassword(source, length, options)};
}

} // namespace

PasswordBuffer makePassword(RandomSource &source, qint32 length, const PasswordOptions &options)
{
    PasswordBuffer password = bufferFor(length);
    drawByPosition(source, options, password.characters());
    return password;
}

PasswordBuffer makePassword(SystemRandomSource &source, qint32 length, const PasswordOptions &options)
{
    PasswordBuffer password = bufferFor(length);
    drawByBatch(source, options, password.characters());
    return password;
}

GeneratedPassword generatePassword(RandomSource &source, const QString &lengthText, const QLocale &locale,
                                   const PasswordOptions &options)
{
    return generateFrom(source, lengthText, locale, options);
}

GeneratedPassword generatePassword(SystemRandomSource &source, const QString &lengthText, const QLocale &locale,
                                   const PasswordOptions &options)
{
    return generateFrom(source, lengthText, locale, options);
}

} // namespace quillmark
