/*
 * Shows a switcher's macros with their playback state and sends play and stop commands to its
 * session. refresh() takes a snapshot of connection, macros and playback, stops if it equals the
 * one shown, and otherwise picks one of three bodies. makeBody() runs only when the kind of body
 * changes; showPlayback() and showRows() then write the state into widgets that already stand. The
 * buttons change nothing on the page themselves: they start a session command, and the display
 * follows from the next snapshot.
 */
#include "ATEM/Pages/MacrosPage.h"

#include "ATEM/ATEMSession.h"
#include "ATEM/Pages/PageParts.h"
#include "UI/LanguageFollow.h"
#include "ATEM/Pages/SwitcherPageWiring.h"
#include "ATEM/Pages/SwitcherPageTexts.h"
#include "Sprache/Localization.h"
#include "UI/KitButton.h"
#include "UI/PanelBackground.h"
#include "UI/PlainLabel.h"
#include "UI/SectionHeading.h"
#include "UI/StatusDot.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velvorn {

using namespace SwitcherPageTexts;

MacrosPage::MacrosPage(ATEMSession& session, const Localization& localization, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_localization(localization)
{
    // Nothing is built here directly; build() and refresh() are handed to the wiring as the page's
    // two entry points.
    PageParts::wireSwitcherPage(this, session, localization, &MacrosPage::build, &MacrosPage::refresh);
}

// Searches by the macro's own index, which showState() stores as a property on the row, since a
// row's position can differ from it. For example, macros with indexes 0 and 4 stand in rows 0 and
// 1. Null comes back when there is no list or no such macro.
KitButton* MacrosPage::playButton(std::int64_t index) const
{
    if (!m_list)
        return nullptr;
    for (QWidget* row : m_list->rows()) {
        if (row->property("macroIndex").toLongLong() == index)
            return row->findChild<KitButton*>();
    }
    return nullptr;
}

void MacrosPage::build()
{
    QVBoxLayout* column = PageParts::freshFrame(this, m_frame);
    auto* heading = new SectionHeading(QString(), QString());
    m_body = PageParts::headedBody(column, heading);
    followLanguage(m_localization, heading, [heading, &texts = m_localization] {
        heading->titleLabel()->setText(texts.text(QStringLiteral("Macros")));
        heading->subtitleLabel()->setText(texts.text(QStringLiteral(
            "Vorhandene Macros abspielen — Aufnahme neuer Macros bleibt der ATEM Software Control vorbehalten.")));
    });
    // Has to come last: refresh() puts its widgets into m_body.
    refresh();
}

namespace {

// One macro's row: its name and description, a dot while it runs, and its play button.
class MacroRow final : public PanelBackground {
public:
    MacroRow(ATEMSession& session, const Localization& localization)
        : PanelBackground(false)
        , m_localization(localization)
        , m_title(plainLabel(QString(), systemFont(13, QFont::Medium), Theme::textPrimary()))
        , m_description(PageParts::secondaryText(QString(), 11))
        , m_running(new StatusDot(Theme::success()))
        , m_play(new KitButton(QString(), PrimaryButtonStyle{Theme::accent(), false}))
    {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(10);
        // The labels, the dot and the button are made without a parent; adding them to the row's
        // layout, directly or through this nested one, makes the row their parent.
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_title->setWordWrap(true);
        texts->addWidget(m_title);
        texts->addWidget(m_description);
        line->addLayout(texts, 1);
        line->addWidget(m_running);
        line->addWidget(m_play);
        // The macro the row shows when the button is pressed.
        connect(m_play, &KitButton::clicked, this,
                [this, &session] { PageParts::start(session.runMacro(m_macro.index)); });
        followLanguage(localization, this, [this] { retranslate(); });
    }

    // Rows are reused, so one row may show a different macro on each call. Everything that depends
    // on the macro therefore has to be set here, including what an earlier macro left behind.
    void showState(const MacroDescriptor& macro, const MacroPlaybackState& playback)
    {
        m_macro = macro;
        m_isRunning = macroIsRunning(macro, playback);
        // Stored as qlonglong to match the toLongLong() in playButton().
        setProperty("macroIndex", QVariant::fromValue<qlonglong>(macro.index));
        setRaised(m_isRunning);
        setTextColor(m_title, macro.isValid ? Theme::textPrimary() : Theme::textSecondary());
        m_description->setText(macro.description);
        // An empty label would still take up a line below the title.
        m_description->setVisible(!macro.description.isEmpty());
        m_running->setVisible(m_isRunning);
        m_play->setEnabled(macroCanRun(macro, playback));
        // Reads m_macro and m_isRunning, so it has to follow their assignment above.
        retranslate();
    }

private:
    // Works from the stored macro alone, so a change of language can re-word the row without a new
    // snapshot.
    void retranslate()
    {
        m_title->setText(macroTitle(m_macro, m_localization));
        m_play->setTitle(m_localization.text(m_isRunning ? QStringLiteral("Läuft") : QStringLiteral("Abspielen")));
    }

    const Localization& m_localization;
    QLabel* m_title;
    QLabel* m_description;
    StatusDot* m_running;
    KitButton* m_play;
    MacroDescriptor m_macro;
    bool m_isRunning = false;
};

} // namespace

// The connection is asked first: macros that the session still lists while disconnected are not
// shown.
MacrosPage::Body MacrosPage::bodyFor(const Shown& shown)
{
    if (!shown.connected)
        return Body::notConnected;
    return shown.macros.empty() ? Body::noMacros : Body::list;
}

void MacrosPage::refresh()
{
    Shown wanted{m_session.state().isConnected(), m_session.macros(), m_session.macroPlayback()};
    // An empty m_shown equals no snapshot, so the first call gets through even when the switcher
    // is disconnected and has no macros.
    if (m_shown == wanted)
        return;
    const Body body = bodyFor(wanted);
    // Must be worked out before m_shown is overwritten in the next step. Going from 3 macros to 5
    // keeps the list body; going from 3 to 0 switches to noMacros and builds anew.
    const bool sameBody = m_shown && bodyFor(*m_shown) == body;
    m_shown = std::move(wanted);
    if (!sameBody)
        makeBody(body);
    // This body has no playback bar, so the pointers that showPlayback() uses are null.
    if (body == Body::notConnected)
        return;
    showPlayback();
    if (body == Body::list)
        showRows();
}

void MacrosPage::makeBody(Body body)
{
    PageParts::clear(m_body);
    // The accessors hand these pointers out, and null is how they report a part that the new body
    // lacks.
    m_playbackText = nullptr;
    m_playbackDot = nullptr;
    m_stopAll = nullptr;
    m_list = nullptr;
    if (body == Body::notConnected) {
        m_body->addWidget(PageParts::notConnectedNotice(m_localization));
        m_body->addStretch(1);
        return;
    }
    auto* bar = new PanelBackground(false);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 10, 12, 10);
    barRow->setSpacing(8);
    m_playbackDot = new StatusDot(Theme::textSecondary());
    barRow->addWidget(m_playbackDot);
    m_playbackText = plainLabel(QString(), systemFont(13), Theme::textSecondary());
    // Takes the playback from m_shown at the time of the call, so a later change of language words
    // the current state and not the one at building time.
    followLanguage(m_localization, m_playbackText, [this] {
        if (m_shown)
            m_playbackText->setText(macroPlaybackText(m_shown->playback, m_localization));
    });
    barRow->addWidget(m_playbackText, 1);
    m_stopAll = new KitButton(QString(), SecondaryButtonStyle{});
    worded(m_localization, m_stopAll, QStringLiteral("Alle stoppen"));
    ATEMSession& session = m_session;
    connect(m_stopAll, &KitButton::clicked, this, [&session] { PageParts::start(session.stopMacro()); });
    barRow->addWidget(m_stopAll);
    m_body->addWidget(bar);

    // The bar above is already in place, so stopping stays possible with no macros listed.
    if (body == Body::noMacros) {
        m_body->addWidget(PageParts::secondaryWords(m_localization, QStringLiteral("Keine Macros geladen."), 13));
        m_body->addStretch(1);
        return;
    }
    m_list = new RowList;
    m_body->addWidget(m_list, 1);
}

void MacrosPage::showPlayback()
{
    const MacroPlaybackState& playback = m_shown->playback;
    // Asks whether an index is there, not what it is: a running macro with index 0 counts as
    // running.
    m_playbackDot->setColor(playback.runningIndex ? Theme::success() : Theme::textSecondary());
    m_playbackText->setText(macroPlaybackText(playback, m_localization));
    m_stopAll->setEnabled(playback.runningIndex.has_value());
}

void MacrosPage::showRows()
{
    // Only the number of rows is settled here; the loop then gives every row its state. If the
    // first of three macros goes, two rows remain and take over the macros that stood in the
    // second and third.
    m_list->setRowCount(m_shown->macros.size(), [this] { return makeRow(); });
    for (std::size_t i = 0; i < m_shown->macros.size(); ++i)
        static_cast<MacroRow*>(m_list->rows()[i])->showState(m_shown->macros[i], m_shown->playback);
}

// The list receives plain QWidget pointers; the cast in showRows() relies on this being the one
// place that makes its rows.
QWidget* MacrosPage::makeRow()
{
    return new MacroRow(m_session, m_localization);
}

} // namespace velvorn
