// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace quillmark::layout {

// The window's one picture: every control's name, caption, place and tab
// index, in creation order. The window is built from it, the widget tests
// check against it, and the build writes it out as layout.json for the
// window scripts. Moving a control is an edit here and nowhere else.
//
// Positions are design pixels for a font whose average character cell is
// designCell; the window scales them by its actual font. A control sized to
// its caption lists its size at the design font, for the scripts' aim only.

inline constexpr int designCellWidth = 6;
inline constexpr int designCellHeight = 13;
inline constexpr int clientWidth = 303;
inline constexpr int clientHeight = 440;

inline constexpr std::string_view windowName = "MyForm";
inline constexpr std::string_view windowTitle = "Генератор паролей";

enum class Sizing { Fixed, ToCaption };

struct Control
{
    std::string_view name;
    std::string_view caption;        // UTF-8; empty where the control shows none
    std::string_view accessibleName; // for controls without a caption of their own
    int x, y, width, height;
    int tabIndex;
    Sizing sizing = Sizing::Fixed;
    int presetLength = 0;          // the length a preset button stands for, else 0
    std::string_view labelledBy{}; // the label a screen reader says with the control
};

inline constexpr std::array<Control, 15> controls = {{
    {"textBox1", "0", "Количество символов", 12, 97, 133, 20, 0, Sizing::Fixed, 0, "label2"},
    {"label1", "Генератор паролей\r\n", "", 6, 9, 292, 36, 1, Sizing::ToCaption},
    {"label2", " Количество символов", "", 6, 58, 122, 13, 2, Sizing::ToCaption},
    {"button1", "Сгенерировать", "", 12, 227, 279, 34, 3},
    {"textBox2", "", "Пароль", 12, 267, 279, 164, 4},
    {"checkBox1", "Исключение", "", 12, 169, 89, 17, 5, Sizing::ToCaption},
    {"numericUpDown1", "", "Исключаемая цифра", 12, 192, 47, 20, 6},
    {"checkBox2", "Использовать буквы", "", 12, 123, 133, 17, 7, Sizing::ToCaption},
    {"checkBox3", "Использовать символы\r\n", "", 12, 146, 148, 17, 8, Sizing::ToCaption},
    {"radioButton1", "4", "", 12, 74, 31, 17, 9, Sizing::ToCaption, 4, "label2"},
    {"radioButton2", "6", "", 49, 74, 31, 17, 9, Sizing::ToCaption, 6, "label2"},
    {"radioButton3", "8", "", 86, 74, 31, 17, 9, Sizing::ToCaption, 8, "label2"},
    {"radioButton4", "10", "", 123, 74, 37, 17, 9, Sizing::ToCaption, 10, "label2"},
    {"radioButton5", "16", "", 166, 74, 37, 17, 9, Sizing::ToCaption, 16, "label2"},
    {"radioButton6", "свое число", "", 209, 74, 81, 17, 9, Sizing::ToCaption, 0, "label2"},
}};

// What a screen reader calls the control: its accessible name, else its
// caption without the blanks and line breaks around it, which the reader
// would otherwise speak as pauses and a braille display show as cells.
constexpr std::string_view spokenName(const Control &row)
{
    if (!row.accessibleName.empty())
        return row.accessibleName;
    std::string_view name = row.caption;
    constexpr std::string_view blanks = " \r\n";
    name.remove_prefix(std::min(name.find_first_not_of(blanks), name.size()));
    name.remove_suffix(name.size() - (name.find_last_not_of(blanks) + 1));
    return name;
}

// The row of the control with this object name, or nullptr.
constexpr const Control *find(std::string_view name)
{
    for (const Control &row : controls) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

} // namespace quillmark::layout
