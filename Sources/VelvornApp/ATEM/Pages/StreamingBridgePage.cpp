/*
 * Shows a page that explains how the bridge is configured and opens the vendor's setup utility
 * with a button. A click runs openATEMSetup(), which looks the utility up and hands its location
 * to the launch() coroutine. Both write their result to m_outcome, and showOutcome() turns that
 * into the status text. A language change goes through retranslate(), which words the fixed texts
 * and the kept outcome anew.
 */
#include "ATEM/Pages/StreamingBridgePage.h"

#include "ATEM/Pages/ApplicationLauncher.h"
#include "ATEM/Pages/PageParts.h"
#include "Sprache/Localization.h"
#include "UI/KitButton.h"
#include "UI/PanelBackground.h"
#include "UI/PlainLabel.h"
#include "UI/SectionHeading.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velvorn {

StreamingBridgePage::StreamingBridgePage(std::shared_ptr<ApplicationLauncher> launcher,
                                         const Localization& localization, QWidget* parent)
    : QWidget(parent)
    , m_launcher(std::move(launcher))
    , m_localization(localization)
{
    build();
    connect(&localization, &Localization::changed, this, &StreamingBridgePage::retranslate);
}

// Creates the widgets with empty texts. retranslate() comes last because it writes to all of them,
// including the status label through showOutcome().
void StreamingBridgePage::build()
{
    QVBoxLayout* column = PageParts::pageColumn(this);
    m_heading = new SectionHeading(QString(), QString());
    column->addWidget(m_heading);

    auto* info = new PanelBackground(false);
    auto* infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(16, 14, 16, 14);
    infoColumn->setSpacing(10);
    m_about = PageParts::secondaryText(QString(), 13);
    infoColumn->addWidget(m_about);
    m_remote = PageParts::secondaryText(QString(), 13);
    infoColumn->addWidget(m_remote);
    column->addWidget(info);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_button = new KitButton(QString(), PrimaryButtonStyle{Theme::accent(), false});
    connect(m_button, &KitButton::clicked, this, &StreamingBridgePage::openATEMSetup);
    row->addWidget(m_button, 0, Qt::AlignTop);
    m_status = plainLabel(QString(), systemFont(13), Theme::textSecondary());
    m_status->setWordWrap(true);
    row->addWidget(m_status, 1);
    column->addLayout(row);
    column->addStretch(1);
    retranslate();
}

void StreamingBridgePage::retranslate()
{
    m_heading->titleLabel()->setText(m_localization.text(QStringLiteral("ATEM Streaming Bridge")));
    m_heading->subtitleLabel()->setText(m_localization.text(
        QStringLiteral("IP-Adresse auslesen oder ändern – über Blackmagics eigenes „ATEM Setup“.")));
    m_about->setText(m_localization.text(QStringLiteral(
        "Für die Streaming Bridge gibt es kein offenes Protokoll, das Velvorn direkt ansprechen könnte – anders "
        "als beim ATEM-Switcher oder beim Videohub. Die IP-Adresse anzeigen oder ändern geht daher nur in "
        "Blackmagics eigenem Dienstprogramm „ATEM Setup“, das dieser Knopf öffnet.")));
    m_remote->setText(m_localization.text(QStringLiteral(
        "Die Bridge meldet sich dort in der Regel per USB. In ATEM Setup lässt sich unter „Remote "
        "Administration“ eine Netzwerk-Fernverwaltung einschalten – danach reicht meist LAN, ohne jedes Mal ein "
        "USB-Kabel anzuschließen.")));
    m_button->setTitle(m_localization.text(QStringLiteral("ATEM Setup öffnen")));
    showOutcome();
}

std::optional<QString> StreamingBridgePage::launchErrorMessage() const
{
    if (!m_outcome.error)
        return std::nullopt;
    return m_localization.render(*m_outcome.error);
}

// A missing launcher is treated like a utility that was not found. The old outcome is cleared
// first, so a second click does not leave an earlier error standing.
void StreamingBridgePage::openATEMSetup()
{
    m_outcome = {};
    const auto location = m_launcher ? m_launcher->locate() : std::nullopt;
    if (!location) {
        m_outcome.error = Message(QStringLiteral(
            "„ATEM Setup“ wurde nicht gefunden – es ist Teil der Blackmagic-Desktop-Video-/ATEM-Installation."));
        showOutcome();
        return;
    }
    // Empties the status line while the launch is pending; launch() fills it again when it
    // finishes.
    showOutcome();
    // The coroutine starts at once and goes on after its discarded task object is gone.
    launch(*location);
}

// Takes the location by value, because the caller's copy ends while the coroutine is still
// suspended.
QCoro::Task<void> StreamingBridgePage::launch(QString location)
{
    const auto alive = m_lifetime.token();
    // A copy of the shared pointer keeps the launcher alive across the wait, even if the page is
    // destroyed meanwhile.
    const auto launcher = m_launcher;
    std::optional<Message> failure;
    try {
        co_await alive(launcher->open(std::move(location)));
    } catch (const CancellationError&) {
        // Leaves without reading or writing a member, so this path does not need the page to exist
        // any more.
        co_return;
    } catch (const Error& error) {
        failure = error.messageValue();
    }
    // The reason is nested as a message and not as finished text, so it can be rendered again in
    // another language together with the sentence around it.
    if (failure)
        m_outcome.error = Message(QStringLiteral("Konnte ATEM Setup nicht öffnen: %@"), {*failure});
    else
        m_outcome.didLaunch = true;
    showOutcome();
}

// The colour is set with each text because the same label serves both errors and success. The
// empty state needs no colour.
void StreamingBridgePage::showOutcome()
{
    if (m_outcome.error) {
        m_status->setText(m_localization.render(*m_outcome.error));
        setTextColor(m_status, Theme::danger());
    } else if (m_outcome.didLaunch) {
        m_status->setText(m_localization.text(QStringLiteral("ATEM Setup wurde geöffnet.")));
        setTextColor(m_status, Theme::textSecondary());
    } else {
        m_status->clear();
    }
}

} // namespace velvorn
