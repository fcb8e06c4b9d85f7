#include "ATEM/Multiview/MultiviewMenu.h"

#include "UI/MenuText.h"
#include "UI/Symbol.h"
#include "UI/Theme.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

namespace velvorn {

namespace {

QIcon checkmarkIcon()
{
    return Symbol::icon(QStringLiteral("checkmark"), 32, Theme::textPrimary(), 1.0);
}

} // namespace

QMenu* makeAnchoredMenu(QWidget* anchor)
{
    auto* menu = new QMenu(anchor);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

void popUpBelow(QMenu* menu, QWidget* anchor)
{
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

void addMenuEntry(QMenu* menu, const QString& text, bool current, std::function<void()> choose)
{
    QAction* action = menu->addAction(menuText(text));
    if (current)
        action->setIcon(checkmarkIcon());
    QObject::connect(action, &QAction::triggered, menu, [choose = std::move(choose)] { choose(); });
}

} // namespace velvorn
