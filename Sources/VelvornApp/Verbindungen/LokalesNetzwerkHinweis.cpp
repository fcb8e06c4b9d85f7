#include "Verbindungen/LokalesNetzwerkHinweis.h"

#include "Desktop/PlatformWording.h"
#include "Discovery/DeviceDiscovery.h"
#include "Sprache/Localization.h"
#include "UI/KitButton.h"
#include "UI/LanguageFollow.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "Verbindungen/ConnectionRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velvorn {

LokalesNetzwerkHinweis::LokalesNetzwerkHinweis(DeviceDiscovery& discovery, const Localization& localization,
                                               std::function<bool()> einstellungenOeffnen, QWidget* parent)
    : PanelBackground(false, parent)
    , m_discovery(discovery)
    , m_localization(localization)
    , m_einstellungenOeffnen(std::move(einstellungenOeffnen))
    , m_text(plainLabel(QString(), systemFont(12), Theme::textSecondary(), this))
    , m_settings(worded(localization, new KitButton(QString(), SecondaryButtonStyle {}, this),
                        PlatformWording::forThisDesktop(QStringLiteral("Systemeinstellungen öffnen"))))
    , m_searchAgain(
          worded(localization, new KitButton(QString(), SecondaryButtonStyle {}, this), QStringLiteral("Erneut suchen")))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    m_text->setWordWrap(true);
    column->addWidget(m_text);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(m_settings);
    buttons->addWidget(m_searchAgain);
    buttons->addStretch(1);
    column->addLayout(buttons);

    connect(m_settings, &KitButton::clicked, this, [this] {
        if (m_einstellungenOeffnen)
            m_einstellungenOeffnen();
    });
    connect(m_searchAgain, &KitButton::clicked, this, [this] {
        m_discovery.stop();
        m_discovery.start();
    });
    connect(&m_discovery, &DeviceDiscovery::changed, this, &LokalesNetzwerkHinweis::refresh);
    connect(&m_localization, &Localization::changed, this, &LokalesNetzwerkHinweis::refresh);
    refresh();
}

void LokalesNetzwerkHinweis::refresh()
{
    const std::optional<ConnectionRules::Hint> hint = ConnectionRules::hint(m_discovery.suchzustand());
    // While the search has not found anything yet, the hidden hint keeps the place it will
    // take, so nothing below it moves when it appears.
    const std::optional<ConnectionRules::Hint> place = ConnectionRules::hintPlace(m_discovery.suchzustand());
    if (place) {
        m_text->setText(m_localization.text(PlatformWording::forThisDesktop(place->text)));
        setTextColor(m_text, place->danger ? Theme::danger() : Theme::textSecondary());
        // Offered only where there is something to open and it can help.
        m_settings->setVisible(place->offersSettings && m_einstellungenOeffnen);
    }
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(place.has_value());
    setSizePolicy(policy);
    // Without a parent yet, showing would open a window of its own; the hint is shown with its page.
    if (parentWidget() || !hint)
        setVisible(hint.has_value());
}

} // namespace velvorn
