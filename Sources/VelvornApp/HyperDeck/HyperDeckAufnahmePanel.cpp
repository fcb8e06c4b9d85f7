/*
 * Builds the panel for recording on a single recorder and keeps it in step with the session and
 * the shared occasion. Edits of the occasion go to the recorders object; changes of the occasion
 * or the session come back as signals and run refresh, which rewrites both fields, the file name
 * line and the choice between the record and stop buttons. Session and recorders are held through
 * QPointer, so each use checks first whether they still exist.
 */
#include "HyperDeck/HyperDeckAufnahmePanel.h"

#include "HyperDeck/HyperDeckPresentation.h"
#include "HyperDeck/HyperDeckRecorders.h"
#include "HyperDeck/HyperDeckSession.h"
#include "HyperDeck/HyperDeckViewParts.h"
#include "Sprache/Localization.h"
#include "Text/FormatString.h"
#include "UI/FocusHandOver.h"
#include "UI/KitButton.h"
#include "UI/PanelBackground.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "UI/LanguageFollow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace velvorn {

using namespace HyperDeckViewParts;

namespace {

// Each width is used twice, for building the field and for fitting its placeholder, and both calls
// need the same value.
constexpr int occasionWidth = 240;
constexpr int shortLabelWidth = 140;

} // namespace

HyperDeckAufnahmePanel::HyperDeckAufnahmePanel(HyperDeckSession& session, HyperDeckRecorders& recorders,
                                               const Localization& localization, QWidget* parent)
    : QWidget(parent)
    , m_session(&session)
    , m_recorders(&recorders)
    , m_localization(localization)
{
    const auto [panel, column] = fillingPanel(this);

    QLabel* title = panelTitle({}, panel);
    column->addWidget(title);

    m_occasion = field(occasionWidth,
                       [this](const QString& edited) {
                           // The panel can outlive the recorders object; the pointer is null then
                           // and the edit is dropped.
                           if (m_recorders)
                               m_recorders->setOccasion(edited);
                       },
                       panel);
    m_shortLabel = HyperDeckViewParts::shortLabelField(session, shortLabelWidth, panel);
    const Captioned occasion = captioned(m_occasion, panel);
    const Captioned shortLabel = captioned(m_shortLabel, panel);
    auto* fields = row(10);
    fields->addWidget(occasion.box, 0, Qt::AlignBottom);
    fields->addWidget(shortLabel.box, 0, Qt::AlignBottom);
    fields->addStretch(1);
    column->addLayout(fields);

    m_dateiname = plainLabel({}, monospacedSystemFont(11), Theme::textSecondary(), panel);
    m_dateiname->setWordWrap(true);
    column->addWidget(m_dateiname);

    m_record = new KitButton(QString(), PrimaryButtonStyle {Theme::accent(), false}, panel);
    m_record->setSymbol(QStringLiteral("record.circle"));
    m_stop = new KitButton(QString(), PrimaryButtonStyle {Theme::accent(), true}, panel);
    m_stop->setSymbol(QStringLiteral("stop.fill"));
    auto* buttons = row(8);
    buttons->addWidget(m_record);
    buttons->addWidget(m_stop);
    buttons->addStretch(1);
    column->addLayout(buttons);

    QLabel* note = text({}, 11, Theme::textSecondary(), panel);
    note->setWordWrap(true);
    column->addWidget(note);

    // The occasion is read when the press comes, not when the button was drawn.
    connect(m_record, &KitButton::clicked, this, [this] {
        // The occasion comes from one object and the recording is done by the other, so the press
        // does nothing once either is gone.
        if (m_session && m_recorders)
            m_session->recordForOccasion(m_recorders->occasion());
    });
    connect(m_stop, &KitButton::clicked, this, [this] {
        if (m_session)
            m_session->stop();
    });
    connect(&session, &HyperDeckSession::changed, this, &HyperDeckAufnahmePanel::refresh);
    connect(&recorders, &HyperDeckRecorders::occasionChanged, this, &HyperDeckAufnahmePanel::refresh);
    // Labels that no other method touches are captured here instead of being kept as members.
    followLanguage(localization, this, [this, title, occasion, shortLabel, note] {
        const auto say = [this](const char* german) { return m_localization.text(QString::fromUtf8(german)); };
        title->setText(say("Aufnahme"));
        showPlaceholder(m_occasion, occasionWidth, say("z. B. Gottesdienst"));
        showPlaceholder(m_shortLabel, shortLabelWidth, say("z. B. K1"));
        occasion.caption->setText(say("Anlass (für alle Geräte)"));
        shortLabel.caption->setText(say("Kürzel dieses Geräts"));
        m_record->setTitle(say("Dieses Gerät aufnehmen"));
        m_stop->setTitle(say("Aufnahme beenden"));
        note->setText(say("Das Gerät hängt an den Dateinamen selbst eine laufende Nummer an."));
        // The file name line is built from a translated pattern, so a new language means composing
        // it again.
        refresh();
    });
}

void HyperDeckAufnahmePanel::refresh()
{
    // With either object gone there is nothing to read, and the panel keeps what it showed last.
    if (!m_session || !m_recorders)
        return;
    // Read once, so the field and the file name line show the same occasion.
    const QString occasion = m_recorders->occasion();
    showInField(m_occasion, occasion);
    showInField(m_shortLabel, m_session->shortLabel());
    // The name is built with dateiKuerzel, while the field above shows shortLabel; the session
    // answers these separately, so one must not be swapped for the other.
    m_dateiname->setText(formatted(m_localization.text(QStringLiteral("Dateiname: %@")),
                                   {HyperDeckPresentation::dateiname(occasion, m_session->dateiKuerzel(), m_localization)}));
    // Taken from the session's snapshot and not from the click, so the buttons change places when
    // the session reports the recording, whoever started or stopped it.
    const bool recording = m_session->snapshot().transport.isRecording();
    if (recording)
        showInstead(*m_stop, *m_record);
    else
        showInstead(*m_record, *m_stop);
}

} // namespace velvorn
