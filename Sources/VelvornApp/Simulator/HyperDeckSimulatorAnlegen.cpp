/*
 * Builds the recorder sheet around one menu in which disabled titles separate three groups of
 * models. Because the titles take up menu rows, a row number says nothing about the position in a
 * model list, so each model row carries its name as item data and the selection is looked up by
 * that name. The selection, name and short code are copied into members as they change, and the
 * create button hands over those members. On a change of language the titles and the summary are
 * rewritten here, while the labels and placeholders follow on their own.
 */
#include "Simulator/HyperDeckSimulatorAnlegen.h"

#include "Simulator/HyperDeckModelle.h"
#include "Simulator/SimulatorEingaben.h"
#include "UI/KitButton.h"
#include "UI/PanelBackground.h"
#include "UI/SectionHeading.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace velvorn {

namespace {

// A section title in the menu: shown, never chosen.
void abschnitt(QComboBox* menue, const QString& titel)
{
    menue->addItem(titel);
    // A combo box uses a QStandardItemModel unless given another one; with a different model the
    // cast fails and the title would stay selectable.
    if (auto* model = qobject_cast<QStandardItemModel*>(menue->model()))
        model->item(menue->count() - 1)->setEnabled(false);
}

} // namespace

HyperDeckSimulatorAnlegen::HyperDeckSimulatorAnlegen(Anlegen anlegen, const Localization& texte, QWidget* parent)
    : SimulatorBlatt(texte, 480, parent)
    , m_anlegen(std::move(anlegen))
    , m_modell(HyperDeckModelle::voreinstellung())
{
    // The preset model is already in m_modell, which aufbauen() needs to find the row to select.
    inhaltAufbauen();
}

void HyperDeckSimulatorAnlegen::aufbauen(QVBoxLayout* spalte)
{
    QWidget* inhalt = spalte->parentWidget();
    auto* kopf = new SectionHeading(QString(), QString(), inhalt);
    wort(kopf->titleLabel(), QStringLiteral("HyperDeck-Simulator anlegen"));
    wort(kopf->subtitleLabel(), QStringLiteral("Ein Rekorder, den es nicht gibt — zum Vorbereiten ohne Hardware."));
    spalte->addWidget(kopf);

    auto* tafel = new PanelBackground(false, inhalt);
    auto* innen = new QVBoxLayout(tafel);
    innen->setContentsMargins(14, 14, 14, 14);
    innen->setSpacing(10);

    m_menue = BlattTeile::menue(320, tafel);
    // Pointers to the lists, so no models are copied. The titles stay German keys here and are
    // translated when they are added.
    const std::pair<QString, const std::vector<HyperDeckModell>*> gruppen[] = {
        {QStringLiteral("Aktuell"), &HyperDeckModelle::aktuell()},
        {QStringLiteral("Ältere Modelle"), &HyperDeckModelle::aelter()},
        {QStringLiteral("Shuttle"), &HyperDeckModelle::shuttle()},
    };
    m_abschnitte.clear();
    for (const auto& [titel, modelle] : gruppen) {
        // count() is read before the title is added, so it is the row the title will get. If the
        // first group had two models, they would take rows 1 and 2 after the title in row 0, and
        // the second title would be noted at 3.
        m_abschnitte.emplace_back(m_menue->count(), titel);
        abschnitt(m_menue, text(titel));
        for (const HyperDeckModell& modell : *modelle) {
            m_menue->addItem(modell.name, modell.name);
            // The very first row is a title and becomes current as soon as it is added; selecting
            // the preset model moves the menu off it.
            if (modell == m_modell)
                m_menue->setCurrentIndex(m_menue->count() - 1);
        }
    }
    innen->addWidget(BlattTeile::beschriftet(texte(), QStringLiteral("Modell"), m_menue, tafel));

    auto* namen = new QHBoxLayout;
    namen->setSpacing(10);
    m_nameFeld = BlattTeile::feld(m_name, texte(), QStringLiteral("z. B. FOH Regie"), 200, tafel);
    m_kuerzelFeld = BlattTeile::feld(m_kuerzel, texte(), QStringLiteral("z. B. K1"), 90, tafel);
    // Aligned at the bottom, so the two fields stay level even if one label wraps onto a second
    // line.
    namen->addWidget(BlattTeile::beschriftet(texte(), QStringLiteral("Name in dieser App"), m_nameFeld, tafel), 0,
                     Qt::AlignBottom);
    namen->addWidget(BlattTeile::beschriftet(texte(), QStringLiteral("Kürzel"), m_kuerzelFeld, tafel), 0,
                     Qt::AlignBottom);
    namen->addStretch(1);
    innen->addLayout(namen);
    spalte->addWidget(tafel);

    // This form of notiz() takes finished text and does not follow the language, so uebersetzen()
    // has to set it again.
    m_zusammenfassung = BlattTeile::notiz(SimulatorEingaben::hyperDeckZusammenfassung(m_modell, texte()), inhalt);
    spalte->addWidget(m_zusammenfassung);

    const auto knoepfe = BlattTeile::knopfzeile(texte(), QStringLiteral("Abbrechen"), QStringLiteral("Anlegen"), inhalt);
    m_abbrechen = knoepfe.schliessen;
    m_anlegenKnopf = knoepfe.haupt;
    knopfzeileSetzen(knoepfe.zeile, knoepfe.haupt);

    // Connected after the menu is filled and the summary exists, since the handler writes to the
    // summary and filling the menu changes the current row.
    connect(m_menue, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QString name = m_menue->itemData(index).toString();
        // Model names have to be unique: the loop runs to the end, so the last match would win.
        // Without a match m_modell keeps its value.
        for (const HyperDeckModell& modell : HyperDeckModelle::alle()) {
            if (modell.name == name)
                m_modell = modell;
        }
        m_zusammenfassung->setText(SimulatorEingaben::hyperDeckZusammenfassung(m_modell, texte()));
    });
    connect(m_nameFeld, &QLineEdit::textChanged, this, [this](const QString& t) { m_name = t; });
    connect(m_kuerzelFeld, &QLineEdit::textChanged, this, [this](const QString& t) { m_kuerzel = t; });
    connect(m_abbrechen, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_anlegenKnopf, &QAbstractButton::clicked, this, [this] {
        if (m_anlegen)
            m_anlegen(m_modell, SimulatorEingaben::getrimmt(m_name), SimulatorEingaben::getrimmt(m_kuerzel));
        accept();
    });
}

} // namespace velvorn

namespace velvorn {

void HyperDeckSimulatorAnlegen::uebersetzen()
{
    // Only display texts change, so the noted rows stay valid and the selection is kept. Model
    // names are the same in every language and need no update.
    for (const auto& [index, titel] : m_abschnitte)
        m_menue->setItemText(index, text(titel));
    m_zusammenfassung->setText(SimulatorEingaben::hyperDeckZusammenfassung(m_modell, texte()));
}

} // namespace velvorn
