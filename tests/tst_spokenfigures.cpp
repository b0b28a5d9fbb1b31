// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/generationerror.h"
#include "gen/passwordoptions.h"
#include "gen/strength.h"
#include "ui/messages.h"

#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using quillmark::PasswordOptions;

namespace {

// What espeak-ng makes of text in Russian, as phoneme mnemonics.
QString phonemes(const QString &text)
{
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"),
                 {QStringLiteral("-v"), QStringLiteral("ru"), QStringLiteral("-q"), QStringLiteral("-x"), text});
    if (!espeak.waitForFinished(10'000) || espeak.exitStatus() != QProcess::NormalExit || espeak.exitCode() != 0)
        return {};
    return QString::fromUtf8(espeak.readAllStandardOutput());
}

// The scale words and lone zeros espeak-ng reads, in order: «M» a million
// in any form, «T» a thousand, «0» the digit zero read on its own, which is
// how a group such as «000» sounds when it is read apart.
QString scales(const QString &phonemes)
{
    static const QRegularExpression words(QStringLiteral(R"((m;\S{0,8}'on)|(t'ys;)|(n'ojl))"));
    QStringList found;
    for (const QRegularExpressionMatch &match : words.globalMatch(phonemes))
        found.append(match.hasCaptured(1)       ? QStringLiteral("M")
                         : match.hasCaptured(2) ? QStringLiteral("T")
                                                : QStringLiteral("0"));
    return found.join(u' ');
}

QString madeAnnouncement(const PasswordOptions &options, qint32 length)
{
    const QString strength = quillmark::strengthDescription(quillmark::passwordStrength(options, length));
    return quillmark::passwordMadeAnnouncement(length, strength);
}

} // namespace

// Whether espeak-ng, in Russian, reads every number a screen reader is given
// as one number: its phonemes name the millions and thousands the number
// has and no zero read on its own.
class TestSpokenFigures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readAsOneNumber_data();
    void readAsOneNumber();
};

void TestSpokenFigures::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty())
        QFAIL("espeak-ng is not installed (tools/setup.sh --tests installs it)");
}

void TestSpokenFigures::readAsOneNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const PasswordOptions digits;
    const PasswordOptions all{.useLetters = true, .useSymbols = true};
    // 16 digits: 53,2 bits; 37 165 digits: 123 459,5 bits; a million digits:
    // 3 321 928,1 bits; a million of everything: 3 906 890,6 and 5 366 394,5.
    QTest::newRow("16 digits") << madeAnnouncement(digits, 16) << "";
    QTest::newRow("thousands") << madeAnnouncement(digits, 37'165) << "T T T";
    QTest::newRow("a million digits") << madeAnnouncement(digits, 1'000'000) << "M M T M T";
    QTest::newRow("a million of everything") << madeAnnouncement(all, 1'000'000) << "M M T M T";
    QTest::newRow("the length limit in the dialog") << quillmark::spokenFailureMessage(
        quillmark::GenerationError(quillmark::GenerationFailure::LengthAboveLimit, QStringLiteral("x")))
                                                    << "M";
}

void TestSpokenFigures::readAsOneNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    const QString heard = phonemes(text);
    QVERIFY2(!heard.isEmpty(), "espeak-ng did not run");
    QVERIFY2(scales(heard) == expected, qPrintable(QStringLiteral("«%1» is read as %2").arg(text, heard)));
}

QTEST_GUILESS_MAIN(TestSpokenFigures)
#include "tst_spokenfigures.moc"
