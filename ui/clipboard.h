// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

namespace quillmark {

// Takes back the program's secret copies (ui/secretcopy.h) that the
// clipboard and the primary selection still hold, so that nothing is handed
// to a clipboard manager or kept by a compositor once the program ends;
// text from anywhere else is left alone. It does so when the event loop
// ends, while the compositor can still be answered, and when it goes.
class Clipboard final : public QObject
{
    Q_OBJECT

public:
    explicit Clipboard(QObject *parent = nullptr);
    ~Clipboard() override;

private:
    enum class Wait { ForTheCompositor, No };
    static void takeBack(Wait wait);
};

} // namespace quillmark
