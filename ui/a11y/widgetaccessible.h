// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>

class QAccessibleInterface;
class QWidget;

namespace quillmark {

class BoundedText;
class OutputBoxAccessible;

// Qt's own interface for widget, qtOwn, with what it reports corrected: its
// extents in the screen's pixels when the desktop scales, a top-level
// window as a frame, the labels set below, without the relation Qt infers
// from the window's handler connections (every control "controls" the
// window), and text, when given, in place of Qt's text interfaces. A new
// interface, for a factory to hand to Qt's cache, which deletes it with the
// widget.
QAccessibleInterface *correctedWidgetInterface(QWidget *widget, QAccessibleInterface *qtOwn,
                                               std::unique_ptr<BoundedText> text);
// The same over the output box's own interface, which Qt has none in place
// of; the new interface owns it.
QAccessibleInterface *correctedWidgetInterface(QWidget *widget, std::unique_ptr<OutputBoxAccessible> own);

// A screen reader says label's text with control, as with a label's buddy,
// but for any number of controls; label is a sibling with an object name.
void setAccessibleLabel(QWidget *control, const QWidget *label);

} // namespace quillmark
