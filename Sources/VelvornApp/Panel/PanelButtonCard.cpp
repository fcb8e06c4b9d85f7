/*
 * Shows one panel button and turns menu choices into session commands. present stores the button,
 * the level and the port names, then refreshes the faces from them; the menu fillers read the same
 * stored values when they run. A choice does not change the card itself, which shows the new state
 * at the next present. The session and the localization are held by reference and must outlive the
 * card.
 */
#include "Panel/PanelButtonCard.h"

#include "Panel/PanelCardValues.h"
#include "Panel/PanelSession.h"
#include "Sprache/Localization.h"
#include "UI/DisplayNumber.h"
#include "UI/LineLimitedLabel.h"
#include "UI/MenuButton.h"
#include "UI/Symbol.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace velvorn {

namespace {

QColor destinationFill()
{
    // Works on a copy, so the theme's accent keeps its own alpha.
    QColor fill = Theme::accent();
    fill.setAlphaF(0.28f);
    return fill;
}

} // namespace

// Members are initialized in the order the header declares them: m_kind and m_port must stay
// declared before their faces, which take them as parents. m_names is null until the first
// present, so present has to run before the port menu is filled.
PanelButtonCard::PanelButtonCard(PanelSession& session, const Localization& localization, QWidget* parent)
    : PanelBackground(false, parent)
    , m_session(session)
    , m_localization(localization)
    , m_number(new LineLimitedLabel(QString(), 1, this))
    , m_kind(new MenuButton(Theme::background(), 3, this))
    , m_kindFace(new LineLimitedLabel(QString(), 1, m_kind))
    , m_port(new MenuButton(Theme::background(), 4, this))
    , m_portFace(new LineLimitedLabel(QString(), 1, m_port))
    , m_name(new LineLimitedLabel(QString(), 1, this))
{
    setFixedHeight(74);
    setMinimumWidth(64);
    // Ignored makes the layout disregard the width hint, so a long port name cannot widen the
    // card; the surrounding cell decides the width, down to the minimum of 64.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(7, 7, 7, 7);
    column->setSpacing(5);

    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    m_number->setFont(systemFont(10, QFont::DemiBold));
    m_number->setColor(Theme::textSecondary());
    header->addWidget(m_number, 0, Qt::AlignVCenter);
    header->addStretch(1);
    m_kindFace->setFont(systemFont(9));
    m_kindFace->setColor(Theme::textSecondary());
    // Maximum lets the menu shrink below its hint but not grow past it, so spare width goes to the
    // stretch before it.
    m_kind->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_kind->face()->setContentsMargins(4, 1, 4, 1);
    m_kind->face()->addWidget(m_kindFace);
    m_kind->setFiller([this](RouteList& list) { fillKindMenu(list); });
    header->addWidget(m_kind, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_port->setFixedHeight(20);
    m_port->face()->setContentsMargins(5, 0, 5, 0);
    m_port->face()->setSpacing(3);
    m_portFace->setFont(systemFont(12, QFont::Medium));
    m_port->face()->addWidget(m_portFace, 1, Qt::AlignVCenter);
    m_port->face()->addWidget(
        new SymbolView(QStringLiteral("chevron.down"), Theme::textSecondary(), 7, QSize(9, 9), m_port), 0,
        Qt::AlignVCenter);
    m_port->setFiller([this](RouteList& list) { fillPortMenu(list); });
    column->addWidget(m_port);

    m_name->setFont(systemFont(10));
    column->addWidget(m_name);
    column->addStretch(1);
}

void PanelButtonCard::present(const PanelButton& button, PanelLevel level,
                              std::shared_ptr<const PanelPortNames> portNames)
{
    m_button = button;
    m_level = level;
    // A missing map becomes an empty one, so the code below and fillPortMenu can dereference
    // m_names without a check.
    m_names = portNames ? std::move(portNames) : std::make_shared<const PanelPortNames>();
    setRaised(button.isAssigned());
    m_number->setText(displayNumber(button.index));

    m_kindFace->setText(m_localization.text(PanelCardValues::kindFaceKey(button.kind)));
    m_kind->setToolTip(m_kindFace->text());
    m_kind->setFill(button.kind == PanelButtonKind::destination ? destinationFill() : Theme::background());
    // A button of kind `other` reads "Quelle" on its face, but its value matches neither entry of
    // the kind menu.
    m_kind->setCurrent(static_cast<RouteList::Value>(button.kind));

    const std::int64_t port = button.port(level);
    // Every port below 0 is the free entry.
    m_port->setCurrent(std::max<std::int64_t>(port, -1));
    // Port 0 is a real port and is drawn in the primary color. A port of -3 marks the entry for -1
    // and shows "—" in the secondary color.
    m_portFace->setText(PanelCardValues::portFace(port));
    m_portFace->setColor(port >= 0 ? Theme::textPrimary() : Theme::textSecondary());

    const PanelCardValues::NameLine line = PanelCardValues::nameLine(port, *m_names, m_localization);
    m_name->setText(line.text);
    m_name->setColor(line.assigned ? Theme::textPrimary() : Theme::textSecondary());
}

void PanelButtonCard::fillKindMenu(RouteList& list)
{
    // Never `other`: the panel knows no such kind to be set to.
    for (const PanelButtonKind kind : {PanelButtonKind::source, PanelButtonKind::destination}) {
        // The index is copied into the action, so a choice still reaches the button the menu was
        // filled for if present gives the card another one meanwhile.
        list.addEntry(displayName(kind), static_cast<RouteList::Value>(kind),
                      [this, kind, index = m_button.index] { m_session.setButtonKind(index, kind); });
    }
}

void PanelButtonCard::fillPortMenu(RouteList& list)
{
    // Index and level are copied for the same reason: a level switch while the menu is open must
    // not redirect the choice to another level.
    const std::int64_t index = m_button.index;
    const PanelLevel level = m_level;
    const auto add = [&](const QString& text, std::int64_t port) {
        list.addEntry(text, port, [this, index, level, port] { m_session.setButtonPort(index, level, port); });
    };
    // Uses -1 because present maps negative ports to that value, which makes this the marked entry
    // for a free button.
    add(m_localization.text(QStringLiteral("Frei (keine Zuweisung)")), -1);
    list.addSeparator();
    // The count follows the button's kind: with 12 outputs and 40 inputs, a destination button
    // lists ports 0 to 11 and any other 0 to 39. Without a device only the free entry remains.
    const std::int64_t count = PanelCardValues::availablePortCount(m_session.snapshot(), m_button.kind);
    for (std::int64_t port = 0; port < count; ++port)
        add(PanelCardValues::portEntry(port, *m_names, m_localization), port);
}

} // namespace velvorn
