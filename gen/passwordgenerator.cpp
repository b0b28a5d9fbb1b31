#include "passwordgenerator.h"

#include "lengthparser.h"
#include "random.h"

#include <QLocale>

#include <algorithm>

namespace quillmark {

namespace {

enum Category { Digit = 1, Letter = 2, Symbol = 3 };

constexpr int lastLetterCode = 52;
constexpr int firstSymbolCode = 53;
constexpr int lastSymbolCode = 57;
constexpr char16_t symbolTable[] = u"/*+-_";

// Letter codes 1 to 26 are a to z, 27 to 52 are A to Z.
QChar letterForCode(int code)
{
    return code <= 26 ? QChar(u'a' + code - 1) : QChar(u'A' + code - 27);
}

QChar symbolForCode(int code)
{
    return QChar(symbolTable[code - firstSymbolCode]);
}

class PositionDrawer
{
public:
    PositionDrawer(RandomSource &source, const PasswordOptions &options)
        : m_source(source)
        , m_lastCategory(!options.useLetters ? Digit : !options.useSymbols ? Letter : Symbol)
        , m_excludeDigit(options.excludeDigit)
        , m_excludedDigit(options.excludedDigit)
    {
    }

    QChar draw()
    {
        switch (drawCategory()) {
        case Letter:
            return letterForCode(random(m_source, 1, lastLetterCode));
        case Symbol:
            return symbolForCode(random(m_source, firstSymbolCode, lastSymbolCode));
        }
        return QChar(u'0' + drawDigit());
    }

private:
    int drawCategory()
    {
        return m_lastCategory == Digit ? Digit : random(m_source, Digit, m_lastCategory);
    }

    int drawDigit()
    {
        return m_excludeDigit ? random(m_source, 0, 9, m_excludedDigit) : random(m_source, 0, 9);
    }

    RandomSource &m_source;
    const int m_lastCategory;
    const bool m_excludeDigit;
    const int m_excludedDigit;
};

} // namespace

QString makePassword(RandomSource &source, qint32 length, const PasswordOptions &options)
{
    PositionDrawer drawer(source, options);
    QString password;
    password.reserve(std::max(length, 0));
    for (qint32 i = 0; i < length; ++i)
        password.append(drawer.draw());
    return password;
}

GeneratedPassword generatePassword(RandomSource &source, const QString &lengthText,
                                   const QLocale &locale, const PasswordOptions &options)
{
    const qint32 length = parseLength(lengthText, locale);
    return {length, makePassword(source, length, options)};
}

} // namespace quillmark
