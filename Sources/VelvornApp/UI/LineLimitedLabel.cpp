/*
 * Wraps or cuts a text to a limited number of lines and paints them, with a cache at each stage.
 * Wrapped lines are kept for one width, and both the height calculation and painting draw on them;
 * painting adds a shaped form of the same lines. A new text or font empties every stage, a new
 * width only the lines and their shaped form, and a new colour none.
 */
#include "UI/LineLimitedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace velvorn {

LineLimitedLabel::LineLimitedLabel(const QString& text, int maxLines, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_maxLines(std::max(1, maxLines))
    , m_color(palette().color(QPalette::WindowText))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void LineLimitedLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The caches go before the layout is told, since it will ask for the size hint again.
    textOrFontChanged();
    if (sizeFollowsText())
        updateGeometry();
    update();
}

bool LineLimitedLabel::sizeFollowsText() const
{
    // With several lines the wrapped height depends on the text. A one-line label of fixed width,
    // or one whose horizontal policy ignores the hint, only needs a repaint.
    if (m_maxLines != 1)
        return true;
    // One line is one line high whatever it says; the width comes from the text only where
    // the layout asks for it.
    return minimumWidth() != maximumWidth() && sizePolicy().horizontalPolicy() != QSizePolicy::Ignored;
}

void LineLimitedLabel::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void LineLimitedLabel::textOrFontChanged()
{
    // No real width is expected to equal -1, so the next request lays the text out anew.
    m_linesWidth = -1;
    m_lines.clear();
    m_shaped.clear();
    m_sizeHint = QSize();
}

// This font only adds to the height in heightForWidth(); painting and wrapping for display stay
// with the widget's own font.
void LineLimitedLabel::setReservedFont(const QFont& font)
{
    m_reservedFont = font;
    updateGeometry();
}

QStringList LineLimitedLabel::linesForWidth(int width) const
{
    if (width != m_linesWidth) {
        m_lines = layOut(width, font());
        m_linesWidth = width;
        // Painting shapes lines only when this list is empty, so lines for another width must
        // empty it.
        m_shaped.clear();
    }
    return m_lines;
}

QStringList LineLimitedLabel::layOut(int width, const QFont& font) const
{
    QStringList lines;
    if (m_text.isEmpty() || width <= 0)
        return lines;
    // One line: the whole text, cut to fit.
    if (m_maxLines == 1)
        return {QFontMetrics(font).elidedText(m_text.simplified(), Qt::ElideRight, width)};
    QTextLayout layout(m_text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // With a limit of 3, two lines are stored as wrapped; when the third starts, two are
        // present, and it takes everything from its start to the end of the text. A rest that fits
        // stays uncut.
        if (lines.size() + 1 == m_maxLines) {
            // The last allowed line takes the rest, cut to fit.
            const QString rest = m_text.mid(line.textStart()).simplified();
            lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// Asks for the whole text on a single line; the height for narrower widths comes from
// heightForWidth().
QSize LineLimitedLabel::sizeHint() const
{
    if (!m_sizeHint.isValid()) {
        const QFontMetrics metrics(font());
        m_sizeHint = {metrics.horizontalAdvance(m_text), metrics.height()};
    }
    return m_sizeHint;
}

// Independent of the text, so a long text can still be squeezed to about four characters.
QSize LineLimitedLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.averageCharWidth() * 4, metrics.height()};
}

bool LineLimitedLabel::hasHeightForWidth() const
{
    return true;
}

int LineLimitedLabel::heightForWidth(int width) const
{
    // One line at most: no need to lay the text out.
    const int lines = m_maxLines == 1 ? 1 : std::max<int>(1, int(linesForWidth(width).size()));
    const int height = QFontMetrics(font()).height() * lines;
    if (!m_reservedFont)
        return height;
    const int reservedLines = m_maxLines == 1 ? 1 : std::max<int>(1, int(layOut(width, *m_reservedFont).size()));
    // Two lines of 16 in the own font and three of 17 in the reserved one give max(32, 51) = 51.
    return std::max(height, QFontMetrics(*m_reservedFont).height() * reservedLines);
}

void LineLimitedLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        textOrFontChanged();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void LineLimitedLabel::paintEvent(QPaintEvent*)
{
    const QStringList lines = linesForWidth(width());
    if (m_shaped.empty()) {
        m_shaped.reserve(std::size_t(lines.size()));
        // Left-aligned whatever the text's own direction, as drawText() places it.
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setTextDirection(Qt::LayoutDirectionAuto);
        for (QString line : lines) {
            // Each line as one line: line breaks and tabs stand as spaces.
            for (QChar& c : line) {
                if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
                    c = QLatin1Char(' ');
            }
            QStaticText shaped(line);
            shaped.setTextFormat(Qt::PlainText);
            shaped.setTextOption(option);
            m_shaped.push_back(std::move(shaped));
        }
    }
    QPainter painter(this);
    painter.setPen(m_color);
    painter.setFont(font());
    const int lineHeight = QFontMetrics(font()).height();
    // Each line centred in its whole-pixel slot, the lines as a block in the label's height.
    const qreal inSlot = (lineHeight - QFontMetricsF(font()).height()) / 2;
    // Two lines of 16 in a height of 50 start at 9 and 25. If the block is taller than the label,
    // y turns negative and the overhang is shared between top and bottom.
    int y = (height() - lineHeight * int(lines.size())) / 2;
    for (const QStaticText& line : m_shaped) {
        painter.drawStaticText(QPointF(0, y + inSlot), line);
        y += lineHeight;
    }
}

} // namespace velvorn
