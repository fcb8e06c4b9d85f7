/*
 * Fills a dialog that creates a simulated switcher, with its equipment taken from a listed model
 * or from an offered session. The choice is kept in m_modell and m_vonGeraetID; the menus write to
 * these and call zeigen(), which brings the template menu, the summary and the create button into
 * line with them. Changes of the application state take the same path, so the offered templates
 * stay current while the dialog is open. Pressing the create button works the equipment out once
 * more and passes it to the callback with the trimmed name.
 */
#include "Simulator/AtemSimulatorAnlegen.h"

#include "AppState/AppState.h"
#include "Simulator/AtemModelle.h"
#include "Simulator/SimulatorEingaben.h"
#include "UI/KitButton.h"
#include "UI/PanelBackground.h"
#include "UI/SectionHeading.h"
#include "UI/Theme.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace velvorn {

AtemSimulatorAnlegen::AtemSimulatorAnlegen(AppState& appState, Anlegen anlegen, const Localization& texte,
                                           QWidget* parent)
    : SimulatorBlatt(texte, 500, parent)
    , m_appState(appState)
    , m_anlegen(std::move(anlegen))
    , m_modell(AtemModelle::voreinstellung())
{
    inhaltAufbauen();
    // Connected only once the content is built, since zeigen() uses menus and labels that are null
    // before that.
    connect(&appState, &AppState::changed, this, &AtemSimulatorAnlegen::zeigen);
    connect(&appState, &AppState::entryChanged, this, &AtemSimulatorAnlegen::zeigen);
}

// Asked for anew at each use; the dialog keeps ids and names but no session pointers, as sessions
// can go while it is open.
std::vector<ATEMSession*> AtemSimulatorAnlegen::vorlagen() const
{
    return SimulatorEingaben::atemVorlagen(m_appState.atems());
}

// Empty when the present choice yields no equipment. zeigen() makes the same call to decide
// whether the create button is enabled.
std::optional<AtemAusstattung> AtemSimulatorAnlegen::gewaehlt() const
{
    return SimulatorEingaben::atemAusstattung(vorlagen(), m_vonGeraetID, m_modell);
}

void AtemSimulatorAnlegen::aufbauen(QVBoxLayout* spalte)
{
    QWidget* inhalt = spalte->parentWidget();
    auto* kopf = new SectionHeading(QString(), QString(), inhalt);
    wort(kopf->titleLabel(), QStringLiteral("ATEM-Simulator anlegen"));
    wort(kopf->subtitleLabel(), QStringLiteral("Ein Mischer, den es nicht gibt — zum Vorbereiten ohne Hardware."));
    spalte->addWidget(kopf);

    auto* tafel = new PanelBackground(false, inhalt);
    auto* innen = new QVBoxLayout(tafel);
    innen->setContentsMargins(14, 14, 14, 14);
    innen->setSpacing(12);

    // The template block with its divider.
    m_vorlagenBlock = new QWidget(tafel);
    QVBoxLayout* vorlage = BlattTeile::spalte(12, m_vorlagenBlock);
    auto* vorlageSpalte = new QWidget(m_vorlagenBlock);
    QVBoxLayout* vorlageInnen = BlattTeile::spalte(6, vorlageSpalte);
    vorlageInnen->addWidget(BlattTeile::notiz(texte(), QStringLiteral("Ausstattung von einem Gerät übernehmen"), vorlageSpalte));
    m_vorlagenMenue = BlattTeile::menue(320, vorlageSpalte);
    vorlageInnen->addWidget(m_vorlagenMenue, 0, Qt::AlignLeft);
    vorlageInnen->addWidget(BlattTeile::notiz(
        texte(), QStringLiteral("Genau, weil die Quellennummern vom Gerät kommen — auch bei einem Modell, das die Liste nicht kennt."),
        vorlageSpalte));
    vorlage->addWidget(vorlageSpalte);
    auto* trenner = new QFrame(m_vorlagenBlock);
    trenner->setFixedHeight(1);
    trenner->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(Theme::border().name()));
    vorlage->addWidget(trenner);
    innen->addWidget(m_vorlagenBlock);
    // The menu just made is empty, so the record of what it lists has to start empty too.
    m_angeboten.clear();

    // The model block.
    auto* modellBlock = new QWidget(tafel);
    QVBoxLayout* modell = BlattTeile::spalte(6, modellBlock);
    modell->addWidget(BlattTeile::notiz(texte(), QStringLiteral("Modell"), modellBlock));
    m_modellMenue = BlattTeile::menue(320, modellBlock);
    // Entries keep the order of AtemModelle::alle(), because the handler below uses the menu index
    // as an index into that list. The first addItem() selects entry 0, and the match with m_modell
    // then moves the selection.
    for (const AtemModell& eintrag : AtemModelle::alle()) {
        m_modellMenue->addItem(eintrag.name);
        if (eintrag == m_modell)
            m_modellMenue->setCurrentIndex(m_modellMenue->count() - 1);
    }
    modell->addWidget(m_modellMenue, 0, Qt::AlignLeft);
    m_nachgebaut = BlattTeile::notiz(
        texte(), QStringLiteral("Nachgebaut: die Stückzahlen stimmen, die Quellennummern folgen dem üblichen Schema."), modellBlock);
    modell->addWidget(m_nachgebaut);
    innen->addWidget(modellBlock);

    m_nameFeld = BlattTeile::feld(m_name, texte(), QStringLiteral("z. B. FOH Regie"), 240, tafel);
    innen->addWidget(BlattTeile::beschriftet(texte(), QStringLiteral("Name in dieser App"), m_nameFeld, tafel));
    spalte->addWidget(tafel);

    m_zusammenfassung = BlattTeile::notiz(QString(), inhalt);
    spalte->addWidget(m_zusammenfassung);

    const auto knoepfe = BlattTeile::knopfzeile(texte(), QStringLiteral("Abbrechen"), QStringLiteral("Anlegen"), inhalt);
    m_abbrechen = knoepfe.schliessen;
    m_anlegenKnopf = knoepfe.haupt;
    knopfzeileSetzen(knoepfe.zeile, knoepfe.haupt);

    // activated comes only from a choice by the user, so the index set in vorlagenFuellen() cannot
    // overwrite m_vonGeraetID. The first entry carries no id, which reads as an invalid value and
    // means no template.
    connect(m_vorlagenMenue, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_vorlagenMenue->itemData(index);
        m_vonGeraetID = id.isValid() ? std::optional<QUuid>(id.toUuid()) : std::nullopt;
        zeigen();
    });
    // Connected after the menu is filled: the first addItem() already changes the index and would
    // otherwise run zeigen() before the summary and the buttons exist.
    connect(m_modellMenue, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto& alle = AtemModelle::alle();
        if (index >= 0 && index < static_cast<int>(alle.size()))
            m_modell = alle[static_cast<std::size_t>(index)];
        zeigen();
    });
    // The name has no part in the equipment, so nothing needs to be redrawn.
    connect(m_nameFeld, &QLineEdit::textChanged, this, [this](const QString& t) { m_name = t; });
    connect(m_abbrechen, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_anlegenKnopf, &QAbstractButton::clicked, this, [this] {
        // Taken anew: the template may have gone since the sheet was last drawn.
        if (const auto ausstattung = gewaehlt(); ausstattung && m_anlegen)
            m_anlegen(*ausstattung, SimulatorEingaben::getrimmt(m_name));
        accept();
    });
    zeigen();
}

// Entry 0 is the only one in the template menu with a translated text; the others are session
// names. It is set here because vorlagenFuellen() leaves the menu alone while the offered sessions
// are unchanged.
void AtemSimulatorAnlegen::uebersetzen()
{
    if (m_vorlagenMenue->count() > 0)
        m_vorlagenMenue->setItemText(0, text(QStringLiteral("— aus der Modellliste —")));
    zeigen();
}

void AtemSimulatorAnlegen::vorlagenFuellen(const std::vector<ATEMSession*>& vorlagen)
{
    std::vector<std::pair<QUuid, QString>> angeboten;
    for (const ATEMSession* session : vorlagen)
        angeboten.emplace_back(session->id(), session->displayName());
    // Refilled only when an id, a name or the order differs, so that other changes of the
    // application state leave the entries as they are. The count covers the first call, where an
    // empty offer equals the empty record but the menu still lacks its first entry.
    if (angeboten != m_angeboten || m_vorlagenMenue->count() == 0) {
        m_angeboten = std::move(angeboten);
        const QSignalBlocker still(m_vorlagenMenue);
        m_vorlagenMenue->clear();
        m_vorlagenMenue->addItem(text(QStringLiteral("— aus der Modellliste —")));
        for (const auto& [id, name] : m_angeboten)
            m_vorlagenMenue->addItem(name, id);
    }
    // A chosen template that is no longer offered shows as no entry; the choice stays.
    const QSignalBlocker still(m_vorlagenMenue);
    // Templates start at index 1, after the entry for the model list. findData() gives -1 for an
    // id not listed; as m_vonGeraetID is kept, the template is selected again once it is back on
    // offer.
    m_vorlagenMenue->setCurrentIndex(m_vonGeraetID ? m_vorlagenMenue->findData(*m_vonGeraetID) : 0);
}

void AtemSimulatorAnlegen::zeigen()
{
    // One list serves both the menu and the equipment below, so the two agree within a pass.
    const auto liste = vorlagen();
    m_vorlagenBlock->setVisible(!liste.empty());
    vorlagenFuellen(liste);
    m_modellMenue->setEnabled(!m_vonGeraetID);
    m_nachgebaut->setVisible(!m_vonGeraetID);
    const auto ausstattung = SimulatorEingaben::atemAusstattung(liste, m_vonGeraetID, m_modell);
    m_zusammenfassung->setVisible(ausstattung.has_value());
    if (ausstattung)
        m_zusammenfassung->setText(SimulatorEingaben::atemZusammenfassung(*ausstattung, texte()));
    m_anlegenKnopf->setEnabled(ausstattung.has_value());
}

} // namespace velvorn
