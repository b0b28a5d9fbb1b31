// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/windowcolours.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quillmark::colours {

namespace {

double relativeLuminance(const QColor &color)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

// On the platform the face stays the light classic shade for such a window
// whatever the theme; here the desktop's face is kept when the captions
// whose colours are fixed stay readable on it.
QColor buttonFaceFor(const QColor &desktopFace)
{
    for (const QColor &caption : {midnightBlue, black}) {
        if (contrastRatio(caption, desktopFace) < readableContrast)
            return classicButtonFace;
    }
    return desktopFace;
}

} // namespace

void setColor(QWidget *widget, QPalette::ColorRole role, const QColor &color,
              std::initializer_list<QPalette::ColorGroup> states)
{
    QPalette palette = widget->palette();
    for (const auto state : states)
        palette.setColor(state, role, color);
    widget->setPalette(palette);
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Windows' button face is Qt's button colour.
void fillWithButtonFace(QWidget *widget)
{
    QPalette palette = widget->palette();
    for (const auto state : allStates) {
        const QColor desktopFace = palette.color(state, QPalette::Button);
        const QColor face = buttonFaceFor(desktopFace);
        palette.setColor(state, QPalette::Window, face);
        // A dark theme's light grey for disabled captions would vanish on
        // the light face; the classic grey stays readable there.
        if (face != desktopFace && state == QPalette::Disabled)
            palette.setColor(state, QPalette::WindowText, grayText);
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace quillmark::colours
