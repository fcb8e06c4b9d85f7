#include "UI/MessageLine.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace velvorn {

MessageLine::MessageLine(int lines, const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_lines(std::max(1, lines))
    , m_view(new QPlainTextEdit(this))
{
    setFont(font);
    m_view->setReadOnly(true);
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->document()->setDocumentMargin(0);
    m_view->setContentsMargins(0, 0, 0, 0);
    // On the page's own background, like a label.
    m_view->setAutoFillBackground(false);
    m_view->viewport()->setAutoFillBackground(false);
    m_view->setFocusPolicy(Qt::ClickFocus);
    m_view->viewport()->installEventFilter(this);
    setColor(color);

    // As wide as offered, never wider for a long message; as high as its lines, always.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(reservedHeight());
}

void MessageLine::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // Plain text: markup a device sends stands as it came.
    m_view->setPlainText(m_text);
    setAccessibleDescription(m_text);
    followOverflow();
}

void MessageLine::setColor(const QColor& color)
{
    QPalette palette = m_view->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, color);
        palette.setColor(group, QPalette::Base, Qt::transparent);
    }
    m_view->setPalette(palette);
}

QStringList MessageLine::laidOutLines(int most) const
{
    QStringList lines;
    if (m_text.isEmpty() || width() <= 0)
        return lines;
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Laid out line by line, so a question about the first lines of a long message stops early.
    while (lines.size() < most) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width());
        lines << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

bool MessageLine::showsWhole() const
{
    return laidOutLines(m_lines + 1).size() <= m_lines;
}

QWidget* MessageLine::textView() const
{
    return m_view;
}

int MessageLine::reservedHeight() const
{
    // The lines as the text view lays them out, and the pixel it wants beyond the last one
    // before it counts that line as shown whole.
    QTextLayout layout(QStringLiteral("X"), font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1000);
    layout.endLayout();
    return int(std::ceil(line.height())) * m_lines + 1;
}

QSize MessageLine::sizeHint() const
{
    return {QFontMetrics(font()).averageCharWidth() * 20, reservedHeight()};
}

QSize MessageLine::minimumSizeHint() const
{
    return {0, reservedHeight()};
}

bool MessageLine::eventFilter(QObject* watched, QEvent* event)
{
    // A turn of the wheel over the line scrolls the page, unless the user chose the line.
    if (watched == m_view->viewport() && event->type() == QEvent::Wheel && !m_view->hasFocus()) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MessageLine::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        setFixedHeight(reservedHeight());
        followOverflow();
    }
    QWidget::changeEvent(event);
}

void MessageLine::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Placed by hand: a scroll area asks for more height than a line has.
    m_view->setGeometry(rect());
    followOverflow();
}

void MessageLine::followOverflow()
{
    // An empty line offers nothing to select: a click leaves the focus where it is, and no
    // caret blinks in blank space (also not in a line whose message went while it had the focus).
    if (m_text.isEmpty()) {
        m_view->setFocusPolicy(Qt::NoFocus);
        m_view->setTextInteractionFlags(Qt::NoTextInteraction);
        return;
    }
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_view->setFocusPolicy(!showsWhole() ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace velvorn
