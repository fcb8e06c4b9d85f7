/*
 * Keeps the whole text apart from the shown one: elide() measures the whole text against the
 * present width and shows it in full or shortened at its right end. It runs again after a new
 * text, a resize or a change of font.
 */
#include "UI/ElidedLabel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

namespace velvorn {

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::setFullText(const QString& text)
{
    if (text == m_fullText && !text.isEmpty())
        return;
    m_fullText = text;
    setAccessibleName(text);
    elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Width 0 lets a layout make the label narrower than its text.
    return {0, QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const
{
    // As wide as the whole text would be, but a layout that gives less only shortens it.
    const QMargins margins = contentsMargins();
    // Measured on the whole text: a hint taken from a shortened one would keep the label from
    // asking for its full width again.
    return {fontMetrics().horizontalAdvance(m_fullText) + margins.left() + margins.right() + 1,
            QLabel::sizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elide();
}

// On the release: a tip shown on the press would go with the release.
void ElidedLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isElided() && rect().contains(event->position().toPoint())) {
        QToolTip::showText(mapToGlobal(QPoint(0, height())), m_fullText, this);
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void ElidedLabel::elide()
{
    const QMargins margins = contentsMargins();
    // A width of 100 with margins of 4 on both sides leaves 92; margins wider than the label leave
    // 0, not a negative width.
    const int room = std::max(0, width() - margins.left() - margins.right());
    const QString shown = fontMetrics().horizontalAdvance(m_fullText) <= room
        ? m_fullText
        : fontMetrics().elidedText(m_fullText, Qt::ElideRight, room);
    if (shown != text())
        setText(shown);
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}

} // namespace velvorn
