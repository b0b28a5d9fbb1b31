#pragma once

class QString;

namespace quillmark {

// Writes one sentence of the program's own to standard error.
void sayOnStandardError(const QString &sentence);

} // namespace quillmark
