/*
 * Shows the transport of one recorder and sends its basic commands. The constructor lays out the
 * status word, timecode, buttons and slot line and connects the buttons to the session. Data comes
 * back the other way: when the session reports a change, refresh reads the whole snapshot again
 * and rewrites the labels. A change of language sets the titles and then runs refresh too, since
 * the status and slot texts are translated.
 */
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
#include "UI/LanguageFollow.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>

namespace velvorn {

using namespace HyperDeckViewParts;

namespace {

// The title stays empty here, because the language callback in the constructor sets it.
KitButton* symbolButton(const QString& symbol, QWidget* parent)
{
    auto* button = new KitButton(QString(), SecondaryButtonStyle {}, parent);
    button->setSymbol(symbol);
    return button;
}

} // namespace

// The session is held by a guarded pointer and may go first. The localization is a plain reference
// and has to outlive the panel.
HyperDeckTransportPanel::HyperDeckTransportPanel(HyperDeckSession& session, const Localization& localization,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_session(&session)
    , m_localization(localization)
{
    const auto [panel, column] = fillingPanel(this);

    auto* head = row(10);
    QLabel* title = panelTitle({}, panel);
    head->addWidget(title);
    head->addStretch(1);
    m_zustand = text({}, 12, Theme::textSecondary(), panel, QFont::Medium);
    head->addWidget(m_zustand);
    column->addLayout(head);

    m_timecode = plainLabel({}, monospacedSystemFont(28, QFont::Medium), Theme::textPrimary(), panel);
    // One line of digits: as tall as a line of the window's font, so that a fixed-width font
    // with a tall line (Noto Sans Mono, say) pushes nothing below it out of view.
    m_timecode->setFixedHeight(QFontMetrics(systemFont(28, QFont::Medium)).height());
    column->addWidget(m_timecode);

    auto* buttons = row(8);
    m_play = symbolButton(QStringLiteral("play.fill"), panel);
    m_stop = symbolButton(QStringLiteral("stop.fill"), panel);
    m_refresh = symbolButton(QStringLiteral("arrow.clockwise"), panel);
    m_identify = symbolButton(QStringLiteral("light.beacon.max"), panel);
    buttons->addWidget(m_play);
    buttons->addWidget(m_stop);
    buttons->addStretch(1);
    buttons->addWidget(m_refresh);
    buttons->addWidget(m_identify);
    column->addLayout(buttons);

    // Its line is kept while no slot is known, so the panels below stay where they are.
    m_slot = new MessageLine(1, systemFont(11), Theme::textSecondary(), panel);
    column->addWidget(m_slot);

    // Wraps an operation on the session in a click handler that first checks that the session
    // still exists. The operation is copied into the handler, since the generic lambda and its
    // argument are gone once the constructor returns. The tasks that the operations start are not
    // awaited; QCoro runs them on without their handle.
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
    // The heading is no member, so the callback captures its pointer. It is the one label here
    // whose text changes with the language alone.
    followLanguage(localization, this, [this, title] {
        const auto say = [this](const char* german) { return m_localization.text(QString::fromUtf8(german)); };
        title->setText(say("Laufwerk"));
        m_play->setTitle(say("Abspielen"));
        m_stop->setTitle(say("Anhalten"));
        m_refresh->setTitle(say("Neu einlesen"));
        m_identify->setTitle(say("Am Gerät blinken"));
        m_identify->setToolTip(say("Das Gerät blinkt kurz, damit es im Rack zu erkennen ist."));
        refresh();
    });
}

void HyperDeckTransportPanel::refresh()
{
    // After the session is destroyed the labels keep their last values, and the buttons do
    // nothing.
    if (!m_session)
        return;
    const HyperDeckSnapshot& snapshot = m_session->snapshot();
    m_zustand->setText(HyperDeckPresentation::transportZustand(snapshot.transport.status, m_localization));
    // The colour is set on each pass in both directions, so it returns to the secondary one when
    // recording ends.
    setTextColor(m_zustand, snapshot.transport.isRecording() ? Theme::program() : Theme::textSecondary());
    m_timecode->setText(HyperDeckPresentation::timecodeText(snapshot.transport.displayTimecode));
    const std::optional<QString> slot = HyperDeckPresentation::slotZeile(snapshot, m_localization);
    // No slot gives an empty text instead of a hidden label, which is what keeps the line's height
    // in the layout.
    m_slot->setText(slot.value_or(QString()));
}

} // namespace velvorn
