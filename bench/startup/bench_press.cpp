// A press of «Сгенерировать» in the real window, from the click to the
// painted output box, beside its two parts alone: generating the password
// and showing a ready one.
#include "ui/myform.h"
#include "gen/passwordgenerator.h"
#include "gen/systemrandomsource.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

namespace {

using quillmark::MyForm;

constexpr std::array lengths = {16, 10'000, 1'000'000};

// Counts the paints of the output box's text area, so a benchmark that
// painted nothing fails instead of reporting a time without the paint.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget *watched) : QObject(watched) { watched->installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

template <typename Control>
Control *control(MyForm &window, const char *name)
{
    auto *found = window.findChild<Control *>(QString::fromLatin1(name));
    if (!found)
        qFatal("the window has no control %s", name);
    return found;
}

// The output box shown on screen, as the press leaves it.
void paintOutput(QPlainTextEdit *output)
{
    output->repaint();
    QCoreApplication::processEvents();
}

struct Window
{
    MyForm form;
    QPushButton *generate = nullptr;
    QLineEdit *length = nullptr;
    QPlainTextEdit *output = nullptr;
    PaintCounter *paints = nullptr;

    Window()
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("the window was never exposed");
        auto *custom = control<QRadioButton>(form, "radioButton6");
        auto *letters = control<QCheckBox>(form, "checkBox2");
        auto *symbols = control<QCheckBox>(form, "checkBox3");
        QTest::mouseClick(custom, Qt::LeftButton);
        QTest::mouseClick(letters, Qt::LeftButton);
        QTest::mouseClick(symbols, Qt::LeftButton);
        length = control<QLineEdit>(form, "textBox1");
        if (!custom->isChecked() || !letters->isChecked() || !symbols->isChecked() || !length->isEnabled())
            qFatal("the clicks did not select a custom length with letters and symbols");
        generate = control<QPushButton>(form, "button1");
        output = control<QPlainTextEdit>(form, "textBox2");
        paints = new PaintCounter(output->viewport());
    }
};

// Fails the benchmark unless every round painted the box and the last one
// left length characters in it.
void checkShown(benchmark::State &state, const Window &window, int paintsBefore, int length)
{
    if (window.paints->count - paintsBefore < state.iterations())
        state.SkipWithError("the output box was not painted on every round");
    else if (window.output->document()->characterCount() - 1 != length)
        state.SkipWithError("the output box does not hold the whole password");
}

void press(benchmark::State &state, Window &window)
{
    const int length = int(state.range(0));
    window.length->setText(QString::number(length));
    const int paintsBefore = window.paints->count;
    for (auto _ : state) {
        QTest::mouseClick(window.generate, Qt::LeftButton);
        paintOutput(window.output);
    }
    checkShown(state, window, paintsBefore, length);
}

void generate(benchmark::State &state)
{
    const QString length = QString::number(state.range(0));
    const QLocale locale;
    const quillmark::PasswordOptions options{false, true, true, 0};
    for (auto _ : state) {
        quillmark::SystemRandomSource source;
        benchmark::DoNotOptimize(quillmark::generatePassword(source, length, locale, options));
    }
}

// Two ready passwords taken in turn, each written into the emptied box as a
// press writes it: replacing a full box in one call costs more than the
// press's clear and write.
void show(benchmark::State &state, Window &window)
{
    const int length = int(state.range(0));
    const quillmark::PasswordOptions options{false, true, true, 0};
    quillmark::SystemRandomSource source;
    const std::array ready = {quillmark::makePassword(source, length, options).view().toString(),
                              quillmark::makePassword(source, length, options).view().toString()};
    const int paintsBefore = window.paints->count;
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.output->clear();
        state.ResumeTiming();
        window.output->setPlainText(ready[next]);
        paintOutput(window.output);
        next ^= 1;
    }
    checkShown(state, window, paintsBefore, length);
}

void registerAll(Window &window)
{
    const auto each = [](benchmark::internal::Benchmark *benchmark) {
        for (const int length : lengths)
            benchmark->Arg(length);
        benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    each(benchmark::RegisterBenchmark("press", [&window](benchmark::State &state) { press(state, window); }));
    each(benchmark::RegisterBenchmark("generatePassword", generate));
    each(benchmark::RegisterBenchmark("setPlainText+paint", [&window](benchmark::State &state) { show(state, window); }));
}

} // namespace

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // No display is needed: the window is painted into memory, as on screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Window window;
    registerAll(window);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
