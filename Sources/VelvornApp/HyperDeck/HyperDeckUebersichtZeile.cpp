/*
 * Shows one recorder as a line of the overview and lets the user start or stop its recording
 * there. The session's change signal leads to refresh, which reads snapshot and connection state
 * and sets every part of the row. The single button depends on the snapshot: it stops a running
 * recording, or else starts one named after the shared occasion. While the snapshot reports
 * recording, m_raised makes paintEvent draw a panel behind the row.
 */
#include "HyperDeck/HyperDeckUebersichtZeile.h"

#include "HyperDeck/HyperDeckPresentation.h"
#include "HyperDeck/HyperDeckRecorders.h"
#include "HyperDeck/HyperDeckSession.h"
#include "HyperDeck/HyperDeckViewParts.h"
#include "Sprache/Localization.h"
#include "UI/KitButton.h"
#include "UI/LineLimitedLabel.h"
#include "UI/PlainLabel.h"
#include "UI/RoundedPanel.h"
#include "UI/StatusDot.h"
#include "UI/StatusPresentation.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "UI/LanguageFollow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace velvorn {

using namespace HyperDeckViewParts;

namespace {

// The field and its placeholder are both given this width.
constexpr int uebersichtKuerzelBreite = 90;

} // namespace

// Session and recorders are held by guarded pointers, so a press after either is gone is harmless
// to the row. The localization is a reference and must outlive it.
HyperDeckUebersichtZeile::HyperDeckUebersichtZeile(HyperDeckSession& session, HyperDeckRecorders& recorders,
                                                   const Localization& localization, QWidget* parent)
    : QWidget(parent)
    , m_session(&session)
    , m_recorders(&recorders)
    , m_localization(localization)
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(6, 4, 6, 4);
    line->setSpacing(10);

    m_dot = new StatusDot(Theme::textSecondary(), this);
    // Names and slots that do not fit end in an ellipsis.
    m_name = new LineLimitedLabel({}, 1, this);
    m_name->setFont(systemFont(12, QFont::Medium));
    m_name->setColor(Theme::textPrimary());
    // The fixed widths of name, short label and timecode let these columns line up from row to row
    // and stay still while the timecode runs.
    m_name->setFixedWidth(160);
    // The qualified name is needed: inside the class the member shortLabelField() hides the
    // function of the same name.
    m_shortLabel = HyperDeckViewParts::shortLabelField(session, uebersichtKuerzelBreite, this);
    m_timecode = plainLabel({}, monospacedSystemFont(12), Theme::textSecondary(), this);
    m_timecode->setFixedWidth(104);
    m_einschub = new LineLimitedLabel({}, 1, this);
    m_einschub->setFont(systemFont(11));
    m_einschub->setColor(Theme::textSecondary());
    // With the horizontal size hint ignored, a long slot text cannot widen the row. The label
    // takes the space left over through its stretch of 1, and the tooltip holds the full text.
    m_einschub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_action = new KitButton({}, SecondaryButtonStyle {}, this);
    m_state = text({}, 11, Theme::textSecondary(), this);

    line->addWidget(m_dot);
    line->addWidget(m_name);
    line->addWidget(m_shortLabel);
    line->addWidget(m_timecode);
    line->addWidget(m_einschub, 1);
    line->addWidget(m_action);
    line->addWidget(m_state);

    // The occasion is read when the press comes.
    connect(m_action, &KitButton::clicked, this, [this] {
        if (!m_session)
            return;
        // The state is read at the press, not taken from the button's title. If a recording has
        // begun in the snapshot by then, the press stops it.
        if (m_session->snapshot().transport.isRecording())
            m_session->stop();
        else if (m_recorders)
            m_session->recordForOccasion(m_recorders->occasion());
    });
    connect(&session, &HyperDeckSession::changed, this, &HyperDeckUebersichtZeile::refresh);
    // The placeholder is set here because it is translated; refresh follows for the button title,
    // the slot text and the connection state.
    followLanguage(localization, this, [this] {
        showPlaceholder(m_shortLabel, uebersichtKuerzelBreite, m_localization.text(QStringLiteral("Kürzel")));
        refresh();
    });
}

void HyperDeckUebersichtZeile::refresh()
{
    if (!m_session)
        return;
    const HyperDeckSnapshot& snapshot = m_session->snapshot();
    const SwitcherConnectionState& state = m_session->state();
    const bool recording = snapshot.transport.isRecording();
    const bool connected = state == SwitcherConnectionState::connected();

    m_dot->setColor(HyperDeckPresentation::ampel(state, snapshot));
    m_name->setText(m_session->displayName());
    showInField(m_shortLabel, m_session->shortLabel());
    m_timecode->setText(HyperDeckPresentation::timecodeText(snapshot.transport.displayTimecode));
    setTextColor(m_timecode, recording ? Theme::program() : Theme::textSecondary());
    const QString einschub = HyperDeckPresentation::einschubText(state, snapshot, m_localization);
    m_einschub->setText(einschub);
    m_einschub->setToolTip(einschub);
    m_action->setTitle(m_localization.text(recording ? QStringLiteral("Beenden") : QStringLiteral("Aufnehmen")));
    // Button and state text exclude each other: a connected recorder shows the button, any other
    // state shows its words in the same place at the end of the row.
    m_action->setVisible(connected);
    m_state->setText(label(state, m_localization));
    m_state->setVisible(!connected);
    // A repaint is requested only when recording starts or ends. The labels repaint themselves, so
    // a running timecode does not redraw the background through this path.
    if (recording != m_raised) {
        m_raised = recording;
        update();
    }
}

void HyperDeckUebersichtZeile::paintEvent(QPaintEvent*)
{
    // Outside recording nothing is painted, and the parent's background shows through.
    if (!m_raised)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedPanelPath(rect()), Theme::panelRaised());
}

} // namespace velvorn
