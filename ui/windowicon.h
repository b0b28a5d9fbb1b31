#pragma once

class QByteArray;
class QIcon;

namespace quillmark {

// The window icon from the application's resources. Throws when the
// resource is missing or is not an icon of the expected shape.
QIcon loadWindowIcon();

// Decodes an ICO image that holds exactly one picture of 256 by 256 pixels
// at 32 bits per pixel, stored as PNG. Throws std::runtime_error otherwise.
QIcon iconFromIco(const QByteArray &ico);

} // namespace quillmark
