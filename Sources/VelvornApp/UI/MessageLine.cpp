#include "UI/MessageLine.h"

#include "UI/LineLimitedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace velvorn {

MessageLine::MessageLine(int lines, const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_lines(std::max(1, lines))
    , m_label(new LineLimitedLabel(QString(), m_lines, this))
{
    setFont(font);
    m_label->setColor(color);
    // As wide as offered, never wider for a long message; as high as its lines, always.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(reservedHeight());
}

QString MessageLine::kept(const QString& text)
{
    if (text.size() <= keptLength)
        return text;
    // Cut at a character boundary, so no character is split in half.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(keptLength);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    return text.left(std::max<qsizetype>(0, finder.position())) + QChar(0x2026);
}

QString MessageLine::toolTipFor(const QString& text)
{
    if (text.isEmpty())
        return QString();
    // Escaped inside a paragraph: the tooltip wraps long lines and shows markup literally.
    return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
}

void MessageLine::setText(const QString& text)
{
    const QString shown = kept(text);
    if (shown == m_text)
        return;
    m_text = shown;
    m_label->setText(m_text);
    placeLabel();
    setToolTip(toolTipFor(m_text));
    setAccessibleDescription(m_text);
}

void MessageLine::setColor(const QColor& color)
{
    m_label->setColor(color);
}

QStringList MessageLine::shownLines() const
{
    return m_label->linesForWidth(m_label->width());
}

int MessageLine::reservedHeight() const
{
    return QFontMetrics(font()).height() * m_lines;
}

QSize MessageLine::sizeHint() const
{
    return {QFontMetrics(font()).averageCharWidth() * 20, reservedHeight()};
}

QSize MessageLine::minimumSizeHint() const
{
    return {0, reservedHeight()};
}

void MessageLine::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        setFixedHeight(reservedHeight());
        placeLabel();
    }
    QWidget::changeEvent(event);
}

void MessageLine::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeLabel();
}

void MessageLine::placeLabel()
{
    // The text stands at the top of the room its lines keep.
    const int shown = std::max<int>(1, int(m_label->linesForWidth(width()).size()));
    m_label->setGeometry(0, 0, width(), std::min(height(), QFontMetrics(font()).height() * shown));
}

} // namespace velvorn
