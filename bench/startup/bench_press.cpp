// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// A press of «Сгенерировать» in the real window, from the click to the
// painted output box, beside its two parts alone: generating the password
// and showing a ready one; each in the six modes the window's options make.
#include "gen/lengthparser.h"
#include "gen/passwordgenerator.h"
#include "gen/systemrandomsource.h"
#include "ui/myform.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>

namespace {

using quillmark::MyForm;

constexpr std::array lengths = {16, 10'000, 1'000'000};

// The digit left out in the modes with exclusion.
constexpr int excludedDigit = 7;

struct Mode
{
    const char *name;
    quillmark::PasswordOptions options;
};

constexpr std::array<Mode, 6> modes = {{
    {"digits", {}},
    {"digits-excluded", {.excludeDigit = true, .excludedDigit = excludedDigit}},
    {"letters", {.useLetters = true}},
    {"letters-excluded", {.excludeDigit = true, .useLetters = true, .excludedDigit = excludedDigit}},
    {"symbols", {.useLetters = true, .useSymbols = true}},
    {"symbols-excluded",
     {.excludeDigit = true, .useLetters = true, .useSymbols = true, .excludedDigit = excludedDigit}},
}};

// Counts the paints of the output box's text area, so a benchmark that
// painted nothing fails instead of reporting a time without the paint.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget *watched)
        : QObject(watched)
    {
        watched->installEventFilter(this);
    }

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
        QTest::mouseClick(custom, Qt::LeftButton);
        length = control<QLineEdit>(form, "textBox1");
        if (!custom->isChecked() || !length->isEnabled())
            qFatal("the click did not select a custom length");
        generate = control<QPushButton>(form, "button1");
        output = control<QPlainTextEdit>(form, "textBox2");
        paints = new PaintCounter(output->viewport());
    }

    // Sets the options by clicking the check boxes and stepping the spinner,
    // as a user does.
    void select(const quillmark::PasswordOptions &options)
    {
        const auto setChecked = [this](const char *name, bool checked) {
            auto *box = control<QCheckBox>(form, name);
            if (box->isChecked() != checked)
                QTest::mouseClick(box, Qt::LeftButton);
        };
        setChecked("checkBox1", options.excludeDigit);
        auto *spinner = control<QSpinBox>(form, "numericUpDown1");
        while (options.excludeDigit && spinner->value() != options.excludedDigit)
            QTest::keyClick(spinner, spinner->value() < options.excludedDigit ? Qt::Key_Up : Qt::Key_Down);
        setChecked("checkBox2", options.useLetters);
        setChecked("checkBox3", options.useSymbols);
        if (form.property("ModCheckBox1").toBool() != options.excludeDigit
            || form.property("ModCheckBox2").toBool() != options.useLetters
            || form.property("ModCheckBox3").toBool() != options.useSymbols)
            qFatal("the clicks did not set the options");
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

void press(benchmark::State &state, Window &window, const Mode &mode)
{
    const int length = int(state.range(0));
    window.select(mode.options);
    window.length->setText(QString::number(length));
    const int paintsBefore = window.paints->count;
    for (auto _ : state) {
        QTest::mouseClick(window.generate, Qt::LeftButton);
        paintOutput(window.output);
    }
    checkShown(state, window, paintsBefore, length);
}

void generate(benchmark::State &state, const Mode &mode)
{
    const QString length = QString::number(state.range(0));
    const QLocale locale;
    for (auto _ : state) {
        quillmark::SystemRandomSource source;
        benchmark::DoNotOptimize(
            quillmark::makePasswordByBatch(source, quillmark::parseLength(length, locale), mode.options));
    }
}

// Two ready passwords taken in turn, each written into the emptied box as a
// press writes it: replacing a full box in one call costs more than the
// press's clear and write.
void show(benchmark::State &state, Window &window, const Mode &mode)
{
    const int length = int(state.range(0));
    quillmark::SystemRandomSource source;
    const std::array ready = {quillmark::makePasswordByBatch(source, length, mode.options).view().toString(),
                              quillmark::makePasswordByBatch(source, length, mode.options).view().toString()};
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
    for (const Mode &mode : modes) {
        const std::string suffix = std::string("/") + mode.name;
        each(benchmark::RegisterBenchmark(("press" + suffix).c_str(),
                                          [&window, &mode](benchmark::State &state) { press(state, window, mode); }));
        each(benchmark::RegisterBenchmark(("parseLength+makePassword" + suffix).c_str(),
                                          [&mode](benchmark::State &state) { generate(state, mode); }));
        each(benchmark::RegisterBenchmark(("setPlainText+paint" + suffix).c_str(),
                                          [&window, &mode](benchmark::State &state) { show(state, window, mode); }));
    }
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
