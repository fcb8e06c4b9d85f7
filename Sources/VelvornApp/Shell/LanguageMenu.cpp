#include "Shell/LanguageMenu.h"

#include "Sprache/Localization.h"
#include "UI/PopupPlacement.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace velvorn {

namespace {

constexpr int globeSize = 11;
constexpr qreal labelPointSize = 12;

// A line-drawn globe: outline, equator, two parallels and a meridian ellipse.
QIcon globeIcon(const QColor& color)
{
    constexpr qreal scale = 2; // drawn at twice the size so it stays sharp on dense screens
    QPixmap pixmap(QSize(globeSize, globeSize) * scale);
    pixmap.fill(Qt::transparent);
    pixmap.setDevicePixelRatio(scale);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.0));
    painter.setBrush(Qt::NoBrush);
    const QRectF globe(0.5, 0.5, globeSize - 1.0, globeSize - 1.0);
    const QPointF centre = globe.center();
    painter.drawEllipse(globe);
    painter.drawEllipse(QRectF(centre.x() - globe.width() / 4, globe.top(), globe.width() / 2, globe.height()));
    painter.drawLine(QPointF(globe.left(), centre.y()), QPointF(globe.right(), centre.y()));
    QPainterPath parallels;
    const qreal offset = globe.height() / 4;
    const qreal inset = globe.width() * 0.07;
    parallels.moveTo(globe.left() + inset, centre.y() - offset);
    parallels.lineTo(globe.right() - inset, centre.y() - offset);
    parallels.moveTo(globe.left() + inset, centre.y() + offset);
    parallels.lineTo(globe.right() - inset, centre.y() + offset);
    painter.drawPath(parallels);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

LanguageMenu::LanguageMenu(QWidget* parent)
    : LanguageMenu(Localization::shared(), parent)
{
}

LanguageMenu::LanguageMenu(Localization& localization, QWidget* parent)
    : QToolButton(parent)
    , m_localization(localization)
{
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(globeSize, globeSize));
    setIcon(globeIcon(palette().color(QPalette::ButtonText)));
    QFont labelFont = font();
    labelFont.setPointSizeF(labelPointSize);
    setFont(labelFont);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // One choice: the look ticks the current language and shows no box beside the others;
    // refresh() keeps the tick on the language in use.
    auto* menu = new QMenu(this);
    auto* choice = new QActionGroup(menu);
    for (const AppLanguage language : allAppLanguages) {
        QAction* action = menu->addAction(displayName(language));
        action->setCheckable(true);
        choice->addAction(action);
        connect(action, &QAction::triggered, this, [this, language] {
            m_localization.setLanguage(language);
            refresh();
        });
        m_actions.emplace_back(language, action);
    }
    setMenu(menu);
    // The list is wider than the button; at the window's right edge it ends with the button.
    keepInsideWindow(*menu);

    connect(&m_localization, &Localization::changed, this, &LanguageMenu::refresh);
    refresh();
}

QAction* LanguageMenu::actionFor(AppLanguage language) const
{
    for (const auto& [itemLanguage, action] : m_actions) {
        if (itemLanguage == language)
            return action;
    }
    return nullptr;
}

void LanguageMenu::refresh()
{
    const AppLanguage current = m_localization.language();
    setText(displayName(current));
    setToolTip(m_localization.text(QStringLiteral("Sprache der Oberfläche")));
    for (const auto& [language, action] : m_actions)
        action->setChecked(language == current);
    updateGeometry();
}

} // namespace velvorn
