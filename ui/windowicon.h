// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <exception>

class QByteArray;
class QIcon;

namespace quillmark {

// Why the window icon cannot be used.
enum class IconDefect {
    Missing,           // the program's resources hold no icon
    TooShort,          // shorter than one directory with one entry
    NotIco,            // the directory is not an icon's
    NotOnePicture,     // it lists no picture or more than one
    WrongPictureShape, // the entry is not 256 by 256 at 32 bits per pixel
    PictureBeyondFile, // the picture's data run past the end
    NotPng,            // the picture is not stored as PNG
    UnreadablePng,     // the PNG does not decode to 256 by 256 with alpha
};

// An unusable window icon, as a value: the start-up words it for the user
// (ui/messages.h); what() is only a tag for logs.
class IconError : public std::exception
{
public:
    explicit IconError(IconDefect defect) noexcept;

    IconDefect defect() const noexcept;
    const char *what() const noexcept override;

private:
    IconDefect m_defect;
};

// The window icon from the application's resources. Throws IconError when
// the resource is missing or is not an icon of the expected shape,
// std::bad_alloc when there is no memory for it.
QIcon loadWindowIcon();

// Decodes an ICO image that holds exactly one picture of 256 by 256 pixels
// at 32 bits per pixel, stored as PNG. Throws IconError with the defect found
// otherwise, and std::bad_alloc when the picture finds no memory to be
// decoded into.
QIcon iconFromIco(const QByteArray &ico);

} // namespace quillmark
