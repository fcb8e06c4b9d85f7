/*
 * Supplies what is particular to switchers in a transfer dialog: the rows of sections, the
 * possible targets, the hints for a target and the sending itself. The base class receives the
 * rows and texts at construction. Sections travel through the dialog as plain numbers, which
 * senden() turns back into sections by their place in allATEMProjectSections().
 */
#include "Simulator/AtemSimulatorUebertragen.h"

#include "AppState/AppState.h"
#include "Project/ATEMProjectSection.h"
#include "UI/Theme.h"

#include <QVBoxLayout>

namespace velvorn {

namespace {

// Rows follow allATEMProjectSections(), so row 0 is its first section. The Macros row belongs to
// no section and has to stay last, or the rows after it would no longer match their sections.
UebertragenBlatt::Art atemArt()
{
    std::vector<UebertragenBlatt::Zeile> zeilen;
    for (ATEMProjectSection section : allATEMProjectSections())
        zeilen.push_back({displayName(section), explanation(section), false});
    // Macros are played by the switcher but cannot be written into it.
    zeilen.push_back({QStringLiteral("Macros"),
                      QStringLiteral("Das SDK spielt Macros ab, schreibt sie aber nicht — nicht übertragbar."), true});
    return {560,
            260,
            QStringLiteral("Kein verbundener Mischer da."),
            QStringLiteral("Auf der Seite „Verbindungen“ mit dem Mischer verbinden, dann hier erneut."),
            std::move(zeilen),
            {static_cast<int>(ATEMProjectSection::labels), static_cast<int>(ATEMProjectSection::multiview)}};
}

} // namespace

AtemSimulatorUebertragen::AtemSimulatorUebertragen(ATEMSession& quelle, AppState& appState,
                                                   GeraeteSchreiber& schreiber, const Localization& texte,
                                                   QWidget* parent)
    : UebertragenBlatt(appState, schreiber, atemArt(), texte, parent)
    , m_quelle(&quelle)
{
    // Runs after m_quelle is set, as quelleName() and hinweisFuer() read it.
    beginnen();
    connect(&quelle, &ATEMSession::changed, this, &AtemSimulatorUebertragen::zeigen);
}

QString AtemSimulatorUebertragen::quelleName() const
{
    return m_quelle ? m_quelle->displayName() : QString();
}

std::vector<UebertragenBlatt::Ziel> AtemSimulatorUebertragen::ziele() const
{
    return alsZiele(UebertragungsRegeln::ziele(appState().atems()));
}

// Gives null when there is nothing to compare: the source or the target is gone, or the source has
// no simulated equipment. Otherwise the new widget belongs to `parent`.
QWidget* AtemSimulatorUebertragen::hinweisFuer(const QUuid& ziel, QWidget* parent) const
{
    const ATEMSession* target = appState().atem(ziel);
    if (!m_quelle || !target || !m_quelle->simulierteAusstattung())
        return nullptr;
    const AtemAusstattung& ausstattung = *m_quelle->simulierteAusstattung();
    auto* hinweis = new QWidget(parent);
    QVBoxLayout* spalte = BlattTeile::spalte(6, hinweis);
    spalte->addWidget(hinweisZeile(
        UebertragungsRegeln::eingaengeHinweis(static_cast<std::int64_t>(ausstattung.externeEingaenge().size()),
                                              UebertragungsRegeln::externeEingaenge(target->inputs()), texte()),
        hinweis));
    // Only for equipment that was not taken from a device, since its source numbers may differ
    // from the target's.
    if (!ausstattung.vonGeraetAbgenommen) {
        spalte->addWidget(hinweisZeile(
            QStringLiteral("info.circle"), Theme::textSecondary(), QString(),
            text(QStringLiteral("Die Ausstattung ist nachgebaut. Quellennummern, die dieser Mischer anders führt, "
                                "erscheinen unter „übersprungen“.")),
            hinweis));
    }
    return hinweis;
}

// A switcher's restore does not tell how far it is.
QCoro::Task<ProjectApplyReport> AtemSimulatorUebertragen::senden(const QUuid& ziel, const std::set<int>& abschnitte,
                                                                 ProjectRunProgressListener)
{
    std::set<ATEMProjectSection> sections;
    // Each index must be below the number of sections. The Macros row lies just past that end, so
    // its number must not be in `abschnitte`.
    for (int index : abschnitte)
        sections.insert(allATEMProjectSections()[static_cast<std::size_t>(index)]);
    ATEMSession* target = appState().atem(ziel);
    // The same set limits both what the project is made of and what is applied from it.
    return target->apply(m_quelle->makeProject(sections), sections);
}

} // namespace velvorn
