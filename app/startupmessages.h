#pragma once

#include <QtContainerFwd>

namespace quillmark {

// What the program says on standard error when its start goes wrong, each
// one sentence.
void sayNoDisplay();
void sayDisplayUnreachable(const QByteArray &display);
void sayPluginsNotLoaded(const QStringList &plugins);
void sayCoreFilesAllowed(int error);
void sayMemoryOpenToOthers(int error);

} // namespace quillmark
