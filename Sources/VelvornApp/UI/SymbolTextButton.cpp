#include "UI/SymbolTextButton.h"

#include "UI/FocusRing.h"
#include "UI/PlainLabel.h"
#include "UI/Symbol.h"
#include "UI/SystemFont.h"

#include <QHBoxLayout>

namespace velvorn {

SymbolTextButton::SymbolTextButton(const QString& symbol, const QString& text, const QColor& color, int pointSize,
                                   QWidget* parent)
    : QAbstractButton(parent)
    , m_pointSize(pointSize)
    , m_color(color)
    , m_text(plainLabel(text, systemFont(pointSize), color, this))
{
    auto* row = new QHBoxLayout(this);
    // Room for the focus ring, which would otherwise cover the symbol and the text; at the
    // sides a little more, so that the ring stands clear of a last letter without a bearing.
    constexpr int side = FocusRing::room + 2;
    row->setContentsMargins(side, FocusRing::room, side, FocusRing::room);
    row->setSpacing(4);
    m_symbol = new SymbolView(symbol, color, pointSize, QSize(pointSize + 2, pointSize + 2), this);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    setCursor(Qt::PointingHandCursor);
}

void SymbolTextButton::present(const QString& symbol, const QString& text, const QColor& color)
{
    // Presenting what is shown already changes nothing, so lists can present every row anew.
    if (symbol == m_symbol->name() && text == m_text->text() && text == this->text() && color == m_color)
        return;
    m_color = color;
    if (symbol != m_symbol->name()) {
        auto* replacement = new SymbolView(symbol, color, m_pointSize, QSize(m_pointSize + 2, m_pointSize + 2), this);
        delete layout()->replaceWidget(m_symbol, replacement); // the layout's item for the old one
        delete m_symbol;
        m_symbol = replacement;
        replacement->show();
    } else {
        m_symbol->setColor(color);
    }
    m_text->setText(text);
    setTextColor(m_text, color);
    setText(text);
}

QString SymbolTextButton::symbolName() const
{
    return m_symbol->name();
}

QString SymbolTextButton::shownText() const
{
    return m_text->text();
}

QSize SymbolTextButton::sizeHint() const
{
    return layout()->sizeHint();
}

QSize SymbolTextButton::minimumSizeHint() const
{
    return layout()->minimumSize();
}

void SymbolTextButton::paintEvent(QPaintEvent*)
{
}

} // namespace velvorn
