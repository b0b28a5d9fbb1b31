#include "gen/generationerror.h"
#include "tests/support/formdriver.h"
#include "tests/support/offscreen.h"
#include "ui/handlerguard.h"
#include "ui/messages.h"

#include <QLocale>
#include <QTest>
#include <QWidget>

#include <cerrno>
#include <functional>
#include <stdexcept>

using quillmark::GenerationError;
using quillmark::GenerationFailure;

Q_DECLARE_METATYPE(GenerationFailure)
Q_DECLARE_METATYPE(std::function<void()>)

namespace {

// The limit as a Russian reader writes it, with no-break spaces between
// groups: the test runs under ru_RU.
const QString lengthHint =
    QStringLiteral("Введите количество символов целым числом не больше 1\u00a0000\u00a0000, например 12.");

// A window whose one handler fails as the test row says.
class FailingWindow : public QWidget
{
public:
    std::function<void()> fail;

    void handler() { fail(); }
};

} // namespace

class TestMessages : public QObject
{
    Q_OBJECT

public:
    static void initMain() { quillmark::testing::preferOffscreenPlatform(); }

private slots:
    void initTestCase();
    void failureMessage_data();
    void failureMessage();
    void systemErrorByItsCode_data();
    void systemErrorByItsCode();
    void guardShowsEachFailure_data();
    void guardShowsEachFailure();
};

void TestMessages::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

// clang-format off
void TestMessages::failureMessage_data()
{
    QTest::addColumn<GenerationFailure>("kind");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("expected");

    QTest::newRow("length missing") << GenerationFailure::LengthMissing << "   "
                                    << QStringLiteral("Длина пароля не указана.\n") + lengthHint;
    QTest::newRow("not a number") << GenerationFailure::LengthNotANumber << "abc"
                                  << QStringLiteral("Длина пароля «abc» — не число.\n") + lengthHint;
    QTest::newRow("outside 32 bits")
        << GenerationFailure::LengthOutside32Bits << "-2147483649"
        << QStringLiteral("Число «-2147483649» слишком велико по модулю для длины пароля.\n") + lengthHint;
    QTest::newRow("above the limit") << GenerationFailure::LengthAboveLimit << "1000001"
                                     << QStringLiteral("Длина пароля «1000001» больше наибольшей допустимой.\n")
                                            + lengthHint;

    // The quoted text as typed: up to forty characters whole, beyond that its
    // first forty and an ellipsis.
    const QString forty(40, u'x');
    QTest::newRow("forty characters quoted whole")
        << GenerationFailure::LengthNotANumber << forty
        << QStringLiteral("Длина пароля «%1» — не число.\n").arg(forty) + lengthHint;
    QTest::newRow("forty-one characters shortened")
        << GenerationFailure::LengthNotANumber << forty + u'y'
        << QStringLiteral("Длина пароля «%1…» — не число.\n").arg(forty) + lengthHint;
    QTest::newRow("ten million digits shortened")
        << GenerationFailure::LengthOutside32Bits << QString(10'000'000, u'9')
        << QStringLiteral("Число «%1…» слишком велико по модулю для длины пароля.\n").arg(QString(40, u'9'))
               + lengthHint;
    QTest::newRow("place markers in the text stay as typed")
        << GenerationFailure::LengthNotANumber << "%1%2"
        << QStringLiteral("Длина пароля «%1%2» — не число.\n") + lengthHint;
}
// clang-format on

void TestMessages::failureMessage()
{
    QFETCH(GenerationFailure, kind);
    QFETCH(QString, detail);
    QFETCH(QString, expected);

    QCOMPARE(quillmark::failureMessage(GenerationError(kind, detail)), expected);
}

void TestMessages::systemErrorByItsCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");

    // Named as in every language, not by the system's English description.
    QTest::newRow("known code") << EIO << "системная ошибка EIO";
    QTest::newRow("code without a name") << 4242 << "системная ошибка 4242";
}

void TestMessages::systemErrorByItsCode()
{
    QFETCH(int, code);
    QFETCH(QString, reason);

    QCOMPARE(quillmark::failureMessage(GenerationError(quillmark::RandomnessFault::SystemError, code)),
             QStringLiteral("Не удалось получить случайные данные от операционной системы (%1). "
                            "Пароль не создан; попробуйте ещё раз.")
                 .arg(reason));
}

void TestMessages::guardShowsEachFailure_data()
{
    QTest::addColumn<std::function<void()>>("fail");
    QTest::addColumn<QString>("expected");

    QTest::newRow("generation failure, worded for the user")
        << std::function<void()>([] { throw GenerationError(GenerationFailure::LengthNotANumber, "abc"); })
        << QStringLiteral("Длина пароля «abc» — не число.\n") + lengthHint;
    const QString iconSentence = QStringLiteral("Значок окна повреждён: это не файл ICO.");
    QTest::newRow("other exception, its own sentence")
        << std::function<void()>([iconSentence] { throw std::runtime_error(iconSentence.toStdString()); })
        << iconSentence;
    QTest::newRow("not an exception") << std::function<void()>([] { throw 42; })
                                      << QStringLiteral("Неизвестная ошибка.");
}

void TestMessages::guardShowsEachFailure()
{
    QFETCH(std::function<void()>, fail);
    QFETCH(QString, expected);

    FailingWindow window;
    window.fail = fail;
    const quillmark::testing::ShownDialog shown =
        quillmark::testing::answeringDialog(quillmark::guarded(&window, &FailingWindow::handler));
    QCOMPARE(shown.text, expected);
    QCOMPARE(shown.continueCaption, QStringLiteral("Продолжить"));
    QCOMPARE(shown.quitCaption, QStringLiteral("Выход"));
}

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
