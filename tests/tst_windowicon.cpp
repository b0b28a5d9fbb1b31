#include "ui/windowicon.h"

#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <QtEndian>

#include <stdexcept>

using quillmark::iconFromIco;

namespace {

QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// An ICO file of one picture whose directory entry says 256 by 256, 32 bits.
QByteArray icoOf(const QByteArray &picture, quint16 type = 1, quint16 count = 1, quint8 side = 0,
                 quint16 bits = 32)
{
    QByteArray ico(22, '\0');
    qToLittleEndian<quint16>(type, ico.data() + 2);
    qToLittleEndian<quint16>(count, ico.data() + 4);
    ico[6] = char(side);
    ico[7] = char(side);
    qToLittleEndian<quint16>(1, ico.data() + 10);
    qToLittleEndian<quint16>(bits, ico.data() + 12);
    qToLittleEndian<quint32>(quint32(picture.size()), ico.data() + 14);
    qToLittleEndian<quint32>(22, ico.data() + 18);
    return ico + picture;
}

QImage picture(int side, QImage::Format format)
{
    QImage image(side, side, format);
    image.fill(Qt::darkCyan);
    return image;
}

} // namespace

class TestWindowIcon : public QObject
{
    Q_OBJECT

private slots:
    void shippedIconIsAccepted();
    void malformedIconIsRejected_data();
    void malformedIconIsRejected();
};

void TestWindowIcon::shippedIconIsAccepted()
{
    QFile shipped(QStringLiteral(ICON_FILE));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QIcon icon = iconFromIco(shipped.readAll());
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(256, 256)});
}

void TestWindowIcon::malformedIconIsRejected_data()
{
    QTest::addColumn<QByteArray>("ico");

    const QByteArray good = pngOf(picture(256, QImage::Format_ARGB32));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("directory only") << icoOf(good).left(22);
    QTest::newRow("cursor, not icon") << icoOf(good, 2);
    QTest::newRow("two pictures") << icoOf(good, 1, 2);
    QTest::newRow("entry says 128") << icoOf(good, 1, 1, 128);
    QTest::newRow("entry says 24 bits") << icoOf(good, 1, 1, 0, 24);
    QTest::newRow("picture cut short") << icoOf(good).chopped(100);
    QTest::newRow("bitmap, not PNG") << icoOf(QByteArray(40 + 256 * 256 * 4, '\1'));
    QTest::newRow("PNG of 128") << icoOf(pngOf(picture(128, QImage::Format_ARGB32)));
    QTest::newRow("PNG without alpha") << icoOf(pngOf(picture(256, QImage::Format_RGB888)));
    QTest::newRow("broken PNG") << icoOf(good.left(8) + QByteArray(500, '\0'));
}

void TestWindowIcon::malformedIconIsRejected()
{
    QFETCH(QByteArray, ico);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, iconFromIco(ico));
}

QTEST_MAIN(TestWindowIcon)
#include "tst_windowicon.moc"
