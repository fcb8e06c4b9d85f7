#include "ATEM/Multiview/MultiviewMenu.h"

#include "UI/MenuText.h"
#include "UI/PopupPlacement.h"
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
    keepInsideWindow(*menu);
    return menu;
}

QMenu* refilledMenu(QMenu*& menu, QWidget* anchor)
{
    if (!menu)
        menu = makeAnchoredMenu(anchor);
    else
        menu->clear();
    return menu;
}

void popUpBelow(QMenu* menu, QWidget* anchor)
{
    popUpBelow(*menu, *anchor, currentEntry(*menu));
}

QAction* addMenuEntry(QMenu* menu, const QString& text, bool current, std::function<void()> choose)
{
    QAction* action = menu->addAction(menuText(text));
    if (current)
        action->setIcon(checkmarkIcon());
    QObject::connect(action, &QAction::triggered, menu, [choose = std::move(choose)] { choose(); });
    return action;
}

QAction* currentEntry(const QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        if (!action->icon().isNull())
            return action;
    }
    return nullptr;
}

} // namespace velvorn
