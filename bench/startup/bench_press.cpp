// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// A press of «Сгенерировать» in the real window, from the click to the
// painted output box, beside its two parts alone: generating the password
// and showing a ready one; each in the six modes the window's options make.
// Then, at the longest length, one edit at the end of the password and a
// PageDown through it, in the output box and in a plain QPlainTextEdit
// holding the same text, Qt's own cost of the same key.
#include "presswindow.h"
#include "ui/outputbox.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>

namespace {

using namespace quillmark::bench;
using quillmark::OutputBox;

// Fails the benchmark unless every round painted the box and the last one
// left length characters in it.
void checkShown(benchmark::State &state, const PressWindow &window, int paintsBefore, int length)
{
    if (const char *error = window.notShown(paintsBefore, state.iterations(), length))
        state.SkipWithError(error);
}

void press(benchmark::State &state, PressWindow &window, const Mode &mode)
{
    const int length = int(state.range(0));
    window.select(mode, length);
    const int paintsBefore = window.paints();
    for (auto _ : state)
        window.press();
    checkShown(state, window, paintsBefore, length);
}

void generate(benchmark::State &state, const Mode &mode)
{
    const QString length = QString::number(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(quillmark::bench::generate(length, mode));
}

void show(benchmark::State &state, PressWindow &window, const Mode &mode)
{
    const int length = int(state.range(0));
    const auto ready = readyPasswords(mode, length);
    const int paintsBefore = window.paints();
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.emptyOutput();
        state.ResumeTiming();
        window.show(ready[next]);
        next ^= 1;
    }
    checkShown(state, window, paintsBefore, length);
}

// A box the edit benchmarks type into, with the paints of its text area:
// the window's OutputBox or a plain QPlainTextEdit, which offer the same
// calls for what the benchmarks do.
template <typename TextBox>
struct Box
{
    const char *name;
    TextBox *edit;
    const PaintCounter *paints;
    // Whether typed text past the window's input limit is refused.
    bool limitsInput;
};

template <typename TextBox>
int textLength(const TextBox *box)
{
    // characterCount() holds one paragraph separator more than the text.
    return box->document()->characterCount() - 1;
}

// Qt's cursor analyses the whole paragraph to find its place after a move
// or an edit outside an edit block: the untimed steps take them in one, so
// that the rounds and their profile are the key's.
template <typename TextBox>
void placeCaret(TextBox *box, int position)
{
    QTextCursor cursor(box->document());
    cursor.beginEditBlock();
    cursor.setPosition(position);
    cursor.endEditBlock();
    box->setTextCursor(cursor);
}

// Puts the password in the box, laid out and painted, unless it holds it.
template <typename TextBox>
void hold(const Box<TextBox> &box, const QString &password)
{
    if (box.edit->toPlainText() == password)
        return;
    box.edit->setPlainText(password);
    paintBox(box.edit);
}

// One key at the end of the text; each takes or adds the last character.
struct Edit
{
    const char *name;
    Qt::Key key;
    // Where the caret stands before the key, in characters before the end.
    int caretFromEnd;
    int lengthChange;
};

constexpr std::array<Edit, 3> edits = {{
    {"backspace", Qt::Key_Backspace, 0, -1},
    {"delete", Qt::Key_Delete, 1, -1},
    {"type", Qt::Key_A, 0, +1},
}};

// Puts back the last character an edit took, or takes the one it added:
// as an edit too, cheaper than giving the box the whole text again, in an
// edit block as placeCaret's move.
template <typename TextBox>
void undoEdit(TextBox *box, const QString &password)
{
    QTextCursor cursor(box->document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    if (textLength(box) < password.size())
        cursor.insertText(password.back());
    else
        cursor.deletePreviousChar();
    cursor.endEditBlock();
}

// One key, timed from its press until the box is laid out and painted
// again; the text is put back between the rounds, untimed.
template <typename TextBox>
void edit(benchmark::State &state, const Box<TextBox> &box, const Mode &mode, const Edit &edit)
{
    const QString password = readyPasswords(mode, int(state.range(0)))[0];
    hold(box, password);
    const bool refused = edit.lengthChange > 0 && box.limitsInput && password.size() >= OutputBox::maxInputLength;
    const int expectedLength = int(password.size()) + (refused ? 0 : edit.lengthChange);
    const char *error = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        placeCaret(box.edit, int(password.size()) - edit.caretFromEnd);
        paintBox(box.edit);
        const int paintsBefore = box.paints->count;
        state.ResumeTiming();
        QTest::keyClick(box.edit, edit.key);
        paintBox(box.edit);
        state.PauseTiming();
        if (!refused && box.paints->count == paintsBefore)
            error = "the box was not painted after the key";
        else if (textLength(box.edit) != expectedLength)
            error = "the key did not edit the box";
        if (textLength(box.edit) != password.size())
            undoEdit(box.edit, password);
        state.ResumeTiming();
        if (error)
            break;
    }
    if (!error && box.edit->toPlainText() != password)
        error = "the text was not put back between the rounds";
    if (error)
        state.SkipWithError(error);
    if (refused)
        state.SetLabel("refused: past the input limit");
}

// PageDown from the top, pagesFromTop at a time: the time of one.
template <typename TextBox>
void pageDown(benchmark::State &state, const Box<TextBox> &box, const Mode &mode)
{
    constexpr int pagesFromTop = 40;
    const QString password = readyPasswords(mode, int(state.range(0)))[0];
    hold(box, password);
    int page = pagesFromTop;
    const char *error = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        if (page == pagesFromTop) {
            placeCaret(box.edit, 0);
            paintBox(box.edit);
            page = 0;
        }
        const int positionBefore = box.edit->textCursor().position();
        const int paintsBefore = box.paints->count;
        state.ResumeTiming();
        QTest::keyClick(box.edit, Qt::Key_PageDown);
        paintBox(box.edit);
        state.PauseTiming();
        ++page;
        if (box.paints->count == paintsBefore)
            error = "the box was not painted after the key";
        else if (box.edit->textCursor().position() <= positionBefore)
            error = "PageDown did not move through the text";
        state.ResumeTiming();
        if (error)
            break;
    }
    if (error)
        state.SkipWithError(error);
}

// Qt's own cost of showing a password: setPlainText and the paint in the
// plain box, emptied first as the window's box is (see show).
void showInPlainBox(benchmark::State &state, const Box<QPlainTextEdit> &box, const Mode &mode)
{
    const int length = int(state.range(0));
    const auto ready = readyPasswords(mode, length);
    std::size_t next = 0;
    const char *error = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        box.edit->clear();
        const int paintsBefore = box.paints->count;
        state.ResumeTiming();
        box.edit->setPlainText(ready[next]);
        paintBox(box.edit);
        next ^= 1;
        if (box.paints->count == paintsBefore) {
            error = "the box was not painted";
            break;
        }
    }
    if (error)
        state.SkipWithError(error);
}

void atLongest(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(lengths.back())->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The edits and PageDown in one box, in one mode.
template <typename TextBox>
void registerEdits(const Box<TextBox> &box, const Mode &mode)
{
    const std::string prefix = box.name;
    const std::string suffix = std::string("/") + mode.name;
    for (const Edit &key : edits)
        atLongest(benchmark::RegisterBenchmark(
            (prefix + key.name + suffix).c_str(),
            [&box, &mode, &key](benchmark::State &state) { edit(state, box, mode, key); }));
    atLongest(benchmark::RegisterBenchmark((prefix + "pageDown" + suffix).c_str(),
                                           [&box, &mode](benchmark::State &state) { pageDown(state, box, mode); }));
}

void registerAll(PressWindow &window, const Box<OutputBox> &output, const Box<QPlainTextEdit> &plain)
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
    for (const Mode &mode : modes) {
        registerEdits(output, mode);
        registerEdits(plain, mode);
        atLongest(benchmark::RegisterBenchmark(
            (std::string(plain.name) + "setPlainText+paint/" + mode.name).c_str(),
            [&plain, &mode](benchmark::State &state) { showInPlainBox(state, plain, mode); }));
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
    PressWindow window;
    // Wrapping anywhere, as the output box breaks a password: at Qt's
    // default, word wrap, a password of one word takes Qt tens of seconds to
    // lay out.
    QPlainTextEdit plain;
    plain.setWordWrapMode(QTextOption::WrapAnywhere);
    plain.resize(window.outputBox()->size());
    plain.show();
    if (!QTest::qWaitForWindowExposed(&plain))
        qFatal("the plain box was never exposed");
    const Box<OutputBox> output{"", window.outputBox(), &window.outputPaints(), true};
    const Box<QPlainTextEdit> plainBox{"plainBox:", &plain, new PaintCounter(plain.viewport()), false};
    registerAll(window, output, plainBox);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
