/*
 * Supplies the layout, icons and trash button that the rows build on, so their spacing and look
 * are set in one place.
 */
#include "Verbindungen/RowParts.h"

#include "UI/Symbol.h"
#include "UI/Theme.h"

#include <QIcon>
#include <QToolButton>
#include <QVBoxLayout>

namespace velvorn::RowParts {

namespace {

constexpr int trashSize = 13;

} // namespace

// Constructing the layout with the row installs it there, so the row must not have a layout yet;
// the row then owns it.
QVBoxLayout* lines(QWidget* row)
{
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    return column;
}

QIcon symbolIcon(const QString& name, int size, const QColor& color, const QWidget* widget)
{
    // Without a widget the pixel ratio is taken as 1.0.
    return Symbol::icon(name, size, color, widget ? widget->devicePixelRatioF() : 1.0);
}

QToolButton* removeButton(const QString& toolTip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(symbolIcon(QStringLiteral("trash"), trashSize, Theme::textSecondary(), parent));
    button->setIconSize(QSize(trashSize, trashSize));
    button->setToolTip(toolTip);
    // The icon has no words, so the tooltip doubles as the accessible name; whoever passes an
    // empty text has to set both later.
    button->setAccessibleName(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace velvorn::RowParts
