#pragma once

#include <QPlainTextDocumentLayout>

namespace quillmark {

// Lays out a plain-text box's paragraphs as the platform's multi-line edit
// control wraps them: a line breaks at white space only, and a run without
// white space that is wider than the line is broken where the line is full,
// never after "-" or "/" as Qt's word wrap does. The box's word wrap mode
// must be QTextOption::WrapAnywhere.
//
// Qt lays out each paragraph first, breaking anywhere: that fills every
// line to the edge in time linear in the paragraph's length, and is all a
// password needs, as it holds no white space. A paragraph with white space
// (text a user typed or pasted) is then laid out once more, line by line;
// a line that Qt ended inside a run which started after white space on that
// line is shortened to end after the white space. Each line is laid out at
// most three times, so this is linear too. Qt's word-boundary modes are not:
// they search a run without a break opportunity to its end again for every
// line it fills, quadratic in the run's length.
//
// The layout also keeps every paragraph's shaped text (QTextLayout's cache):
// without it Qt drops the glyphs after each layout, and every cursor blink
// shapes and analyses the whole paragraph again to draw one line.
class WhiteSpaceWrapLayout final : public QPlainTextDocumentLayout
{
public:
    explicit WhiteSpaceWrapLayout(QTextDocument *document);

    // Every view of the box asks for a paragraph's rectangle before it reads
    // the paragraph's lines; this is where a new layout is rewrapped.
    QRectF blockBoundingRect(const QTextBlock &block) const override;

private:
    void wrapAtWhiteSpace(QTextBlock block);
};

} // namespace quillmark
