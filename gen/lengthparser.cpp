// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/lengthparser.h"

#include "gen/generationerror.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <span>

namespace quillmark {

namespace {

// A 32-bit length has at most ten integer digits; one more digit is enough to
// tell that a number is out of range, and digits further down never change
// the truncated value.
constexpr int keptSignificantDigits = 11;
constexpr qint64 exponentLimit = 1'000'000'000;

bool isWhiteSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Group separators that look alike, each standing for the others: the
// spaces (typed as a plain space, written by locales as a no-break space or
// a narrow one), and the apostrophes (typed as the ASCII one, written by the
// Swiss locales as U+2019).
constexpr std::array<QStringView, 3> spaceSeparators{u" ", u"\u00A0", u"\u202F"};
constexpr std::array<QStringView, 2> apostropheSeparators{u"'", u"\u2019"};
constexpr std::array<std::span<const QStringView>, 2> lookAlikeSeparators{spaceSeparators, apostropheSeparators};

// The separators that group where the locale groups with separator; empty
// when only the locale's own does.
std::span<const QStringView> lookAlikesOf(const QString &separator)
{
    for (const std::span<const QStringView> lookAlikes : lookAlikeSeparators) {
        if (std::find(lookAlikes.begin(), lookAlikes.end(), separator) != lookAlikes.end())
            return lookAlikes;
    }
    return {};
}

// Left-to-right, right-to-left and Arabic letter marks: invisible, and what
// right-to-left locales put around their signs.
bool isDirectionMark(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\u200E' || u == u'\u200F' || u == u'\u061C';
}

QString withoutDirectionMarks(QString sign)
{
    sign.removeIf(isDirectionMark);
    return sign;
}

// The decimal number of a text, as significand digits times a power of ten.
struct Decimal
{
    bool negative = false;
    QString significand; // without leading zeros, at most keptSignificantDigits
    qint64 exponent = 0;
};

class Scanner
{
public:
    Scanner(QStringView text, const QLocale &locale)
        : m_text(text)
        , m_decimalPoint(locale.decimalPoint())
        , m_groupSeparator(locale.groupSeparator())
        , m_ownSigns(locale.negativeSign() != u"-" || locale.positiveSign() != u"+")
        , m_negativeSign(withoutDirectionMarks(locale.negativeSign()))
        , m_positiveSign(withoutDirectionMarks(locale.positiveSign()))
        , m_groupLookAlikes(lookAlikesOf(m_groupSeparator))
    {
    }

    std::optional<Decimal> scan()
    {
        Decimal number;
        skipWhiteSpace();
        number.negative = takeSign();
        if (!scanDigits(number))
            return std::nullopt;
        if (!scanExponent(number))
            return std::nullopt;
        skipWhiteSpace();
        if (!atEnd())
            return std::nullopt;
        return number;
    }

private:
    bool atEnd() const { return m_position >= m_text.size(); }
    QChar current() const { return m_text[m_position]; }

    bool take(QStringView token)
    {
        if (token.isEmpty() || !m_text.sliced(m_position).startsWith(token))
            return false;
        m_position += token.size();
        return true;
    }

    bool takeGroupSeparator()
    {
        if (m_groupLookAlikes.empty())
            return take(m_groupSeparator);
        return std::any_of(m_groupLookAlikes.begin(), m_groupLookAlikes.end(),
                           [this](QStringView separator) { return take(separator); });
    }

    // An optional sign; true when it is a minus. Where the locale's signs are
    // not the ASCII ones, the keyboard's '-' and '+' stand for them, and
    // direction marks on either side of the sign are skipped.
    bool takeSign()
    {
        const qsizetype start = m_position;
        if (m_ownSigns)
            skipDirectionMarks();
        const bool negative = take(m_negativeSign) || (m_ownSigns && take(u"-"));
        if (!negative && !take(m_positiveSign) && !(m_ownSigns && take(u"+"))) {
            m_position = start;
            return false;
        }
        if (m_ownSigns)
            skipDirectionMarks();
        return negative;
    }

    void skipDirectionMarks()
    {
        while (!atEnd() && isDirectionMark(current()))
            ++m_position;
    }

    void skipWhiteSpace()
    {
        while (!atEnd() && isWhiteSpace(current()))
            ++m_position;
    }

    static void addIntegerDigit(Decimal &number, QChar digit)
    {
        if (number.significand.isEmpty() && digit == u'0')
            return;
        if (number.significand.size() < keptSignificantDigits)
            number.significand.append(digit);
        else
            ++number.exponent;
    }

    static void addFractionDigit(Decimal &number, QChar digit)
    {
        if (number.significand.size() >= keptSignificantDigits)
            return;
        --number.exponent;
        if (!number.significand.isEmpty() || digit != u'0')
            number.significand.append(digit);
    }

    bool scanDigits(Decimal &number)
    {
        bool anyDigit = false;
        while (!atEnd()) {
            if (isDigit(current())) {
                addIntegerDigit(number, current());
                ++m_position;
                anyDigit = true;
            } else if (!anyDigit || !takeGroupSeparator()) {
                break;
            }
        }
        if (take(m_decimalPoint)) {
            while (!atEnd() && isDigit(current())) {
                addFractionDigit(number, current());
                ++m_position;
                anyDigit = true;
            }
        }
        return anyDigit;
    }

    bool scanExponent(Decimal &number)
    {
        if (atEnd() || (current() != u'e' && current() != u'E'))
            return true;
        ++m_position;
        const bool negative = takeSign();
        if (atEnd() || !isDigit(current()))
            return false;
        qint64 exponent = 0;
        while (!atEnd() && isDigit(current())) {
            exponent = std::min(exponent * 10 + (current().unicode() - u'0'), exponentLimit);
            ++m_position;
        }
        number.exponent += negative ? -exponent : exponent;
        return true;
    }

    QStringView m_text;
    qsizetype m_position = 0;
    const QString m_decimalPoint;
    const QString m_groupSeparator;
    const bool m_ownSigns;
    const QString m_negativeSign;
    const QString m_positiveSign;
    const std::span<const QStringView> m_groupLookAlikes;
};

// The number truncated toward zero, or nothing when it has more than the ten
// integer digits that any 32-bit value fits in. A zero has no significand
// digits, and stays zero whatever its exponent.
std::optional<qint64> truncatedMagnitude(const Decimal &number)
{
    if (number.significand.isEmpty())
        return 0;
    const qint64 integerDigits = number.significand.size() + number.exponent;
    if (integerDigits <= 0)
        return 0;
    if (integerDigits > 10)
        return std::nullopt;
    qint64 magnitude = 0;
    for (qint64 i = 0; i < integerDigits; ++i) {
        const int digit = i < number.significand.size() ? number.significand[i].unicode() - u'0' : 0;
        magnitude = magnitude * 10 + digit;
    }
    return magnitude;
}

// The number truncated toward zero, or nothing outside the 32-bit range.
std::optional<qint32> truncatedValue(const Decimal &number)
{
    const std::optional<qint64> magnitude = truncatedMagnitude(number);
    if (!magnitude)
        return std::nullopt;
    const qint64 value = number.negative ? -*magnitude : *magnitude;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}

} // namespace

qint32 parseLength(const QString &text, const QLocale &locale)
{
    if (text.trimmed().isEmpty())
        throw GenerationError(GenerationFailure::LengthMissing, text);
    const std::optional<Decimal> number = Scanner(text, locale).scan();
    if (!number)
        throw GenerationError(GenerationFailure::LengthNotANumber, text);
    const std::optional<qint32> value = truncatedValue(*number);
    if (!value)
        throw GenerationError(GenerationFailure::LengthOutside32Bits, text);
    if (*value > maxPasswordLength)
        throw GenerationError(GenerationFailure::LengthAboveLimit, text);
    return *value;
}

QString lengthText(qint32 length, const QLocale &locale)
{
    const QString regional = locale.toString(length);
    const std::optional<Decimal> number = Scanner(regional, locale).scan();
    if (number && truncatedValue(*number) == length)
        return regional;
    return QString::number(length);
}

} // namespace quillmark
