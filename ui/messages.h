// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtContainerFwd>
#include <QtGlobal>

class QString;

namespace quillmark {

class GenerationError;
struct PasswordStrength;
enum class IconDefect;

// Every sentence the program shows its user, in one place.

// Why the press made no password, and for a rejected length what to type.
QString failureMessage(const GenerationError &failure);
// The same as a screen reader should speak it: numbers a synthesiser would
// read digit group by digit group are in words.
QString spokenFailureMessage(const GenerationError &failure);
// A failure that carries no text of its own.
QString unknownFailureMessage();
// A press that ran out of memory; the window goes on.
QString pressOutOfMemoryMessage();

// How hard the passwords of a press are to guess: the output box's tool tip,
// and in words a screen reader speaks well, its accessible description.
QString strengthToolTip(const PasswordStrength &strength);
QString strengthDescription(const PasswordStrength &strength);
// What a screen reader says when a press has made a password of length,
// and when it has made the empty password; the figures a reader is given
// are written as a synthesiser reads them as one number.
QString passwordMadeAnnouncement(qint32 length, const QString &strength);
QString emptyPasswordAnnouncement();
// The output box's accessible description while it holds no password.
QString emptyPasswordDescription();

// The failure dialog's two buttons.
QString continueCaption();
QString quitCaption();

// The window icon is missing from the program's resources, or broken.
QString iconFailureMessage(IconDefect defect);

// A start that cannot open a window: no display at all, a display that
// does not answer, no platform plugin that loads.
QString noDisplayMessage();
QString displayUnreachableMessage(const QString &display);
QString pluginsNotLoadedMessage(const QStringList &plugins);
// A Wayland display named in WAYLAND_DISPLAY that does not answer. A name
// that is not a path is a socket in runtimeDirectory, from XDG_RUNTIME_DIR
// (empty when that is not set).
QString waylandUnreachableMessage(const QString &display, const QString &runtimeDirectory);
// Platforms asked for in QT_QPA_PLATFORM that the window does not open on,
// on Linux and on Windows.
QString platformsRefusedMessage(const QStringList &platforms);
QString windowsPlatformsRefusedMessage(const QStringList &platforms);
// Plugins asked for in QT_QPA_GENERIC_PLUGINS outside the allowed ones on
// Linux; on Windows, which loads none.
QString inputPluginsRefusedMessage(const QStringList &plugins, const QStringList &allowed);
QString windowsInputPluginsRefusedMessage(const QStringList &plugins);

// The display server went away under the running window; display is the
// value of DISPLAY or WAYLAND_DISPLAY.
QString x11ConnectionLostMessage(const QString &display);
QString waylandConnectionLostMessage(const QString &display);

// An allocation failed and the program cannot go on.
QString outOfMemoryMessage();

// A start that could not close the process to core files or other processes;
// error is the errno of the failed call.
QString coreFilesAllowedMessage(int error);
QString memoryOpenToOthersMessage(int error);
// A start refused because another process, tracerPid, already traces the
// program and could read the password.
QString tracedFromOutsideMessage(qint64 tracerPid);

} // namespace quillmark
