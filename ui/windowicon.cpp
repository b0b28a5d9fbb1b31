#include "ui/windowicon.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

#include <stdexcept>
#include <string>

namespace quillmark {

namespace {

const QString iconResource = QStringLiteral(":/Quillmark.MyForm.resources/$this.Icon");

constexpr int directorySize = 6;
constexpr int entrySize = 16;
constexpr int pictureSide = 256;
constexpr int pictureBits = 32;
constexpr char pngSignature[] = "\x89PNG\r\n\x1a\n";

[[noreturn]] void rejectIcon(const std::string &why)
{
    throw std::runtime_error("Значок окна повреждён: " + why + ".");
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

QIcon iconFromIco(const QByteArray &ico)
{
    if (ico.size() < directorySize + entrySize)
        rejectIcon("файл слишком короткий");
    if (word(ico, 0) != 0 || word(ico, 2) != 1)
        rejectIcon("это не файл ICO");
    if (word(ico, 4) != 1)
        rejectIcon("ожидался ровно один рисунок");

    const qsizetype entry = directorySize;
    // A width or height byte of 0 stands for 256 pixels.
    if (quint8(ico[entry]) != 0 || quint8(ico[entry + 1]) != 0 || word(ico, entry + 6) != pictureBits)
        rejectIcon("ожидался рисунок 256 на 256 точек, 32 бита на точку");
    const quint32 length = dword(ico, entry + 8);
    const quint32 offset = dword(ico, entry + 12);
    if (offset > quint32(ico.size()) || length > quint32(ico.size()) - offset)
        rejectIcon("данные рисунка выходят за конец файла");

    const QByteArray png = ico.mid(offset, length);
    if (!png.startsWith(QByteArray::fromRawData(pngSignature, sizeof pngSignature - 1)))
        rejectIcon("рисунок должен храниться в формате PNG");
    QBuffer buffer;
    buffer.setData(png);
    // Only the built-in PNG reader: format probing would load every image
    // plugin, which costs the window's start-up time and memory.
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage picture = reader.read();
    if (picture.isNull() || picture.width() != pictureSide || picture.height() != pictureSide
        || !picture.hasAlphaChannel())
        rejectIcon("рисунок PNG не читается или не 256 на 256 точек с прозрачностью");
    return QIcon(QPixmap::fromImage(picture));
}

QIcon loadWindowIcon()
{
    QFile resource(iconResource);
    if (!resource.open(QIODevice::ReadOnly))
        throw std::runtime_error("Не найден значок окна в ресурсах программы.");
    return iconFromIco(resource.readAll());
}

} // namespace quillmark
