// libFuzzer target for quillmark::parseLength.
//
// Input: the first byte picks the locale (its value modulo the table size),
// the remaining bytes are the length box's text in UTF-8. Whatever is typed,
// the parser must either throw GenerationError or return a length within the
// window's range that reads back to itself from its plain decimal form.

#include "gen/generationerror.h"
#include "gen/lengthparser.h"

#include <QLocale>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

using quillmark::GenerationError;
using quillmark::parseLength;

namespace {

// The window's limit; the lower bound -2147483648 is the return type's own.
constexpr qint32 longestLength = 1'000'000;
static_assert(std::is_same_v<decltype(parseLength(QString(), QLocale())), qint32>);

const std::array<QLocale, 5> &locales()
{
    static const std::array<QLocale, 5> table{
        QLocale::c(), QLocale(QStringLiteral("en_US")), QLocale(QStringLiteral("ru_RU")),
        QLocale(QStringLiteral("de_DE")), QLocale(QStringLiteral("fr_FR")),
    };
    return table;
}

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

// The length, or nothing when the text was rejected with GenerationError;
// any other exception breaks the contract.
std::pair<bool, qint32> parsed(const QString &text, const QLocale &locale)
{
    try {
        return {true, parseLength(text, locale)};
    } catch (const GenerationError &) {
        return {false, 0};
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
    const QLocale &locale = locales()[data[0] % locales().size()];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const auto [accepted, length] = parsed(text, locale);
    if (!accepted)
        return 0;
    if (length > longestLength)
        broken(locale, text,
               "returned " + std::to_string(length) + ", above the upper bound " + std::to_string(longestLength));

    const QString plain = QString::number(length);
    const auto [plainAccepted, again] = parsed(plain, locale);
    if (!plainAccepted)
        broken(locale, text,
               "returned " + std::to_string(length) + ", but its plain form \"" + shown(plain) + "\" is rejected");
    if (again != length)
        broken(locale, text,
               "returned " + std::to_string(length) + ", but its plain form \"" + shown(plain) + "\" reads as "
                   + std::to_string(again));
    return 0;
}
