/*
 * Implements one sheet for two kinds of model, with everything that differs supplied through Art.
 * Input widgets write into members, and gewaehlt() works out the model from those members whenever
 * it is asked, so the summary and the final result come from the same calculation. zeigen() brings
 * the visible block and the summary in line with the members and runs after changes to the model,
 * the size, the switch or the language. aufbauen() fills the widgets before it connects them, so
 * building triggers no handler.
 */
#pragma once

#include "Simulator/SimulatorBlatt.h"
#include "Simulator/SimulatorEingaben.h"
#include "Sprache/Localization.h"
#include "UI/KitButton.h"
#include "UI/MessageLine.h"
#include "UI/PanelBackground.h"
#include "UI/SectionHeading.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "UI/PlainLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace velvorn {

// The sheet that creates a simulated router or panel: a model from the list or a size typed
// by hand, and a name. Hands model and trimmed name to `anlegen` and closes; creates nothing
// itself. The typed texts and the chosen model survive turning the free entry on and off.
template <typename Modell>
class GroessenAnlegen final : public SimulatorBlatt {
public:
    using Anlegen = std::function<void(const Modell& modell, const QString& name)>;

    // What tells the router sheet from the panel sheet. Texts are German keys.
    struct Art {
        int breite;
        QString titel;
        QString untertitel;
        int menueBreite;
        std::vector<Modell> alle;
        // Should equal an entry of `alle`; otherwise the menu would stand on its first entry while
        // the sheet holds a different model.
        Modell voreinstellung;
        // Gets the Localization because it is called again for every entry after a change of
        // language.
        std::function<QString(const Modell&, const Localization&)> eintrag;
        QString ersteZahl;
        QString zweiteZahl;
        int zahlBreite;
        // Starting texts of the two size fields. They are already there when the free entry is
        // first turned on.
        QString ersterText;
        QString zweiterText;
        QString schalter;
        QString notiz;
        // Receives both texts exactly as typed and runs on every keystroke, so it has to give a
        // model for empty or half-typed input as well.
        std::function<Modell(bool frei, const Modell&, const QString&, const QString&)> gewaehlt;
        std::function<QString(const Modell&, const Localization&)> zusammenfassung;
    };

    // The base reads art.breite before `art` is moved into m_art. The later members therefore
    // start from m_art, no longer from `art`.
    GroessenAnlegen(Art art, Anlegen anlegen, const Localization& texte, QWidget* parent = nullptr)
        : SimulatorBlatt(texte, art.breite, parent)
        , m_art(std::move(art))
        , m_anlegen(std::move(anlegen))
        , m_modell(m_art.voreinstellung)
        , m_erste(m_art.ersterText)
        , m_zweite(m_art.zweiterText)
    {
        // Has to run here and not in the base constructor, where the virtual call to aufbauen()
        // would not reach this class. By now the members that aufbauen() reads are set.
        inhaltAufbauen();
    }

    // The model "Anlegen" would hand over now.
    Modell gewaehlt() const { return m_art.gewaehlt(m_frei, m_modell, m_erste, m_zweite); }

    // These pointers are set in aufbauen() and belong to the sheet's widget tree; callers must not
    // delete them or keep them longer than the sheet.
    QComboBox* modellMenue() const { return m_menue; }
    QCheckBox* freieEingabe() const { return m_schalter; }
    QLineEdit* ersteZahl() const { return m_ersteFeld; }
    QLineEdit* zweiteZahl() const { return m_zweiteFeld; }
    QLineEdit* nameFeld() const { return m_nameFeld; }
    MessageLine* zusammenfassung() const { return m_zusammenfassung; }
    KitButton* abbrechenKnopf() const { return m_abbrechen; }
    KitButton* anlegenKnopf() const { return m_anlegenKnopf; }

protected:
    void aufbauen(QVBoxLayout* spalte) override
    {
        // The column is already installed on the content widget, so its parentWidget() is the
        // right parent for the parts.
        QWidget* inhalt = spalte->parentWidget();
        auto* kopf = new SectionHeading(QString(), QString(), inhalt);
        wort(kopf->titleLabel(), m_art.titel);
        wort(kopf->subtitleLabel(), m_art.untertitel);
        spalte->addWidget(kopf);

        auto* tafel = new PanelBackground(false, inhalt);
        auto* innen = new QVBoxLayout(tafel);
        innen->setContentsMargins(14, 14, 14, 14);
        innen->setSpacing(10);

        m_menue = BlattTeile::menue(m_art.menueBreite, tafel);
        // Runs before the menu is connected. The first addItem() makes entry 0 current, and a
        // connected handler would then overwrite m_modell with the first model, losing the preset
        // before the loop reaches it. Entries are added in the order of `alle`, so a menu index is
        // also an index into that list.
        for (const Modell& modell : m_art.alle) {
            m_menue->addItem(m_art.eintrag(modell, texte()));
            if (modell == m_modell)
                m_menue->setCurrentIndex(m_menue->count() - 1);
        }
        // The model and the typed size take turns in one place that keeps the taller one's
        // height, so the switch between them moves nothing below.
        auto* wahl = new QWidget(tafel);
        auto* platz = new QGridLayout(wahl);
        platz->setContentsMargins(0, 0, 0, 0);
        m_modellBlock = BlattTeile::beschriftet(texte(), QStringLiteral("Modell"), m_menue, wahl);
        m_zahlBlock = new QWidget(wahl);
        auto* zahlen = new QHBoxLayout(m_zahlBlock);
        zahlen->setContentsMargins(0, 0, 0, 0);
        zahlen->setSpacing(10);
        // The field starts with the member's text, so the two agree before the first edit. The
        // empty string means no placeholder.
        m_ersteFeld = BlattTeile::feld(m_erste, texte(), QString(), m_art.zahlBreite, m_zahlBlock);
        m_zweiteFeld = BlattTeile::feld(m_zweite, texte(), QString(), m_art.zahlBreite, m_zahlBlock);
        zahlen->addWidget(BlattTeile::beschriftet(texte(), m_art.ersteZahl, m_ersteFeld, m_zahlBlock));
        zahlen->addWidget(BlattTeile::beschriftet(texte(), m_art.zweiteZahl, m_zweiteFeld, m_zahlBlock));
        zahlen->addStretch(1);
        for (QWidget* block : {m_modellBlock, m_zahlBlock}) {
            QSizePolicy policy = block->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            block->setSizePolicy(policy);
            // Both blocks share cell 0,0. Since hidden ones keep their size, the cell stays as
            // high as the taller block: with 40 and 44 points it is 44 in either state.
            platz->addWidget(block, 0, 0, Qt::AlignTop);
        }
        innen->addWidget(wahl);

        m_schalter = wort(new QCheckBox(tafel), m_art.schalter);
        m_schalter->setFont(systemFont(12));
        setTextColor(m_schalter, Theme::textSecondary());
        m_schalter->setChecked(m_frei);
        innen->addWidget(m_schalter);

        m_nameFeld = BlattTeile::feld(m_name, texte(), QStringLiteral("z. B. FOH Regie"), 240, tafel);
        innen->addWidget(BlattTeile::beschriftet(texte(), QStringLiteral("Name in dieser App"), m_nameFeld, tafel));
        innen->addWidget(BlattTeile::notiz(texte(), m_art.notiz, tafel));
        spalte->addWidget(tafel);

        // Two lines kept, so a longer summary after a switch moves no button below it.
        m_zusammenfassung = new MessageLine(2, systemFont(11), Theme::textSecondary(), inhalt);
        spalte->addWidget(m_zusammenfassung);

        const auto knoepfe =
            BlattTeile::knopfzeile(texte(), QStringLiteral("Abbrechen"), QStringLiteral("Anlegen"), inhalt);
        m_abbrechen = knoepfe.schliessen;
        m_anlegenKnopf = knoepfe.haupt;
        knopfzeileSetzen(knoepfe.zeile, knoepfe.haupt);

        // An index of -1 means that no entry is current; the check keeps it from reaching the
        // vector, and m_modell then stays as it was.
        QObject::connect(m_menue, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index >= 0 && index < static_cast<int>(m_art.alle.size()))
                m_modell = m_art.alle[static_cast<std::size_t>(index)];
            zeigen();
        });
        // gewaehlt() reads the members and not the fields, so the text has to be stored before
        // zeigen() is called.
        QObject::connect(m_ersteFeld, &QLineEdit::textChanged, this, [this](const QString& t) {
            m_erste = t;
            zeigen();
        });
        QObject::connect(m_zweiteFeld, &QLineEdit::textChanged, this, [this](const QString& t) {
            m_zweite = t;
            zeigen();
        });
        QObject::connect(m_schalter, &QCheckBox::toggled, this, [this](bool an) {
            m_frei = an;
            zeigen();
        });
        // No zeigen() here, because the name has no part in the summary.
        QObject::connect(m_nameFeld, &QLineEdit::textChanged, this, [this](const QString& t) { m_name = t; });
        QObject::connect(m_abbrechen, &QAbstractButton::clicked, this, &QDialog::reject);
        QObject::connect(m_anlegenKnopf, &QAbstractButton::clicked, this, [this] {
            // Worked out at the moment of the click, from the same members as the summary on
            // screen.
            const Modell modell = gewaehlt();
            // Calling an empty std::function would throw, so without a callback the sheet just
            // closes. The callback runs before accept(), while the sheet is still open.
            if (m_anlegen)
                m_anlegen(modell, SimulatorEingaben::getrimmt(m_name));
            accept();
        });
        // The first pass hides the size block, as m_frei starts false, and fills the summary. It
        // needs both blocks and the summary line to exist, so it comes last.
        zeigen();
    }

    void uebersetzen() override
    {
        // Replaces texts without clearing the menu. The current index, and with it the chosen
        // model, stays untouched, and so does the match between menu index and `alle`.
        for (std::size_t index = 0; index < m_art.alle.size(); ++index)
            m_menue->setItemText(int(index), m_art.eintrag(m_art.alle[index], texte()));
        zeigen();
    }

private:
    // Shows exactly one of the two blocks and rewrites the summary. With the switch on and "8" and
    // "6" typed, the chooser gets true, the last list model, "8" and "6"; with it off it gets the
    // same values and false, so nothing typed is lost.
    void zeigen()
    {
        m_modellBlock->setVisible(!m_frei);
        m_zahlBlock->setVisible(m_frei);
        m_zusammenfassung->setText(m_art.zusammenfassung(gewaehlt(), texte()));
    }

    // Must stay declared before m_modell, m_erste and m_zweite: members are initialised in
    // declaration order, and these three read m_art.
    Art m_art;
    Anlegen m_anlegen;
    // The last model picked from the list, kept while the free entry is on. It can differ from
    // what gewaehlt() returns.
    Modell m_modell;
    QString m_name;
    bool m_frei = false;
    QString m_erste;
    QString m_zweite;

    QComboBox* m_menue = nullptr;
    QWidget* m_modellBlock = nullptr;
    QWidget* m_zahlBlock = nullptr;
    QCheckBox* m_schalter = nullptr;
    QLineEdit* m_ersteFeld = nullptr;
    QLineEdit* m_zweiteFeld = nullptr;
    QLineEdit* m_nameFeld = nullptr;
    MessageLine* m_zusammenfassung = nullptr;
    KitButton* m_abbrechen = nullptr;
    KitButton* m_anlegenKnopf = nullptr;
};

using VideohubSimulatorAnlegen = GroessenAnlegen<VideohubModell>;
using PanelSimulatorAnlegen = GroessenAnlegen<PanelModell>;

// The two sheets with their texts and models.
VideohubSimulatorAnlegen* makeVideohubSimulatorAnlegen(VideohubSimulatorAnlegen::Anlegen anlegen,
                                                       const Localization& texte, QWidget* parent);
PanelSimulatorAnlegen* makePanelSimulatorAnlegen(PanelSimulatorAnlegen::Anlegen anlegen, const Localization& texte,
                                                 QWidget* parent);

} // namespace velvorn
