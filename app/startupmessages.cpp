/*
 * Turns a start-up problem into one message on standard error. Each public function decodes a
 * UTF-8 template, fills in its %1 if it has one, and passes the sentence to a single writer that
 * adds the program's prefix and a newline. Nothing here keeps state or ends the process, so the
 * caller decides whether the start goes on.
 */
#include "app/startupmessages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstring>

namespace quillmark {

namespace {

// Every sentence the program itself writes to standard error.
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
constexpr char coreFilesAllowed[] =
    "не удалось запретить файл дампа памяти (setrlimit RLIMIT_CORE: %1): при сбое пароль может "
    "попасть на диск. Программа всё равно запускается.";
constexpr char memoryOpenToOthers[] =
    "не удалось закрыть память программы от других процессов (prctl PR_SET_DUMPABLE: %1): отладчик "
    "или другой процесс того же пользователя может прочитать пароль. Программа всё равно запускается.";

void say(const QString &sentence)
{
    // The sentence is an argument, not the format, so a percent sign in a display name prints as
    // it is. The temporary byte array lives until the call ends, which keeps constData() valid.
    std::fprintf(stderr, "quillmark: %s\n", sentence.toLocal8Bit().constData());
}

// The system's own description, in the language of the user's locale.
QString describe(int error)
{
    // strerror() answers in the locale's encoding, unlike the UTF-8 templates.
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

void sayNoDisplay()
{
    say(QString::fromUtf8(noDisplay));
}

void sayDisplayUnreachable(const QByteArray &display)
{
    say(QString::fromUtf8(displayUnreachable).arg(QString::fromLocal8Bit(display)));
}

void sayPluginsNotLoaded(const QStringList &plugins)
{
    QStringList quoted;
    // Quoted before joining, so xcb and wayland fill %1 as «xcb», «wayland».
    for (const QString &plugin : plugins)
        quoted.append(u'«' + plugin + u'»');
    say(QString::fromUtf8(pluginsNotLoaded).arg(quoted.join(u", ")));
}

void sayCoreFilesAllowed(int error)
{
    say(QString::fromUtf8(coreFilesAllowed).arg(describe(error)));
}

// Takes the errno value as a parameter, because later library calls may overwrite errno itself.
void sayMemoryOpenToOthers(int error)
{
    say(QString::fromUtf8(memoryOpenToOthers).arg(describe(error)));
}

} // namespace quillmark
