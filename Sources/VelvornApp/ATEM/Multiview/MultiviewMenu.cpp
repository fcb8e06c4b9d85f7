#include "ATEM/Multiview/MultiviewMenu.h"

#include "UI/MenuText.h"
#include "UI/Symbol.h"
#include "UI/Theme.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace velvorn {

namespace {

QIcon checkmarkIcon()
{
    return QIcon(QPixmap::fromImage(Symbol::render(QStringLiteral("checkmark"), QSize(32, 32), Theme::textPrimary())));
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
