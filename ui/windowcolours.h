// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QPalette>

#include <initializer_list>

class QWidget;

namespace quillmark::colours {

// Colours of their web names, and the classic Windows shades of the
// system colours for which Qt has no palette role.
inline const QColor azure(240, 255, 255);
inline const QColor skyBlue(135, 206, 235);
inline const QColor black(0, 0, 0);
inline const QColor midnightBlue(25, 25, 112);
inline const QColor inactiveCaption(191, 205, 219);
inline const QColor activeCaptionText(0, 0, 0);
inline const QColor grayText(109, 109, 109);
inline const QColor classicButtonFace(240, 240, 240);

// The least contrast of text with what is behind it (WCAG's level AA).
inline constexpr double readableContrast = 4.5;

inline constexpr std::initializer_list<QPalette::ColorGroup> allStates = {QPalette::Active, QPalette::Inactive,
                                                                          QPalette::Disabled};
// While disabled, text keeps the style's grey, as disabled Windows controls
// show it.
inline constexpr std::initializer_list<QPalette::ColorGroup> enabledStates = {QPalette::Active, QPalette::Inactive};

void setColor(QWidget *widget, QPalette::ColorRole role, const QColor &color,
              std::initializer_list<QPalette::ColorGroup> states = allStates);

// WCAG's contrast ratio of two colours, 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);

// Fills the widget with the button face behind the window's fixed caption
// colours: the desktop's own, or the classic light face where the desktop's
// would leave those captions unreadable (a dark theme).
void fillWithButtonFace(QWidget *widget);

} // namespace quillmark::colours
