/*
 * Builds the page that controls all recorders together: a panel with the occasion, a summary and
 * two buttons, and below it a panel with the overview rows. A changed list rebuilds the rows and
 * then runs refresh; a changed occasion or session runs refresh alone, which rewrites the occasion
 * field, the summary and the button states. The fixed texts are set in the callback handed to
 * followLanguage, so the widgets are created with empty ones.
 */
#include "HyperDeck/HyperDeckAlleGeraete.h"

#include "HyperDeck/HyperDeckPresentation.h"
#include "HyperDeck/HyperDeckRecorders.h"
#include "HyperDeck/HyperDeckSession.h"
#include "HyperDeck/HyperDeckUebersichtZeile.h"
#include "HyperDeck/HyperDeckViewParts.h"
#include "Sprache/CountText.h"
#include "Sprache/Localization.h"
#include "Text/FormatString.h"
#include "UI/KitButton.h"
#include "UI/PanelBackground.h"
#include "UI/PlainLabel.h"
#include "UI/Theme.h"
#include "UI/LanguageFollow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace velvorn {

using namespace HyperDeckViewParts;

namespace {

constexpr int sammelAnlassBreite = 280;

} // namespace

HyperDeckAlleGeraete::HyperDeckAlleGeraete(HyperDeckRecorders& recorders, const Localization& localization,
                                           QWidget* parent)
    : QWidget(parent)
    , m_recorders(recorders)
    , m_localization(localization)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    const auto [sammel, sammelColumn] = panelColumn(false, 14, 12, this);
    auto* head = row(8);
    QLabel* sammelTitle = panelTitle({}, sammel);
    head->addWidget(sammelTitle);
    head->addStretch(1);
    m_summary = text({}, 11, Theme::textSecondary(), sammel);
    head->addWidget(m_summary);
    sammelColumn->addLayout(head);

    m_occasion = field(sammelAnlassBreite, [this](const QString& edited) { m_recorders.setOccasion(edited); }, sammel);
    const Captioned occasion = captioned(m_occasion, sammel);
    sammelColumn->addWidget(occasion.box, 0, Qt::AlignLeft);

    m_startAll = new KitButton(QString(), PrimaryButtonStyle {Theme::accent(), false}, sammel);
    m_startAll->setSymbol(QStringLiteral("record.circle"));
    m_stopAll = new KitButton(QString(), PrimaryButtonStyle {Theme::accent(), true}, sammel);
    m_stopAll->setSymbol(QStringLiteral("stop.fill"));
    auto* buttons = row(8);
    buttons->addWidget(m_startAll);
    buttons->addWidget(m_stopAll);
    buttons->addStretch(1);
    sammelColumn->addLayout(buttons);
    QLabel* note = text({}, 11, Theme::textSecondary(), sammel);
    note->setWordWrap(true);
    sammelColumn->addWidget(note);
    column->addWidget(sammel);

    const auto [geraete, geraeteColumn] = panelColumn(false, 14, 8, this);
    QLabel* geraeteTitle = panelTitle({}, geraete);
    geraeteColumn->addWidget(geraeteTitle);
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    geraeteColumn->addLayout(m_rows);
    m_leer = text({}, 12, Theme::textSecondary(), geraete);
    geraeteColumn->addWidget(m_leer);
    column->addWidget(geraete);
    column->addStretch(1);

    // The returned QCoro task is dropped: it runs from the call on and continues without its
    // handle, so the click does not wait for the recorders.
    connect(m_startAll, &KitButton::clicked, this, [this] { m_recorders.startAllRecordings(); });
    connect(m_stopAll, &KitButton::clicked, this, [this] { m_recorders.stopAllRecordings(); });
    connect(&recorders, &HyperDeckRecorders::hyperDecksChanged, this, &HyperDeckAlleGeraete::rebuildRows);
    connect(&recorders, &HyperDeckRecorders::occasionChanged, this, &HyperDeckAlleGeraete::refresh);
    // The signal tells of later changes only, so the rows for recorders already present are built
    // here.
    rebuildRows();
    followLanguage(localization, this, [this, sammelTitle, occasion, note, geraeteTitle] {
        const auto say = [this](const char* german) { return m_localization.text(QString::fromUtf8(german)); };
        sammelTitle->setText(say("Gemeinsam aufnehmen"));
        showPlaceholder(m_occasion, sammelAnlassBreite, say("z. B. Gottesdienst"));
        occasion.caption->setText(say("Anlass (steht in jedem Dateinamen)"));
        m_startAll->setTitle(say("Alle Aufnahmen starten"));
        m_stopAll->setTitle(say("Alle Aufnahmen beenden"));
        note->setText(say("Jedes Gerät schreibt unter dem Anlass und seinem eigenen Kürzel. Einzeln geht es weiter über den Reiter des Geräts."));
        geraeteTitle->setText(say("Geräte"));
        m_leer->setText(say("Noch kein HyperDeck angelegt."));
        // The summary is made of translated text too and has to be composed again in the new
        // language.
        refresh();
    });
}

void HyperDeckAlleGeraete::rebuildRows()
{
    // Old connections are cut before new ones are made; otherwise a session that stays in the list
    // would be connected twice and run refresh twice per change. The QPointer is null for a
    // session already destroyed, which is then skipped.
    for (const QPointer<HyperDeckSession>& session : m_watched) {
        if (session)
            disconnect(session, nullptr, this, nullptr);
    }
    m_watched.clear();
    // deleteLater keeps a row alive until control is back in the event loop, so a rebuild set off
    // from a row's own handler does not destroy it in mid-call.
    for (HyperDeckUebersichtZeile* zeile : m_zeilen)
        zeile->deleteLater();
    m_zeilen.clear();

    for (HyperDeckSession* session : m_recorders.hyperDecks()) {
        if (!session)
            continue;
        auto* zeile = new HyperDeckUebersichtZeile(*session, m_recorders, m_localization, this);
        m_rows->addWidget(zeile);
        m_zeilen.push_back(zeile);
        // The counts follow every recorder at once, not only a change of the list.
        m_watched.emplace_back(session);
        connect(session, &HyperDeckSession::changed, this, &HyperDeckAlleGeraete::refresh);
    }
    // Goes by the rows built, not by the list, so a list holding nothing but null entries shows
    // the hint as well.
    m_leer->setVisible(m_zeilen.empty());
    refresh();
}

void HyperDeckAlleGeraete::refresh()
{
    showInField(m_occasion, m_recorders.occasion());
    const HyperDeckPresentation::Zaehlung zaehlung = HyperDeckPresentation::zaehlen(m_recorders.hyperDecks());
    // The number of devices is put into words separately because the noun changes with it. With 2
    // of 3 recording, total is "3 Geräten" and the line reads "2 von 3 Geräten nehmen auf", before
    // translation.
    const QString total =
        countText(zaehlung.verbunden, {QStringLiteral("1 Gerät"), QStringLiteral("%@ Geräten")}, m_localization);
    m_summary->setText(formatted(m_localization.text(QStringLiteral("%1$@ von %2$@ nehmen auf")),
                                 {QString::number(zaehlung.nehmenAuf), total}));
    setTextColor(m_summary, zaehlung.nehmenAuf > 0 ? Theme::program() : Theme::textSecondary());
    // The two buttons do not exclude each other: with verbunden 2 and nehmenAuf 1 both are
    // enabled, so the second recorder can be started while the first one is stopped or goes on.
    m_startAll->setEnabled(zaehlung.verbunden > 0);
    m_stopAll->setEnabled(zaehlung.nehmenAuf > 0);
}

} // namespace velvorn
