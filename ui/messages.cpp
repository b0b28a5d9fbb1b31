// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/messages.h"

#include "gen/generationerror.h"
#include "gen/lengthparser.h"
#include "gen/strength.h"
#include "ui/systemerrors.h"
#include "ui/windowicon.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTextBoundaryFinder>

#include <cstring>

namespace quillmark {

namespace {

// A pasted text can be millions of characters; the dialog quotes its start.
constexpr qsizetype quotedTextLimit = 40;

// How much of the text the quote keeps: all of it within the limit, else up
// to the last whole character that fits, so that a surrogate pair stays
// whole and a letter keeps its combining marks. A single character longer
// than the limit is cut between code points.
qsizetype quotedLength(const QString &text)
{
    if (text.size() <= quotedTextLimit)
        return text.size();
    // Whether a character ends at the limit depends on the code point after
    // it, two units at most.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text.left(quotedTextLimit + 2));
    characters.setPosition(quotedTextLimit);
    if (characters.isAtBoundary())
        return quotedTextLimit;
    if (const qsizetype start = characters.toPreviousBoundary(); start > 0)
        return start;
    const bool pairAtLimit = text[quotedTextLimit - 1].isHighSurrogate() && text[quotedTextLimit].isLowSurrogate();
    return pairAtLimit ? quotedTextLimit - 1 : quotedTextLimit;
}

// The typed text in an isolate of its own (U+2068 … U+2069), so that
// direction controls in it, a right-to-left override say, act inside the
// quote only. A pop that would end the isolate early is left out, isolates
// that the text leaves open are closed, and a line break, which would end
// the isolate with its paragraph, shows as a space.
QString isolated(QStringView text)
{
    QString inside;
    inside.reserve(text.size() + 2);
    inside.append(u'\u2068');
    qsizetype open = 0;
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++open;
            break;
        case QChar::DirPDI:
            if (open == 0)
                continue;
            --open;
            break;
        case QChar::DirB:
            inside.append(u' ');
            continue;
        default:
            break;
        }
        inside.append(c);
    }
    inside.append(QString(open + 1, u'\u2069'));
    return inside;
}

QString quoted(const QString &text)
{
    const qsizetype kept = quotedLength(text);
    const QString cut = kept < text.size() ? QStringLiteral("…") : QString();
    return u'«' + isolated(QStringView(text).first(kept)) + cut + u'»';
}

// Zero and negative lengths are accepted and make an empty password, so the
// hint names only the upper limit: on screen written as the length box reads
// it under the same regional settings, and for a screen reader in words:
// espeak-ng 1.51 reads «1 000 000» group by group whether the spaces are
// plain or no-break, and Orca 43 splits it into two words besides.
QString withLengthHint(const QString &problem, bool spoken)
{
    static_assert(maxPasswordLength == 1'000'000, "the spoken limit names one million");
    const QString limit = spoken ? QStringLiteral("одного миллиона") : lengthText(maxPasswordLength, QLocale());
    return problem + u'\n'
        + QStringLiteral("Введите количество символов целым числом не больше %1, например 12.").arg(limit);
}

QString randomnessFaultText(const GenerationError &failure)
{
    switch (failure.randomnessFault()) {
    case RandomnessFault::NotSupported:
        return QStringLiteral("система не поддерживает запрос случайных данных");
    case RandomnessFault::Interrupted:
        return QStringLiteral("запрос раз за разом прерывали сигналы");
    case RandomnessFault::NotReady:
        return QStringLiteral("генератор случайных чисел системы ещё не готов");
    case RandomnessFault::BadRequest:
        return QStringLiteral("система отвергла запрос как неверный");
    case RandomnessFault::Forbidden:
        return QStringLiteral("запрос запрещён правилами безопасности системы");
    case RandomnessFault::NoBytes:
        return QStringLiteral("система не вернула ни одного байта");
    case RandomnessFault::SystemError:
        break;
    }
    return QStringLiteral("системная ошибка %1").arg(errorCodeName(failure.systemCode()));
}

QString iconDefectText(IconDefect defect)
{
    switch (defect) {
    case IconDefect::Missing:
        break;
    case IconDefect::TooShort:
        return QStringLiteral("файл слишком короткий");
    case IconDefect::NotIco:
        return QStringLiteral("это не файл ICO");
    case IconDefect::NotOnePicture:
        return QStringLiteral("ожидался ровно один рисунок");
    case IconDefect::WrongPictureShape:
        return QStringLiteral("ожидался рисунок 256 на 256 точек, 32 бита на точку");
    case IconDefect::PictureBeyondFile:
        return QStringLiteral("данные рисунка выходят за конец файла");
    case IconDefect::NotPng:
        return QStringLiteral("рисунок должен храниться в формате PNG");
    case IconDefect::UnreadablePng:
        return QStringLiteral("рисунок PNG не читается или не 256 на 256 точек с прозрачностью");
    }
    return {};
}

// What the program writes to standard error when its start goes wrong.
constexpr char noDisplay[] =
    "не найден графический дисплей, окну негде открыться. Запустите программу в графическом сеансе "
    "или укажите дисплей: для X11 переменной DISPLAY (например, DISPLAY=:0 quillmark), для Wayland "
    "переменной WAYLAND_DISPLAY вместе с QT_QPA_PLATFORM=wayland.";
constexpr char displayUnreachable[] =
    "не удалось подключиться к дисплею X11 «%1» из переменной DISPLAY: такого X-сервера нет или он "
    "не пускает программу. Укажите в DISPLAY работающий дисплей (например, DISPLAY=:0), а для Wayland "
    "переменную WAYLAND_DISPLAY вместе с QT_QPA_PLATFORM=wayland.";
constexpr char pluginsNotLoaded[] =
    "не удалось загрузить платформенный модуль Qt (пробовались: %1), окно открыть нечем. Модуль "
    "выбирает переменная QT_QPA_PLATFORM: для X11 это xcb, для Wayland wayland.";
constexpr char waylandUnreachable[] = "не удалось подключиться к дисплею Wayland «%1» из переменной WAYLAND_DISPLAY: ";
constexpr char waylandNoCompositor[] = "композитора с таким сокетом нет или он не пускает программу.";
constexpr char waylandNoSocket[] =
    "в каталоге «%1» из переменной XDG_RUNTIME_DIR нет такого сокета или композитор не пускает программу.";
constexpr char waylandNoRuntimeDirectory[] =
    "не задана переменная XDG_RUNTIME_DIR, каталог с сокетом дисплея; задайте её (обычно /run/user/ и номер "
    "пользователя).";
constexpr char waylandAdvice[] =
    " Укажите в WAYLAND_DISPLAY работающий дисплей (например, WAYLAND_DISPLAY=wayland-0), а для X11 переменную "
    "DISPLAY вместе с QT_QPA_PLATFORM=xcb.";
constexpr char platformsRefused[] =
    "платформа Qt из переменной QT_QPA_PLATFORM не подходит программе (отклонены: %1): окно с паролем открывается "
    "только на дисплее, заданном программе, через X11 (xcb) или Wayland (wayland), а сама программа окно никому "
    "не раздаёт. Уберите переменную QT_QPA_PLATFORM или задайте в ней xcb либо wayland.";
constexpr char windowsPlatformsRefused[] =
    "платформа Qt из переменной QT_QPA_PLATFORM не подходит программе (отклонены: %1): окно с паролем открывается "
    "только на рабочем столе Windows (windows), а сама программа окно никому не раздаёт. Уберите переменную "
    "QT_QPA_PLATFORM или задайте в ней windows.";
constexpr char inputPluginsRefused[] =
    "модуль ввода Qt из переменной QT_QPA_GENERIC_PLUGINS не подходит программе (отклонены: %1): программа "
    "загружает только модули, которые читают устройства ввода этого компьютера и не слушают сеть (%2). Уберите "
    "остальные из переменной QT_QPA_GENERIC_PLUGINS или саму переменную.";
constexpr char windowsInputPluginsRefused[] =
    "модуль ввода Qt из переменной QT_QPA_GENERIC_PLUGINS не подходит программе (отклонены: %1): в Windows "
    "программа получает ввод от самой системы и таких модулей не загружает. Уберите переменную "
    "QT_QPA_GENERIC_PLUGINS.";
constexpr char x11ConnectionLost[] =
    "прервалось соединение с дисплеем X11 «%1»: X-сервер завершился или разорвал связь, и программа завершает "
    "работу.";
constexpr char waylandConnectionLost[] =
    "прервалось соединение с дисплеем Wayland «%1»: композитор завершился или разорвал связь, и программа "
    "завершает работу.";
constexpr char outOfMemory[] =
    "не хватило памяти, программа не может работать дальше и завершается. Освободите память (закройте другие "
    "программы или снимите ограничение ulimit -v) и запустите её снова.";
constexpr char coreFilesAllowed[] =
    "не удалось запретить файл дампа памяти (setrlimit RLIMIT_CORE: %1): при сбое пароль может "
    "попасть на диск. Программа всё равно запускается.";
constexpr char memoryOpenToOthers[] =
    "не удалось закрыть память программы от других процессов (prctl PR_SET_DUMPABLE: %1): отладчик "
    "или другой процесс того же пользователя может прочитать пароль. Программа всё равно запускается.";
constexpr char tracedFromOutside[] =
    "программа не запущена: к ней уже подключён отладчик или трассировщик (процесс %1), который может "
    "прочитать пароль; закройте его и запустите программу снова.";

// Names as «a», «b».
QString quotedList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted.append(u'«' + name + u'»');
    return quoted.join(u", ");
}

// The system's own description of an error, in the user's language.
QString describeError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

namespace {

QString failureText(const GenerationError &failure, bool spoken)
{
    switch (failure.kind()) {
    case GenerationFailure::LengthMissing:
        return withLengthHint(QStringLiteral("Количество символов не указано."), spoken);
    case GenerationFailure::LengthNotANumber:
        return withLengthHint(QStringLiteral("Количество символов %1 — не число.").arg(quoted(failure.detail())),
                              spoken);
    case GenerationFailure::LengthOutside32Bits:
        return withLengthHint(
            QStringLiteral("Число %1 слишком велико по модулю для количества символов.").arg(quoted(failure.detail())),
            spoken);
    case GenerationFailure::LengthAboveLimit:
        return withLengthHint(
            QStringLiteral("Количество символов %1 больше наибольшего допустимого.").arg(quoted(failure.detail())),
            spoken);
    case GenerationFailure::NoSystemRandomness:
        return QStringLiteral("Не удалось получить случайные данные от операционной системы (%1). "
                              "Пароль не создан; попробуйте ещё раз.")
            .arg(randomnessFaultText(failure));
    }
    return unknownFailureMessage();
}

} // namespace

QString failureMessage(const GenerationError &failure)
{
    return failureText(failure, false);
}

QString spokenFailureMessage(const GenerationError &failure)
{
    return failureText(failure, true);
}

namespace {

QString millionsWord(qint64 millions)
{
    if (millions % 10 == 1 && millions % 100 != 11)
        return QStringLiteral("миллион");
    if (millions % 10 >= 2 && millions % 10 <= 4 && (millions % 100 < 12 || millions % 100 > 14))
        return QStringLiteral("миллиона");
    return QStringLiteral("миллионов");
}

// A figure as a screen reader is given it, rounded as on screen: espeak-ng
// reads each group of «1 000 000» as a number of its own, so there are no
// group separators; and it reads 1000000 to 1999999 written as digits as
// «один тысяч…» (1.51), so the millions are a word.
QString spokenFigure(double value, int decimals)
{
    QLocale regional;
    regional.setNumberOptions(regional.numberOptions() | QLocale::OmitGroupSeparator);
    const QString digits = regional.toString(value, 'f', decimals);
    const qsizetype point = decimals > 0 ? digits.indexOf(regional.decimalPoint()) : digits.size();
    constexpr qsizetype millionDigits = 6;
    if (point <= millionDigits)
        return digits;
    const qsizetype head = point - millionDigits;
    const QString millions = digits.first(head);
    const QString word = millionsWord(regional.toLongLong(millions));
    const double rest = regional.toDouble(digits.mid(head));
    return rest == 0 ? millions + u' ' + word : millions + u' ' + word + u' ' + regional.toString(rest, 'f', decimals);
}

// A figure with a decimal part takes «бита» in Russian, whatever it is.
QString strengthText(const PasswordStrength &strength, QStringView pattern, bool spoken)
{
    const QLocale regional;
    const auto figure = [&](double bits) { return spoken ? spokenFigure(bits, 1) : regional.toString(bits, 'f', 1); };
    return pattern.toString().arg(figure(strength.minEntropyBits), figure(strength.shannonBits));
}

} // namespace

QString strengthToolTip(const PasswordStrength &strength)
{
    return strengthText(strength, u"Стойкость к подбору: %1 бита · энтропия: %2 бита", false);
}

// Two sentences: a reader pauses at a full stop, where it names «·» aloud.
QString strengthDescription(const PasswordStrength &strength)
{
    return strengthText(strength, u"Стойкость к подбору: %1 бита. Энтропия: %2 бита.", true);
}

// Spoken after a press while the focus stays on the button; «длина: N»
// reads right for every N, where «N символов» would need its plural.
QString passwordMadeAnnouncement(qint32 length, const QString &strength)
{
    return QStringLiteral("Пароль создан, длина: %1. %2").arg(spokenFigure(length, 0), strength);
}

// Zero and negative lengths make the empty password without a failure.
QString emptyPasswordAnnouncement()
{
    return QStringLiteral("Пароль пуст: количество символов меньше одного. Выберите длину или введите "
                          "количество символов, например 12.");
}

QString emptyPasswordDescription()
{
    return QStringLiteral("Пусто.");
}

QString unknownFailureMessage()
{
    return QStringLiteral("Неизвестная ошибка.");
}

QString pressOutOfMemoryMessage()
{
    return QStringLiteral("Не хватило памяти, пароль не создан. Уменьшите длину пароля или освободите память "
                          "(закройте другие программы) и попробуйте ещё раз.");
}

QString continueCaption()
{
    return QStringLiteral("Продолжить");
}

QString quitCaption()
{
    return QStringLiteral("Выход");
}

QString iconFailureMessage(IconDefect defect)
{
    if (defect == IconDefect::Missing)
        return QStringLiteral("Не найден значок окна в ресурсах программы.");
    return QStringLiteral("Значок окна повреждён: %1.").arg(iconDefectText(defect));
}

QString noDisplayMessage()
{
    return QString::fromUtf8(noDisplay);
}

QString displayUnreachableMessage(const QString &display)
{
    return QString::fromUtf8(displayUnreachable).arg(display);
}

QString pluginsNotLoadedMessage(const QStringList &plugins)
{
    return QString::fromUtf8(pluginsNotLoaded).arg(quotedList(plugins));
}

QString waylandUnreachableMessage(const QString &display, const QString &runtimeDirectory)
{
    QString reason;
    if (display.startsWith(u'/'))
        reason = QString::fromUtf8(waylandNoCompositor);
    else if (runtimeDirectory.isEmpty())
        reason = QString::fromUtf8(waylandNoRuntimeDirectory);
    else
        reason = QString::fromUtf8(waylandNoSocket).arg(runtimeDirectory);
    return QString::fromUtf8(waylandUnreachable).arg(display) + reason + QString::fromUtf8(waylandAdvice);
}

QString platformsRefusedMessage(const QStringList &platforms)
{
    return QString::fromUtf8(platformsRefused).arg(quotedList(platforms));
}

QString windowsPlatformsRefusedMessage(const QStringList &platforms)
{
    return QString::fromUtf8(windowsPlatformsRefused).arg(quotedList(platforms));
}

QString inputPluginsRefusedMessage(const QStringList &plugins, const QStringList &allowed)
{
    return QString::fromUtf8(inputPluginsRefused).arg(quotedList(plugins), allowed.join(u", "));
}

QString windowsInputPluginsRefusedMessage(const QStringList &plugins)
{
    return QString::fromUtf8(windowsInputPluginsRefused).arg(quotedList(plugins));
}

QString x11ConnectionLostMessage(const QString &display)
{
    return QString::fromUtf8(x11ConnectionLost).arg(display);
}

QString waylandConnectionLostMessage(const QString &display)
{
    return QString::fromUtf8(waylandConnectionLost).arg(display);
}

QString outOfMemoryMessage()
{
    return QString::fromUtf8(outOfMemory);
}

QString coreFilesAllowedMessage(int error)
{
    return QString::fromUtf8(coreFilesAllowed).arg(describeError(error));
}

QString memoryOpenToOthersMessage(int error)
{
    return QString::fromUtf8(memoryOpenToOthers).arg(describeError(error));
}

QString tracedFromOutsideMessage(qint64 tracerPid)
{
    return QString::fromUtf8(tracedFromOutside).arg(tracerPid);
}

} // namespace quillmark
