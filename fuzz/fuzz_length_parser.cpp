// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// libFuzzer target for quillmark::parseLength.
//
// Input: the first byte picks the locale (its value modulo the table size),
// the remaining bytes are the length box's text in UTF-8. Whatever is typed,
// the parser must give what a reference reader of its own, written here
// independently, gives: the same length, or GenerationError of the same kind
// with the text as its detail. An accepted length must also lie within the
// window's range and read back to itself from its plain decimal form and from
// the form lengthText() writes for the locale.

#include "gen/generationerror.h"
#include "gen/lengthparser.h"

#include <QLocale>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

using quillmark::GenerationError;
using quillmark::GenerationFailure;
using quillmark::lengthText;
using quillmark::parseLength;

namespace {

// The window's limit; the lower bound -2147483648 is the return type's own.
constexpr qint32 longestLength = 1'000'000;
static_assert(std::is_same_v<decltype(parseLength(QString(), QLocale())), qint32>);

// The index of each is the first byte of an input (fuzz/make_corpus.sh).
// sv_SE to fa_IR write their signs their own way: a Unicode minus, direction
// marks, both; de_CH groups with U+2019.
constexpr std::size_t localeCount = 10;

const std::array<QLocale, localeCount> &locales()
{
    static const std::array<QLocale, localeCount> table{
        QLocale::c(),
        QLocale(QStringLiteral("en_US")),
        QLocale(QStringLiteral("ru_RU")),
        QLocale(QStringLiteral("de_DE")),
        QLocale(QStringLiteral("fr_FR")),
        QLocale(QStringLiteral("sv_SE")),
        QLocale(QStringLiteral("he_IL")),
        QLocale(QStringLiteral("ar_EG")),
        QLocale(QStringLiteral("fa_IR")),
        QLocale(QStringLiteral("de_CH")),
    };
    return table;
}

// A length, or the failure the text is rejected with.
struct Outcome
{
    bool accepted = false;
    qint32 length = 0;
    GenerationFailure failure = GenerationFailure::LengthMissing;

    friend bool operator==(const Outcome &, const Outcome &) = default;
};

Outcome acceptedLength(qint32 length)
{
    return {true, length, GenerationFailure::LengthMissing};
}

Outcome rejectedWith(GenerationFailure failure)
{
    return {false, 0, failure};
}

// The contract of parseLength read a second way, to hold the scanner to: the
// grammar as one regular expression over the locale's own signs and
// separators, the value by saturating integer arithmetic on the whole digit
// string times its power of ten. Every separator of the table's locales is a
// single character, so a group may sit in a character class, which keeps
// matching linear on ten-million-character texts.
class ReferenceReader
{
public:
    explicit ReferenceReader(const QLocale &locale)
        : m_number(pattern(locale))
    {
        m_number.optimize();
    }

    Outcome read(const QString &text) const
    {
        if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); }))
            return rejectedWith(GenerationFailure::LengthMissing);
        const QRegularExpressionMatch match = m_number.match(text);
        if (!match.hasMatch())
            return rejectedWith(GenerationFailure::LengthNotANumber);
        QString integerDigits = match.captured(QStringLiteral("integer"));
        integerDigits.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
        const QString fractionDigits = match.captured(QStringLiteral("fraction"));
        if (integerDigits.isEmpty() && fractionDigits.isEmpty())
            return rejectedWith(GenerationFailure::LengthNotANumber);

        // value = digits * 10^shift, digits read as one integer.
        const QString digits = integerDigits + fractionDigits;
        const qint64 shift = exponent(match) - fractionDigits.size();
        const qint64 keptDigits = shift >= 0 ? digits.size() : std::max<qint64>(digits.size() + shift, 0);
        qint64 magnitude = 0;
        for (qint64 i = 0; i < keptDigits; ++i)
            magnitude = saturated(magnitude * 10 + (digits[i].unicode() - u'0'));
        for (qint64 i = 0; i < shift && magnitude != 0 && magnitude != beyond32Bits; ++i)
            magnitude = saturated(magnitude * 10);

        const qint64 value = match.capturedView(QStringLiteral("minus")).isEmpty() ? magnitude : -magnitude;
        if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
            return rejectedWith(GenerationFailure::LengthOutside32Bits);
        if (value > longestLength)
            return rejectedWith(GenerationFailure::LengthAboveLimit);
        return acceptedLength(qint32(value));
    }

private:
    // Out of the 32-bit range whatever the sign; every larger magnitude is
    // kept as this one.
    static constexpr qint64 beyond32Bits = qint64(1) << 32;
    // Far past any shift that leaves a digit or keeps a value in range.
    static constexpr qint64 exponentCap = qint64(1) << 50;

    static qint64 saturated(qint64 magnitude) { return std::min(magnitude, beyond32Bits); }

    // A sign as the grammar allows it before the number (name "minus") or in
    // the exponent ("exponentMinus"): the locale's own spelling less its
    // direction marks, and where that spelling is not plain ASCII, the ASCII
    // sign too, with any run of marks on either side.
    static QString sign(const QLocale &locale, const QString &minusName)
    {
        static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{061C}]"));
        const bool ownSigns = locale.negativeSign() != u"-" || locale.positiveSign() != u"+";
        const auto spellings = [ownSigns](QString regional, const QString &ascii) {
            regional.remove(marks);
            QString alternatives = QRegularExpression::escape(regional);
            if (ownSigns)
                alternatives += u'|' + QRegularExpression::escape(ascii);
            return alternatives;
        };
        const QString aroundSign = ownSigns ? QStringLiteral("[\\x{200E}\\x{200F}\\x{061C}]*") : QString();
        return QStringLiteral("(?:%1(?:(?<%2>%3)|(?:%4))%1)")
            .arg(aroundSign, minusName, spellings(locale.negativeSign(), QStringLiteral("-")),
                 spellings(locale.positiveSign(), QStringLiteral("+")));
    }

    static QString pattern(const QLocale &locale)
    {
        const auto literal = [](const QString &token) { return QRegularExpression::escape(token); };
        // Where the locale groups with a space, every space groups; where
        // with U+2019, the ASCII apostrophe as well.
        const QString group = locale.groupSeparator();
        QString groupClass = literal(group);
        if (group == QStringView(u" ") || group == QStringView(u"\u00A0") || group == QStringView(u"\u202F"))
            groupClass = QStringLiteral(" \\x{00A0}\\x{202F}");
        else if (group == QStringView(u"'") || group == QStringView(u"\u2019"))
            groupClass = QStringLiteral("'\\x{2019}");
        const QString blank = QStringLiteral("[ \\t-\\r]");
        return QStringLiteral("^%1*%2?(?<integer>(?:[0-9][0-9%3]*)?)(?:%4(?<fraction>[0-9]*))?"
                              "(?:[eE]%5?(?<exponent>[0-9]+))?%1*$")
            .arg(blank, sign(locale, QStringLiteral("minus")), groupClass, literal(locale.decimalPoint()),
                 sign(locale, QStringLiteral("exponentMinus")));
    }

    static qint64 exponent(const QRegularExpressionMatch &match)
    {
        qint64 magnitude = 0;
        for (const QChar digit : match.capturedView(QStringLiteral("exponent")))
            magnitude = std::min(magnitude * 10 + (digit.unicode() - u'0'), exponentCap);
        return match.capturedView(QStringLiteral("exponentMinus")).isEmpty() ? magnitude : -magnitude;
    }

    QRegularExpression m_number;
};

// Printable ASCII as is, everything else as \uXXXX, so the report shows
// exactly which characters were typed.
std::string shown(const QString &text)
{
    constexpr qsizetype shownLimit = 200;
    std::string out;
    for (qsizetype i = 0; i < text.size() && i < shownLimit; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c < 0x7f && c != u'\\') {
            out += char(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", unsigned(c));
            out += escaped;
        }
    }
    if (text.size() > shownLimit)
        out += "... (" + std::to_string(text.size()) + " UTF-16 units in all)";
    return out;
}

[[noreturn]] void broken(const QLocale &locale, const QString &text, const std::string &what)
{
    std::fprintf(stderr, "\nparseLength contract broken\n  locale: %s\n  text:   \"%s\"\n  %s\n",
                 locale.name().toUtf8().constData(), shown(text).c_str(), what.c_str());
    std::abort();
}

// A reader per locale; ReferenceReader has no default to fill an array with.
template <std::size_t... index>
std::array<ReferenceReader, localeCount> readersOf(std::index_sequence<index...>)
{
    return {ReferenceReader(locales()[index])...};
}

const std::array<ReferenceReader, localeCount> &referenceReaders()
{
    static const std::array<ReferenceReader, localeCount> table = readersOf(std::make_index_sequence<localeCount>{});
    return table;
}

std::string described(const Outcome &outcome)
{
    if (outcome.accepted)
        return "the length " + std::to_string(outcome.length);
    return std::string("rejection as \"") + GenerationError(outcome.failure).what() + '"';
}

// What parseLength makes of the text. A rejection must be GenerationError
// carrying the text unchanged; any other exception breaks the contract.
Outcome parsed(const QString &text, const QLocale &locale)
{
    try {
        return acceptedLength(parseLength(text, locale));
    } catch (const GenerationError &error) {
        if (error.detail() != text)
            broken(locale, text, "rejected it with the detail \"" + shown(error.detail()) + "\", not the text");
        return rejectedWith(error.kind());
    } catch (const std::exception &error) {
        broken(locale, text, std::string("threw an exception other than GenerationError: ") + error.what());
    } catch (...) {
        broken(locale, text, "threw something that is not a std::exception");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t localeIndex = data[0] % locales().size();
    const QLocale &locale = locales()[localeIndex];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const Outcome outcome = parsed(text, locale);
    const Outcome expected = referenceReaders()[localeIndex].read(text);
    if (outcome != expected)
        broken(locale, text, "gave " + described(outcome) + ", the reference reader " + described(expected));
    if (!outcome.accepted)
        return 0;
    const qint32 length = outcome.length;
    if (length > longestLength)
        broken(locale, text,
               "returned " + std::to_string(length) + ", above the upper bound " + std::to_string(longestLength));

    for (const auto &[form, written] :
         {std::pair("plain form", QString::number(length)), std::pair("regional form", lengthText(length, locale))}) {
        const Outcome again = parsed(written, locale);
        const std::string said = "returned " + std::to_string(length) + ", but its " + form + " \"" + shown(written);
        if (!again.accepted)
            broken(locale, text, said + "\" is rejected");
        if (again.length != length)
            broken(locale, text, said + "\" reads as " + std::to_string(again.length));
    }
    return 0;
}
