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
    PageParts::wireSwitcherPage(this, session, localization, &MacrosPage::build, &MacrosPage::refresh);
}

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
    refresh();
}

void MacrosPage::refresh()
{
    Shown wanted{m_session.state().isConnected(), m_session.macros(), m_session.macroPlayback()};
    if (m_shown == wanted)
        return;
    PageParts::clear(m_body);
    m_playbackText = nullptr;
    m_playbackDot = nullptr;
    m_stopAll = nullptr;
    m_list = nullptr;
    m_shown = wanted;
    if (!wanted.connected) {
        m_body->addWidget(PageParts::notConnectedNotice(m_localization));
        m_body->addStretch(1);
        return;
    }
    const MacroPlaybackState& playback = wanted.playback;
    auto* bar = new PanelBackground(false);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 10, 12, 10);
    barRow->setSpacing(8);
    m_playbackDot = new StatusDot(playback.runningIndex ? Theme::success() : Theme::textSecondary());
    barRow->addWidget(m_playbackDot);
    m_playbackText = plainLabel(QString(), systemFont(13), Theme::textSecondary());
    QLabel* playbackText = m_playbackText;
    followLanguage(m_localization, playbackText, [playbackText, playback, &texts = m_localization] {
        playbackText->setText(macroPlaybackText(playback, texts));
    });
    barRow->addWidget(m_playbackText, 1);
    m_stopAll = new KitButton(QString(), SecondaryButtonStyle{});
    worded(m_localization, m_stopAll, QStringLiteral("Alle stoppen"));
    m_stopAll->setEnabled(playback.runningIndex.has_value());
    ATEMSession& session = m_session;
    connect(m_stopAll, &KitButton::clicked, this, [&session] { PageParts::start(session.stopMacro()); });
    barRow->addWidget(m_stopAll);
    m_body->addWidget(bar);

    if (wanted.macros.empty()) {
        m_body->addWidget(PageParts::secondaryWords(m_localization, QStringLiteral("Keine Macros geladen."), 13));
        m_body->addStretch(1);
        return;
    }
    m_list = new RowList;
    std::vector<QWidget*> rows;
    for (const MacroDescriptor& macro : wanted.macros)
        rows.push_back(makeRow(macro, playback));
    m_list->setRows(std::move(rows));
    m_body->addWidget(m_list, 1);
}

QWidget* MacrosPage::makeRow(const MacroDescriptor& macro, const MacroPlaybackState& playback)
{
    const bool running = macroIsRunning(macro, playback);
    auto* row = new PanelBackground(running);
    row->setProperty("macroIndex", QVariant::fromValue<qlonglong>(macro.index));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = plainLabel(QString(), systemFont(13, QFont::Medium),
                               macro.isValid ? Theme::textPrimary() : Theme::textSecondary());
    title->setWordWrap(true);
    followLanguage(m_localization, title,
                         [title, macro, &texts = m_localization] { title->setText(macroTitle(macro, texts)); });
    texts->addWidget(title);
    if (!macro.description.isEmpty())
        texts->addWidget(PageParts::secondaryText(macro.description, 11));
    line->addLayout(texts, 1);
    if (running)
        line->addWidget(new StatusDot(Theme::success()));
    auto* play = new KitButton(QString(), PrimaryButtonStyle{Theme::accent(), false});
    worded(m_localization, play, running ? QStringLiteral("Läuft") : QStringLiteral("Abspielen"));
    play->setEnabled(macroCanRun(macro, playback));
    ATEMSession& session = m_session;
    const std::int64_t index = macro.index;
    connect(play, &KitButton::clicked, this, [&session, index] { PageParts::start(session.runMacro(index)); });
    line->addWidget(play);
    return row;
}

} // namespace velvorn
