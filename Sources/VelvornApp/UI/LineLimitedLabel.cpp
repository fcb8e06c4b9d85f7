#include "UI/LineLimitedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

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
    updateGeometry();
    update();
}

void LineLimitedLabel::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void LineLimitedLabel::setReservedFont(const QFont& font)
{
    m_reservedFont = font;
    updateGeometry();
}

QStringList LineLimitedLabel::linesForWidth(int width) const
{
    return linesForWidth(width, font());
}

QStringList LineLimitedLabel::linesForWidth(int width, const QFont& font) const
{
    QStringList lines;
    if (m_text.isEmpty() || width <= 0)
        return lines;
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

QSize LineLimitedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_text), metrics.height()};
}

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
    const auto heightIn = [&](const QFont& font) {
        const int lines = std::max<int>(1, int(linesForWidth(width, font).size()));
        return QFontMetrics(font).height() * lines;
    };
    return m_reservedFont ? std::max(heightIn(font()), heightIn(*m_reservedFont)) : heightIn(font());
}

void LineLimitedLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void LineLimitedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(m_color);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const QStringList lines = linesForWidth(width());
    // Lines stand centred as a block in the label's height.
    int y = (height() - metrics.height() * int(lines.size())) / 2;
    for (const QString& line : lines) {
        painter.drawText(QRect(0, y, width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         line);
        y += metrics.height();
    }
}

} // namespace velvorn
