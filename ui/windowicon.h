// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

class QByteArray;
class QIcon;

namespace quillmark {

// What iconFromIco() found wrong with an ICO file.
enum class IconDefect {
    TooShort,          // shorter than one directory with one entry
    NotIco,            // the directory is not an icon's
    NotOnePicture,     // it lists no picture or more than one
    WrongPictureShape, // the entry is not 256 by 256 at 32 bits per pixel
    PictureBeyondFile, // the picture's data run past the end
    NotPng,            // the picture is not stored as PNG
    UnreadablePng,     // the PNG does not decode to 256 by 256 with alpha
};

// The window icon from the application's resources. Throws std::runtime_error
// when the resource is missing (what() is iconMissingMessage()) or is not an
// icon of the expected shape, std::bad_alloc when there is no memory for it.
QIcon loadWindowIcon();

// Decodes an ICO image that holds exactly one picture of 256 by 256 pixels
// at 32 bits per pixel, stored as PNG. Throws std::runtime_error otherwise,
// its what() the UTF-8 of iconDamagedMessage() for the defect found, and
// std::bad_alloc when the picture finds no memory to be decoded into.
QIcon iconFromIco(const QByteArray &ico);

} // namespace quillmark
