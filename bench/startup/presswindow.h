// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

// What a press benchmark does, whichever harness times it: the real window
// driven as a user drives it, in the six modes (bench/modes.h). bench_press
// times it with Google Benchmark, press_timer with Qt's clock where Google
// Benchmark is not available (the Windows build).
#include "bench/modes.h"
#include "gen/securememory.h"
#include "ui/myform.h"
#include "ui/outputbox.h"

#include <QObject>
#include <QString>

#include <array>

class QLineEdit;
class QPushButton;

namespace quillmark::bench {

inline constexpr std::array lengths = {16, 10'000, 1'000'000};

// Counts the paints of the output box's text area, so a benchmark that
// painted nothing fails instead of reporting a time without the paint.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget *watched);

    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// A box shown on screen, as a press or an edit leaves it.
void paintBox(QWidget *box);

// The password a press makes, from the length as typed, with a new kernel
// source as each press takes one.
PasswordBuffer generate(const QString &length, const Mode &mode);

// Two ready passwords, for the box to be given each in turn: the same text
// again might be shown cheaper than a new one.
std::array<QString, 2> readyPasswords(const Mode &mode, int length);

// The real window, shown, with a custom length selected.
class PressWindow
{
public:
    PressWindow();

    // Sets the options by clicking the check boxes and stepping the spinner,
    // as a user does, and types the length.
    void select(const Mode &mode, int length);

    // A click on «Сгенерировать», until the output box is painted.
    void press();

    // Writes a ready password into the box as a press writes it, and paints
    // it; the box is emptied first, apart, as a press empties it before the
    // password is made: replacing a full box in one call costs more.
    void emptyOutput();
    void show(const QString &password);

    // Why the rounds since paintsBefore were no rounds of a press of length
    // characters (the box was not painted each time, or does not hold the
    // whole password), or nullptr if they were.
    const char *notShown(int paintsBefore, long long rounds, int length) const;

    int paints() const { return paintCounter->count; }
    const PaintCounter &outputPaints() const { return *paintCounter; }

    // The output box, for the keys an edit benchmark types into it.
    OutputBox *outputBox() const { return output; }

private:
    MyForm form;
    QPushButton *generateButton = nullptr;
    QLineEdit *lengthBox = nullptr;
    OutputBox *output = nullptr;
    PaintCounter *paintCounter = nullptr;
};

} // namespace quillmark::bench
