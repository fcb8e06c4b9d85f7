/*
 * Builds the page for one recorder and keeps it in step with the session. A change signal from the
 * session runs refresh, which renders the error text, swaps the body when the connection crosses
 * into or out of connected, and otherwise just shows or hides the banner. The body is either the
 * hint to connect or the banner above a scroll area, whose content is made by rebuildTab from the
 * selected tab. Labels are created empty and get their text from showWords, so building and
 * changing the language share one path.
 */
#include "HyperDeck/HyperDeckContent.h"

#include "HyperDeck/HyperDeckAufnahmePanel.h"
#include "HyperDeck/HyperDeckClipListe.h"
#include "HyperDeck/HyperDeckEinschuebe.h"
#include "HyperDeck/HyperDeckSession.h"
#include "HyperDeck/HyperDeckTransportPanel.h"
#include "HyperDeck/HyperDeckViewParts.h"
#include "Sprache/Localization.h"
#include "UI/KitButton.h"
#include "UI/MessageLine.h"
#include "UI/PanelBackground.h"
#include "UI/Symbol.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

namespace velvorn {

using namespace HyperDeckViewParts;

namespace {

constexpr int pageMargin = 20;

} // namespace

// The header is made by the caller's function, with this page as parent. The error line and the
// body layout must exist before rebuildBody and refresh run, since these write to them without a
// check.
HyperDeckContent::HyperDeckContent(HyperDeckSession& session, HyperDeckRecorders& recorders,
                                   const Localization& localization, Kopf kopf, HyperDeckTab tab, QWidget* parent)
    : QWidget(parent)
    , m_session(&session)
    , m_recorders(recorders)
    , m_localization(localization)
    , m_tab(tab)
{
    auto* column = new QVBoxLayout(this);
    // The scroll area reaches the page's lower edge and keeps the margin at the end of what it
    // scrolls: at the smallest window the recording panel's main action then stands in view.
    column->setContentsMargins(pageMargin, pageMargin, pageMargin, 0);
    column->setSpacing(16);
    column->addWidget(kopf(this));
    m_error = new MessageLine(2, systemFont(12), Theme::danger(), this);
    column->addWidget(m_error);
    m_bodyLayout = new QVBoxLayout;
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_bodyLayout, 1);

    connect(&session, &HyperDeckSession::changed, this, &HyperDeckContent::refresh);
    rebuildBody();
    // The words of the body are set by showWords; the refresh after it renders a standing error
    // message again in the new language.
    connect(&localization, &Localization::changed, this, [this] {
        showWords();
        refresh();
    });
    refresh();
}

// Works on whichever body is up: the pointers of the other kind are null after rebuildBody. The
// banner check also covers its title, detail and button, because makeBanner sets all of them
// together.
void HyperDeckContent::showWords()
{
    const auto say = [this](const QString& german) { return m_localization.text(german); };
    if (m_notConnected)
        m_notConnected->setText(
            say(QStringLiteral("Nicht verbunden — auf der Seite „Verbindungen“ zunächst mit dem HyperDeck verbinden.")));
    if (m_banner) {
        m_bannerTitle->setText(say(QStringLiteral("Die Fernsteuerung ist gesperrt.")));
        m_bannerDetail->setText(say(QStringLiteral("Solange sie gesperrt ist, lehnt das Gerät jeden Befehl von hier ab.")));
        m_freigeben->setTitle(say(QStringLiteral("Freigeben")));
    }
}

void HyperDeckContent::setTab(HyperDeckTab tab)
{
    if (tab == m_tab)
        return;
    // Kept even while not connected, when rebuildTab has no scroll area and returns at once. The
    // next connected body then opens on this tab.
    m_tab = tab;
    rebuildTab();
}

void HyperDeckContent::refresh()
{
    // The session is held by a QPointer, so this is null once the session has been destroyed.
    if (!m_session)
        return;
    const std::optional<Message>& error = m_session->errorMessage();
    m_error->setText(error ? m_localization.render(*error) : QString());
    const bool connected = m_session->state() == SwitcherConnectionState::connected();
    // Rebuilding only when the connected state flips keeps the tab's widgets, and what was entered
    // in them, through ordinary snapshot changes. A change between two states that are both not
    // connected leaves the hint standing.
    if (connected != m_bodyConnected || !m_body)
        rebuildBody();
    if (m_banner)
        m_banner->setVisible(!m_session->snapshot().remoteEnabled);
}

void HyperDeckContent::rebuildBody()
{
    if (m_body) {
        m_bodyLayout->removeWidget(m_body);
        // Deleted later, from the event loop, as the rebuild can be started by a signal while the
        // old widgets are still in use. Taking it out of the layout first frees the place for the
        // new body.
        m_body->deleteLater();
    }
    // These all point into the body given up above, so they are cleared before anything can reach
    // them. The accessors return null for the parts the new body doesn't have.
    m_banner = nullptr;
    m_freigeben = nullptr;
    m_notConnected = nullptr;
    m_scroll = nullptr;
    m_tabBody = nullptr;
    m_bodyConnected = m_session && m_session->state() == SwitcherConnectionState::connected();

    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (!m_bodyConnected) {
        // Connecting is done on the connections page; no control shows here meanwhile.
        m_notConnected = text({}, 13, Theme::textSecondary(), m_body);
        m_notConnected->setWordWrap(true);
        // The page itself has no lower margin; here, without a scroll area, the body adds it. In
        // the connected body rebuildTab puts it inside the scrolled content.
        column->setContentsMargins(0, 0, 0, pageMargin);
        column->addWidget(m_notConnected);
        column->addStretch(1);
    } else {
        m_banner = makeBanner(m_body);
        m_banner->setVisible(!m_session->snapshot().remoteEnabled);
        column->addWidget(m_banner);
        m_scroll = new QScrollArea(m_body);
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroll->setAutoFillBackground(false);
        m_scroll->viewport()->setAutoFillBackground(false);
        column->addWidget(m_scroll, 1);
        // Needs m_scroll, which is set just above.
        rebuildTab();
    }
    m_bodyLayout->addWidget(m_body);
    showWords();
}

void HyperDeckContent::rebuildTab()
{
    if (!m_scroll || !m_session)
        return;
    // Made without a parent, because setWidget below hands it over to the scroll area, which then
    // owns it.
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, pageMargin);
    column->setSpacing(16);
    switch (m_tab) {
    case HyperDeckTab::steuerung:
        column->addWidget(new HyperDeckTransportPanel(*m_session, m_localization, body));
        column->addWidget(new HyperDeckAufnahmePanel(*m_session, m_recorders, m_localization, body));
        column->addWidget(new HyperDeckClipListe(*m_session, m_localization, body));
        break;
    case HyperDeckTab::einschuebe:
        column->addWidget(new HyperDeckEinschuebe(*m_session, m_localization, body));
        break;
    // Nothing is added for this tab, so the scroll area gets a body with only the stretch.
    case HyperDeckTab::alleGeraete:
        break;
    }
    // Takes up spare height, so the panels stay at the top at their own size.
    column->addStretch(1);
    m_scroll->setWidget(body); // deletes the tab shown before
    m_tabBody = body;
}

QWidget* HyperDeckContent::makeBanner(QWidget* parent)
{
    const auto [panel, inner] = panelColumn(true, 12, 0, parent);
    auto* line = row(10);
    line->addWidget(new SymbolView(QStringLiteral("lock.fill"), Theme::accent(), 16, QSize(18, 18), panel));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_bannerTitle = text({}, 12, Theme::textPrimary(), panel, QFont::DemiBold);
    texts->addWidget(m_bannerTitle);
    m_bannerDetail = text({}, 11, Theme::textSecondary(), panel);
    m_bannerDetail->setWordWrap(true);
    texts->addWidget(m_bannerDetail);
    line->addLayout(texts, 1);
    m_freigeben = new KitButton(QString(), PrimaryButtonStyle {Theme::accent(), false}, panel);
    line->addWidget(m_freigeben);
    inner->addLayout(line);
    connect(m_freigeben, &KitButton::clicked, this, [this] {
        // Only sends the request. The banner goes when a later refresh finds remoteEnabled set in
        // the snapshot.
        if (m_session)
            m_session->setRemoteEnabled(true);
    });
    return panel;
}

} // namespace velvorn
