// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// The colours of the window as it is painted: every caption whose colour the
// window fixes stays readable on what is actually behind it, on a light and
// on a dark desktop, and the Generate button shows its own azure face.

#include "tests/support/formdriver.h"
#include "tests/support/offscreen.h"
#include "ui/formlayout.h"
#include "ui/myform.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace quillmark {

namespace {

// Adwaita-dark-like: dark faces, light text.
QPalette darkDesktop()
{
    QPalette dark;
    const QColor face(53, 53, 53);
    const QColor text(238, 238, 236);
    // Active and Inactive get the same colours, so the painted result does not depend on whether
    // the window has the focus; the test waits only for exposure, not activation.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, face);
        dark.setColor(group, QPalette::Button, face);
        dark.setColor(group, QPalette::Base, QColor(45, 45, 45));
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Text, text);
    }
    dark.setColor(QPalette::Disabled, QPalette::Window, face);
    dark.setColor(QPalette::Disabled, QPalette::Button, face);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(145, 145, 145));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(145, 145, 145));
    return dark;
}

// WCAG 2 contrast, written out here apart from the window's own.
double contrast(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb c) {
        const auto linear = [](int v) {
            const double s = v / 255.0;
            // sRGB is linear near black: channel values up to 10 (10/255 = 0.039) take the
            // division, and 11 (0.043) already takes the power curve.
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Ordering the two luminances makes the result the same whichever colour comes first. Black
    // against white gives 1.05 / 0.05 = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Takes the background to be the colour that fills the most pixels, as thin glyphs cover less than
// what is behind them. The image must have at least one pixel, because the result of max_element
// is dereferenced unchecked.
QRgb mostCommonPixel(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    return std::max_element(counts.constKeyValueBegin(), counts.constKeyValueEnd(),
                            [](const auto &a, const auto &b) { return a.second < b.second; })
        ->first;
}

// Pixels of that colour, or within a small distance of it where a thin
// glyph is only ever drawn with smoothed edges.
int pixelsNear(const QImage &image, QRgb colour, int distance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The three channel differences are summed and the limit is inclusive: (45, 45, 132)
            // is 20 + 20 + 20 = 60 from (25, 25, 112), so a distance of 60 still counts it.
            count += std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour))
                    + std::abs(qBlue(p) - qBlue(colour))
                <= distance;
        }
    }
    return count;
}

int pixelsOf(const QImage &image, QRgb colour)
{
    return pixelsNear(image, colour, 0);
}

// The fixed 32-bit format drops transparency, so images of the same control can be compared by
// colour alone.
QImage painted(MyForm &form, const char *name)
{
    return testing::control<QWidget>(form, name)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Keeps no window between tests: each one builds its own MyForm, so a clicked option or a pressed
// button cannot leak into the next row.
class TestColours : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application object, the last moment at which a
    // platform can still be chosen.
    static void initMain() { testing::preferOffscreenPlatform(); }

private slots:
    void fixedCaptionsAreReadable_data();
    void fixedCaptionsAreReadable();
    void buttonShowsItsAzureFace();
};

void TestColours::fixedCaptionsAreReadable_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("custom");

    const QColor midnightBlue(25, 25, 112);
    // Seven controls on two desktops make 14 rows; the desktop's name in each tag keeps the tags
    // distinct.
    for (const bool dark : {false, true}) {
        const char *desktop = dark ? "dark" : "light";
        QTest::addRow("%s: title", desktop) << dark << "label1" << midnightBlue << false;
        QTest::addRow("%s: length caption", desktop) << dark << "label2" << QColor(Qt::black) << false;
        QTest::addRow("%s: length box, open", desktop) << dark << "textBox1" << QColor(Qt::black) << true;
        for (const char *name : {"checkBox1", "checkBox2", "radioButton1", "radioButton6"})
            QTest::addRow("%s: %s", desktop, name) << dark << name << midnightBlue << false;
    }
}

void TestColours::fixedCaptionsAreReadable()
{
    QFETCH(bool, dark);
    QFETCH(QString, name);
    QFETCH(QColor, text);
    QFETCH(bool, custom);

    // The application palette is shared by the whole process. It is put back before the first
    // check that can return early, so a failing row cannot leave the dark one to later rows.
    const QPalette original = QApplication::palette();
    if (dark)
        QApplication::setPalette(darkDesktop());
    MyForm form;
    QApplication::setPalette(original);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (custom)
        QTest::mouseClick(testing::control<QWidget>(form, "radioButton6"), Qt::LeftButton);

    const QImage image = painted(form, qPrintable(name));
    // The ratio below is computed from the expected colour, not the painted one, so without this
    // check a caption drawn in some other colour could still pass.
    QVERIFY2(pixelsNear(image, text.rgb(), 60) > 0, "the caption is not drawn in its own colour");
    const QRgb background = mostCommonPixel(image);
    const double ratio = contrast(text.rgb(), background);
    // 4.5:1 is the WCAG AA minimum for text of normal size.
    QVERIFY2(ratio >= 4.5,
             qPrintable(QStringLiteral("contrast %1:1 on %2").arg(ratio, 0, 'f', 2).arg(QColor(background).name())));
}

// Flat azure inside the style's frame; pressed, the face changes.
void TestColours::buttonShowsItsAzureFace()
{
    MyForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *button = testing::control<QPushButton>(form, "button1");

    const QImage up = painted(form, "button1");
    // Only exact matches count, and they must fill over half of the button, which leaves room for
    // the frame and the caption.
    QVERIFY2(pixelsOf(up, qRgb(240, 255, 255)) > up.width() * up.height() / 2,
             qPrintable(QStringLiteral("%1 azure pixels of %2")
                            .arg(pixelsOf(up, qRgb(240, 255, 255)))
                            .arg(up.width() * up.height())));
    // setDown() changes the look without emitting clicked(), so nothing connected to a click runs
    // between the two pictures.
    button->setDown(true);
    const QImage down = painted(form, "button1");
    button->setDown(false);
    QVERIFY(down != up);
}

} // namespace quillmark

QTEST_MAIN(quillmark::TestColours)
#include "tst_colours.moc"
