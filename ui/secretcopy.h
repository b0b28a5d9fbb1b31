// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <memory>

class QMimeData;

namespace quillmark {

// A password on its way out of the program (clipboard, primary selection,
// drag): plain text only, as a rich form would read "*" or "_" as markup;
// with the platform's marks of a secret (ui/secretmarks.h), so that
// clipboard managers and histories that honour them keep no copy; wiped
// when the clipboard or the drag lets go of it. Which formats and why:
// docs/clipboard.md. Throws std::bad_alloc, with text wiped, where memory
// runs out.
std::unique_ptr<QMimeData> secretCopy(QString text);

// Whether data is such a copy, and so this program's to take back.
bool isSecretCopy(const QMimeData *data);

} // namespace quillmark
