// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/windowicon.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>
#include <QtEndian>

#include <new>

namespace quillmark {

namespace {

const QString iconResource = QStringLiteral(":/Quillmark.MyForm.resources/$this.Icon");

constexpr int directorySize = 6;
constexpr int entrySize = 16;
constexpr int pictureSide = 256;
constexpr int pictureBits = 32;
// What Qt's PNG reader makes of a picture with transparency.
constexpr QImage::Format pictureFormat = QImage::Format_ARGB32;
constexpr char pngSignature[] = "\x89PNG\r\n\x1a\n";

[[noreturn]] void rejectIcon(IconDefect defect)
{
    throw IconError(defect);
}

quint16 word(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 dword(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

IconError::IconError(IconDefect defect) noexcept
    : m_defect(defect)
{
}

IconDefect IconError::defect() const noexcept
{
    return m_defect;
}

const char *IconError::what() const noexcept
{
    return "quillmark::IconError";
}

QIcon iconFromIco(const QByteArray &ico)
{
    if (ico.size() < directorySize + entrySize)
        rejectIcon(IconDefect::TooShort);
    if (word(ico, 0) != 0 || word(ico, 2) != 1)
        rejectIcon(IconDefect::NotIco);
    if (word(ico, 4) != 1)
        rejectIcon(IconDefect::NotOnePicture);

    const qsizetype entry = directorySize;
    // A width or height byte of 0 stands for 256 pixels.
    if (quint8(ico[entry]) != 0 || quint8(ico[entry + 1]) != 0 || word(ico, entry + 6) != pictureBits)
        rejectIcon(IconDefect::WrongPictureShape);
    const quint32 length = dword(ico, entry + 8);
    const quint32 offset = dword(ico, entry + 12);
    if (offset > quint32(ico.size()) || length > quint32(ico.size()) - offset)
        rejectIcon(IconDefect::PictureBeyondFile);

    const QByteArray png = ico.mid(offset, length);
    if (!png.startsWith(QByteArray::fromRawData(pngSignature, sizeof pngSignature - 1)))
        rejectIcon(IconDefect::NotPng);
    QBuffer buffer;
    buffer.setData(png);
    // Only the built-in PNG reader: format probing would load every image
    // plugin, which costs the window's start-up time and memory.
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    // The reader decodes into a picture of the size and format it finds, so
    // one allocated here first is the one it fills; a failure to allocate it
    // is a lack of memory, which the reader would report as a bad picture.
    QImage picture(pictureSide, pictureSide, pictureFormat);
    if (picture.isNull())
        throw std::bad_alloc();
    if (!reader.read(&picture) || picture.width() != pictureSide || picture.height() != pictureSide
        || !picture.hasAlphaChannel())
        rejectIcon(IconDefect::UnreadablePng);
    // The platform's pixmap is a converted copy, which may find no memory either.
    const QPixmap pixmap = QPixmap::fromImage(picture);
    if (pixmap.isNull())
        throw std::bad_alloc();
    return QIcon(pixmap);
}

QIcon loadWindowIcon()
{
    QFile resource(iconResource);
    if (!resource.open(QIODevice::ReadOnly))
        rejectIcon(IconDefect::Missing);
    return iconFromIco(resource.readAll());
}

} // namespace quillmark
