#include "HyperDeck/HyperDeckTransportPanel.h"

#include "HyperDeck/HyperDeckPresentation.h"
#include "HyperDeck/HyperDeckSession.h"
#include "HyperDeck/HyperDeckViewParts.h"
#include "Sprache/Localization.h"
#include "UI/KitButton.h"
#include "UI/MessageLine.h"
#include "UI/PanelBackground.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QBoxLayout>
#include <QLabel>

namespace velvorn {

using namespace HyperDeckViewParts;

namespace {

KitButton* symbolButton(const QString& title, const QString& symbol, QWidget* parent)
{
    auto* button = new KitButton(title, SecondaryButtonStyle {}, parent);
    button->setSymbol(symbol);
    return button;
}

} // namespace

HyperDeckTransportPanel::HyperDeckTransportPanel(HyperDeckSession& session, const Localization& localization,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_session(&session)
    , m_localization(localization)
{
    const auto [panel, column] = fillingPanel(this);
    const auto say = [&](const char* german) { return localization.text(QString::fromUtf8(german)); };

    auto* head = row(10);
    head->addWidget(panelTitle(say("Laufwerk"), panel));
    head->addStretch(1);
    m_zustand = text({}, 12, Theme::textSecondary(), panel, QFont::Medium);
    head->addWidget(m_zustand);
    column->addLayout(head);

    m_timecode = plainLabel({}, monospacedSystemFont(28, QFont::Medium), Theme::textPrimary(), panel);
    column->addWidget(m_timecode);

    auto* buttons = row(8);
    m_play = symbolButton(say("Abspielen"), QStringLiteral("play.fill"), panel);
    m_stop = symbolButton(say("Anhalten"), QStringLiteral("stop.fill"), panel);
    m_refresh = symbolButton(say("Neu einlesen"), QStringLiteral("arrow.clockwise"), panel);
    m_identify = symbolButton(say("Am Gerät blinken"), QStringLiteral("light.beacon.max"), panel);
    m_identify->setToolTip(say("Das Gerät blinkt kurz, damit es im Rack zu erkennen ist."));
    buttons->addWidget(m_play);
    buttons->addWidget(m_stop);
    buttons->addStretch(1);
    buttons->addWidget(m_refresh);
    buttons->addWidget(m_identify);
    column->addLayout(buttons);

    // Its line is kept while no slot is known, so the panels below stay where they are.
    m_slot = new MessageLine(1, systemFont(11), Theme::textSecondary(), panel);
    column->addWidget(m_slot);

    const auto command = [this](auto operation) {
        return [this, operation] {
            if (m_session)
                operation(*m_session);
        };
    };
    connect(m_play, &KitButton::clicked, this, command([](HyperDeckSession& s) { s.play(); }));
    connect(m_stop, &KitButton::clicked, this, command([](HyperDeckSession& s) { s.stop(); }));
    connect(m_refresh, &KitButton::clicked, this, command([](HyperDeckSession& s) { s.refresh(); }));
    // Identifying is only ever switched on from here; the recorder ends it itself.
    connect(m_identify, &KitButton::clicked, this, command([](HyperDeckSession& s) { s.identify(true); }));

    connect(&session, &HyperDeckSession::changed, this, &HyperDeckTransportPanel::refresh);
    refresh();
}

void HyperDeckTransportPanel::refresh()
{
    if (!m_session)
        return;
    const HyperDeckSnapshot& snapshot = m_session->snapshot();
    m_zustand->setText(HyperDeckPresentation::transportZustand(snapshot.transport.status, m_localization));
    setTextColor(m_zustand, snapshot.transport.isRecording() ? Theme::program() : Theme::textSecondary());
    m_timecode->setText(HyperDeckPresentation::timecodeText(snapshot.transport.displayTimecode));
    const std::optional<QString> slot = HyperDeckPresentation::slotZeile(snapshot, m_localization);
    m_slot->setText(slot.value_or(QString()));
}

} // namespace velvorn
