/*
 * Supplies the router's part of a transfer sheet: its section rows, its possible targets, the size
 * hint and the sending itself. To send, the source builds a project of the chosen sections, routes
 * too large for the target are taken out, and the target applies what remains. The lines for the
 * removed routes wait until the restore has finished and then join its report.
 */
#include "Simulator/VideohubSimulatorUebertragen.h"

#include "AppState/AppState.h"
#include "Project/VideohubProjectSection.h"

namespace velvorn {

namespace {

UebertragenBlatt::Art videohubArt()
{
    // One row is added for each section in the order of allVideohubProjectSections(), the list in
    // which senden looks its numbers up again. Leaving a section out here would shift the rows
    // against that list.
    std::vector<UebertragenBlatt::Zeile> zeilen;
    for (VideohubProjectSection section : allVideohubProjectSections()) {
        // Locks are a state of operation, not a setting: never sent.
        if (section == VideohubProjectSection::locks)
            zeilen.push_back({displayName(section),
                              QStringLiteral("Betriebszustand, keine Einstellung — wird nicht übertragen."), true});
        else
            zeilen.push_back({displayName(section), explanation(section), false});
    }
    return {540,
            250,
            QStringLiteral("Kein verbundener Router da."),
            QStringLiteral("Auf der Seite „Verbindungen“ mit dem Router verbinden, dann hier erneut."),
            std::move(zeilen),
            {static_cast<int>(VideohubProjectSection::labels), static_cast<int>(VideohubProjectSection::routing)}};
}

// The restore's report with what was left out beforehand added to its skipped lines.
QCoro::Task<ProjectApplyReport> mitUebersprungenen(QCoro::Task<ProjectApplyReport> sendung,
                                                   std::vector<Message> uebersprungen)
{
    // Both parameters are taken by value, so they live in the coroutine's frame while it waits;
    // references could dangle by then. The lines left out beforehand follow the restore's own
    // skipped lines.
    ProjectApplyReport bericht = co_await std::move(sendung);
    bericht.skipped.insert(bericht.skipped.end(), uebersprungen.begin(), uebersprungen.end());
    co_return bericht;
}

} // namespace

VideohubSimulatorUebertragen::VideohubSimulatorUebertragen(VideohubSession& quelle, AppState& appState,
                                                           GeraeteSchreiber& schreiber,
                                                           const Localization& texte, QWidget* parent)
    : UebertragenBlatt(appState, schreiber, videohubArt(), texte, parent)
    , m_quelle(&quelle)
{
    // Called in this constructor's body, where virtual calls already reach this class's overrides
    // and m_quelle is set.
    beginnen();
    connect(&quelle, &VideohubSession::changed, this, &VideohubSimulatorUebertragen::zeigen);
}

QString VideohubSimulatorUebertragen::quelleName() const
{
    return m_quelle ? m_quelle->displayName() : QString();
}

std::vector<UebertragenBlatt::Ziel> VideohubSimulatorUebertragen::ziele() const
{
    return alsZiele(UebertragungsRegeln::ziele(appState().videohubs()));
}

QWidget* VideohubSimulatorUebertragen::hinweisFuer(const QUuid& ziel, QWidget* parent) const
{
    const VideohubSession* target = appState().videohub(ziel);
    // Both sizes have to be known before they are compared, since the devices are dereferenced
    // below. Otherwise there is no hint, and the caller gets nullptr.
    if (!m_quelle || !target || !m_quelle->snapshot().device || !target->snapshot().device)
        return nullptr;
    return hinweisZeile(
        UebertragungsRegeln::groessenHinweis(*m_quelle->snapshot().device, *target->snapshot().device, texte()),
        parent);
}

QCoro::Task<ProjectApplyReport> VideohubSimulatorUebertragen::senden(const QUuid& ziel,
                                                                     const std::set<int>& abschnitte,
                                                                     ProjectRunProgressListener fortschritt)
{
    std::set<VideohubProjectSection> sections;
    for (int index : abschnitte) {
        const auto section = allVideohubProjectSections()[static_cast<std::size_t>(index)];
        // Locks are dropped here once more, so they stay out even if their number is among the
        // chosen ones.
        if (section != VideohubProjectSection::locks)
            sections.insert(section);
    }
    VideohubSession* target = appState().videohub(ziel);
    VideohubProject projekt = m_quelle->makeProject(sections);
    std::vector<Message> uebersprungen;
    // The filter needs the target's size. While that is unknown, the routes go to apply unfiltered
    // and no skipped lines are added.
    if (const auto& groesse = target->snapshot().device)
        uebersprungen = UebertragungsRegeln::routenAusserhalbWeglassen(projekt, *groesse);
    // The project was built from `sections` above, so the set can be moved away now. This function
    // is no coroutine itself: it hands the caller the task that does the waiting.
    return mitUebersprungenen(target->apply(std::move(projekt), std::move(sections), std::move(fortschritt)), std::move(uebersprungen));
}

} // namespace velvorn
