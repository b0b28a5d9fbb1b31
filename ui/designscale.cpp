#include "ui/designscale.h"

#include "ui/captionstyle.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cmath>

namespace quillmark {

namespace {

constexpr double designCellWidth = 6.0;
constexpr double designCellHeight = 13.0;

// Windows takes the average character width over the Latin alphabet, not
// the font's own average-width field; so does this scale.
double averageCharWidth(const QFontMetricsF &metrics)
{
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return metrics.horizontalAdvance(alphabet) / alphabet.size();
}

int scaled(int value, double factor)
{
    return int(std::lround(value * factor));
}

} // namespace

DesignScale::DesignScale(const QFont &font)
{
    const QFontMetricsF metrics(font);
    m_factor = QSizeF(averageCharWidth(metrics) / designCellWidth, metrics.height() / designCellHeight);
}

QPoint DesignScale::point(int x, int y) const
{
    return {scaled(x, m_factor.width()), scaled(y, m_factor.height())};
}

QSize DesignScale::size(int width, int height) const
{
    return {scaled(width, m_factor.width()), scaled(height, m_factor.height())};
}

void DesignScale::place(QWidget *control, int x, int y, int width, int height) const
{
    control->setGeometry(QRect(point(x, y), size(width, height)));
}

void DesignScale::placeAutoSized(QWidget *control, const QString &caption, int x, int y) const
{
    QSize fitted = control->sizeHint();
    // Qt measures a trailing line break as one more, empty line; Windows does not.
    const qsizetype emptyLines = caption.count(u'\n') - shownCaption(caption).count(u'\n');
    fitted.rheight() -= int(emptyLines * control->fontMetrics().lineSpacing());
    control->setGeometry(QRect(point(x, y), fitted));
}

} // namespace quillmark
