/*
 * Runs a transfer sheet from target choice to report. The subclass's constructor calls beginnen,
 * which builds the widgets and connects the signals; from then on each change leads to zeigen,
 * which derives the whole display from the members and from what the subclass answers. A click
 * goes through uebertragen, which claims the device in GeraeteSchreiber and starts the coroutine
 * lauf; that releases the device and, if the sheet still exists, hands the report to fertig.
 * Progress takes a separate path through GeraeteSchreiber to lageZeigen, so it doesn't depend on
 * this sheet being open.
 */
#include "Simulator/UebertragenBlatt.h"

#include "AppState/AppState.h"
#include "Concurrency/CancellationError.h"
#include "Session/GeraeteSchreiber.h"
#include "Simulator/BerichtTafel.h"
#include "UI/FocusHandOver.h"
#include "UI/KitButton.h"
#include "UI/PanelBackground.h"
#include "UI/PlainLabel.h"
#include "UI/RoundedPanel.h"
#include "UI/SectionHeading.h"
#include "UI/Symbol.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace velvorn {

namespace {

// The source's name on one line, in an outlined card on the background colour.
class QuellKarte final : public QWidget {
public:
    // The name is set last, since setName needs the label and its font to exist.
    QuellKarte(const QString& name, QWidget* parent)
        : QWidget(parent)
    {
        setFixedWidth(210);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 6, 8, 6);
        m_label = plainLabel(QString(), systemFont(12), Theme::textPrimary(), this);
        layout->addWidget(m_label);
        setName(name);
    }
    void setName(const QString& name)
    {
        // 210 is the card's fixed width and 16 its two side margins of 8, which leaves 194 pixels
        // for the text. A change to either in the constructor has to be made here too. The tooltip
        // keeps the full name for when it is cut.
        m_label->setText(m_label->fontMetrics().elidedText(name, Qt::ElideRight, 210 - 16));
        m_label->setToolTip(name);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintRoundedPanel(painter, QRectF(rect()), Theme::background());
    }

private:
    QLabel* m_label;
};

// Starts from the system font for its size and then replaces the families; the style hint lets Qt
// pick another fixed-width font if neither is installed.
QFont monospace(int size)
{
    QFont font = systemFont(size);
    font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace

// Everything hangs below `row`, so deleting the returned widget removes the whole line. An empty
// `zahlen` gets no label at all, which avoids a double gap before the text.
QWidget* hinweisZeile(const QString& zeichen, const QColor& farbe, const QString& zahlen, const QString& text,
                      QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new SymbolView(zeichen, farbe, 13, QSize(15, 15), row), 0, Qt::AlignVCenter);
    if (!zahlen.isEmpty())
        layout->addWidget(plainLabel(zahlen, monospace(11), Theme::textPrimary(), row), 0, Qt::AlignVCenter);
    QLabel* label = plainLabel(text, systemFont(11), Theme::textSecondary(), row);
    label->setWordWrap(true);
    layout->addWidget(label, 1, Qt::AlignVCenter);
    return row;
}

QWidget* hinweisZeile(const UebertragungsRegeln::Hinweis& hinweis, QWidget* parent)
{
    // The success colour marks a hint that reports no difference (`gleich`); otherwise the accent
    // colour is used.
    return hinweisZeile(hinweis.zeichen(), hinweis.gleich ? Theme::success() : Theme::accent(), hinweis.zahlen,
                        hinweis.text, parent);
}

// The base class reads art.breite before `art` is moved into m_art, and m_abschnitte copies from
// m_art, not from the emptied parameter. That relies on m_art being declared before m_abschnitte.
// No virtual method is called here, as the subclass doesn't exist yet.
UebertragenBlatt::UebertragenBlatt(AppState& appState, GeraeteSchreiber& schreiber, Art art,
                                   const Localization& texte, QWidget* parent)
    : SimulatorBlatt(texte, art.breite, parent)
    , m_appState(appState)
    , m_schreiber(schreiber)
    , m_art(std::move(art))
    , m_abschnitte(m_art.anfangs)
{
}

void UebertragenBlatt::beginnen()
{
    // The appearance step: the first target counts as chosen from the start.
    const auto liste = ziele();
    // With no target at this point m_zielID stays empty, and ziel() then follows the first entry
    // of the list until the user picks one.
    if (!liste.empty())
        m_zielID = liste.front().id;
    inhaltAufbauen();
    connect(&m_appState, &AppState::changed, this, &UebertragenBlatt::zeigen);
    connect(&m_appState, &AppState::entryChanged, this, &UebertragenBlatt::zeigen);
    connect(&m_schreiber, &GeraeteSchreiber::changed, this, &UebertragenBlatt::zeigen);
    // Progress redraws the status rows alone; going through zeigen would rebuild the hint and
    // check the menu at each step.
    connect(&m_schreiber, &GeraeteSchreiber::fortschrittGeaendert, this, &UebertragenBlatt::lageZeigen);
}

UebertragungsRegeln::Zustand UebertragenBlatt::zustand() const
{
    return UebertragungsRegeln::zustand(ziele().empty(), m_laeuft, m_bericht.has_value());
}

// Reads the list afresh at each call, so the answer is never a stale copy. Once an id is set there
// is no fallback: if A was chosen and the list now holds just B, the result is empty, so nothing
// is sent to a device the user didn't pick. If A returns under the same id, it is the target
// again.
std::optional<UebertragenBlatt::Ziel> UebertragenBlatt::ziel() const
{
    const auto liste = ziele();
    if (!m_zielID)
        return liste.empty() ? std::nullopt : std::optional<Ziel>(liste.front());
    for (const Ziel& z : liste) {
        if (z.id == *m_zielID)
            return z;
    }
    return std::nullopt;
}

// Builds the widgets without their changing content, which zeigen fills in at the end. Choice,
// sections, running flag and report live in members that are not reset here, so they carry over
// into the new widgets.
void UebertragenBlatt::aufbauen(QVBoxLayout* spalte)
{
    QWidget* inhalt = spalte->parentWidget();
    // These refer to widgets of an earlier build or mirror their content. With m_hinweis or m_lage
    // left set, zeigen would delete a stale pointer; with m_berichtTafel left set, it would not
    // create the report again; and with m_angeboten left filled, zieleFuellen could take the new,
    // empty menu for up to date.
    m_schalter.clear();
    m_hinweis = nullptr;
    m_lage = nullptr;
    m_berichtTafel = nullptr;
    m_angeboten.clear();

    auto* kopf = new SectionHeading(QString(), QString(), inhalt);
    wort(kopf->titleLabel(), QStringLiteral("Ins Gerät übertragen"));
    wort(kopf->subtitleLabel(),
         QStringLiteral("Nur Werte, die sich unterscheiden. Was schon stimmt, wird nicht erneut gesendet."));
    spalte->addWidget(kopf);

    // No target.
    m_keinZiel = new PanelBackground(false, inhalt);
    {
        auto* layout = new QVBoxLayout(m_keinZiel);
        layout->setContentsMargins(14, 14, 14, 14);
        layout->setSpacing(8);
        layout->addWidget(wort(plainLabel(QString(), systemFont(13, QFont::DemiBold), Theme::textPrimary(), m_keinZiel),
                               m_art.keinZielTitel));
        QLabel* erklaerung =
            wort(plainLabel(QString(), systemFont(12), Theme::textSecondary(), m_keinZiel), m_art.keinZielText);
        erklaerung->setWordWrap(true);
        layout->addWidget(erklaerung);
    }
    spalte->addWidget(m_keinZiel);

    // Source and target, sections, hint.
    m_auswahlBereich = new QWidget(inhalt);
    QVBoxLayout* bereich = BlattTeile::spalte(16, m_auswahlBereich);
    auto* vonNach = new QHBoxLayout;
    vonNach->setSpacing(10);
    auto* von = new QWidget(m_auswahlBereich);
    QVBoxLayout* vonSpalte = BlattTeile::spalte(4, von);
    vonSpalte->addWidget(BlattTeile::notiz(texte(), QStringLiteral("Von"), von));
    m_quellKarte = new QuellKarte(quelleName(), von);
    vonSpalte->addWidget(m_quellKarte);
    vonNach->addWidget(von, 0, Qt::AlignBottom);
    auto* pfeil = plainLabel(QStringLiteral("→"), font(), Theme::textSecondary(), m_auswahlBereich);
    // Lifts the arrow off the bottom edge it is aligned to, so that it sits beside the boxes and
    // not at their lower rim.
    pfeil->setContentsMargins(0, 0, 0, 7);
    vonNach->addWidget(pfeil, 0, Qt::AlignBottom);
    m_zielMenue = BlattTeile::menue(m_art.menueBreite, m_auswahlBereich);
    // As high as the menu beside it, so that "Von" and "Nach" stand on one line.
    m_quellKarte->setFixedHeight(m_zielMenue->sizeHint().height());
    vonNach->addWidget(BlattTeile::beschriftet(texte(), QStringLiteral("Nach"), m_zielMenue, m_auswahlBereich), 0,
                       Qt::AlignBottom);
    vonNach->addStretch(1);
    bereich->addLayout(vonNach);

    auto* auswahl = new PanelBackground(false, m_auswahlBereich);
    {
        auto* layout = new QVBoxLayout(auswahl);
        layout->setContentsMargins(14, 14, 14, 14);
        layout->setSpacing(2);
        QLabel* titel = BlattTeile::notiz(texte(), QStringLiteral("Was übertragen wird"), auswahl);
        titel->setContentsMargins(0, 0, 0, 4);
        layout->addWidget(titel);
        // The position in `zeilen` is the section index that m_abschnitte holds and senden
        // receives, so reordering the rows changes what is transferred.
        for (std::size_t i = 0; i < m_art.zeilen.size(); ++i) {
            const Zeile& zeile = m_art.zeilen[i];
            auto* row = new QWidget(auswahl);
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 3, 0, 3);
            rowLayout->setSpacing(8);
            auto* schalter = new QCheckBox(row);
            // Set before toggled is connected, so the initial state doesn't count as a user's
            // change.
            schalter->setChecked(!zeile.gesperrt && m_abschnitte.contains(static_cast<int>(i)));
            schalter->setEnabled(!zeile.gesperrt);
            rowLayout->addWidget(schalter, 0, Qt::AlignTop);
            auto* textBlock = new QWidget(row);
            QVBoxLayout* textSpalte = BlattTeile::spalte(1, textBlock);
            textSpalte->addWidget(wort(plainLabel(QString(), systemFont(12, QFont::Medium),
                                                  zeile.gesperrt ? Theme::textSecondary() : Theme::textPrimary(), textBlock),
                                       zeile.titel));
            textSpalte->addWidget(BlattTeile::notiz(this->texte(), zeile.erklaerung, textBlock));
            rowLayout->addWidget(textBlock, 1);
            layout->addWidget(row);
            m_schalter.push_back(schalter);
            if (!zeile.gesperrt) {
                // `i` is captured by value because the loop variable is gone when the user clicks.
                connect(schalter, &QCheckBox::toggled, this, [this, i](bool an) {
                    if (an)
                        m_abschnitte.insert(static_cast<int>(i));
                    else
                        m_abschnitte.erase(static_cast<int>(i));
                    // The transfer button depends on whether a section is left, so it has to be
                    // evaluated again.
                    zeigen();
                });
            }
        }
    }
    bereich->addWidget(auswahl);
    // This place and the two below stay for the life of the build, while their content comes and
    // goes. Each needs its layout now, because zeigen and lageZeigen add to layout() without a
    // check.
    m_hinweisPlatz = new QWidget(m_auswahlBereich);
    BlattTeile::spalte(0, m_hinweisPlatz);
    bereich->addWidget(m_hinweisPlatz);
    m_lagePlatz = new QWidget(m_auswahlBereich);
    BlattTeile::spalte(0, m_lagePlatz);
    bereich->addWidget(m_lagePlatz);
    spalte->addWidget(m_auswahlBereich);

    m_berichtPlatz = new QWidget(inhalt);
    BlattTeile::spalte(0, m_berichtPlatz);
    spalte->addWidget(m_berichtPlatz);

    const auto knoepfe = BlattTeile::knopfzeile(texte(), QString(), QStringLiteral("Übertragen"), inhalt);
    m_schliessen = knoepfe.schliessen;
    m_uebertragen = knoepfe.haupt;
    knopfzeileSetzen(knoepfe.zeile, knoepfe.haupt);

    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so showing a
    // target in zieleFuellen can't turn into choosing it.
    connect(m_zielMenue, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_zielMenue->itemData(index);
        if (id.isValid())
            m_zielID = id.toUuid();
        zeigen();
    });
    // Closing is allowed during a transfer too; lauf holds the sheet by QPointer and carries on
    // without it.
    connect(m_schliessen, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_uebertragen, &QAbstractButton::clicked, this, &UebertragenBlatt::uebertragen);
    zeigen();
}

// Compares ids and finished entry texts with what the menu already holds, so a renamed device or
// another language refills it, while an unrelated change leaves the items alone.
void UebertragenBlatt::zieleFuellen(const std::vector<Ziel>& liste)
{
    std::vector<std::pair<QUuid, QString>> angeboten;
    for (const Ziel& z : liste)
        angeboten.emplace_back(z.id, UebertragungsRegeln::zielEintrag(z.displayName, z.host, texte()));
    const QSignalBlocker still(m_zielMenue);
    if (angeboten != m_angeboten) {
        m_angeboten = std::move(angeboten);
        m_zielMenue->clear();
        for (const auto& [id, eintrag] : m_angeboten)
            m_zielMenue->addItem(eintrag, id);
    }
    // A chosen target that has gone shows as no entry.
    const auto aktuell = ziel();
    // Runs even when the items were kept, as the target may have changed by itself. The index -1
    // leaves the menu without a selection.
    m_zielMenue->setCurrentIndex(aktuell ? m_zielMenue->findData(aktuell->id) : -1);
}

// Can be called at any time and as often as needed: it creates what is absent and replaces what
// depends on the target. The list and the target are read once at the top for this pass.
void UebertragenBlatt::zeigen()
{
    // Before aufbauen has made the buttons there is nothing to draw into.
    if (!m_schliessen)
        return;
    const auto liste = ziele();
    const auto aktuell = ziel();
    m_keinZiel->setVisible(liste.empty());
    m_auswahlBereich->setVisible(!liste.empty());
    static_cast<QuellKarte*>(m_quellKarte)->setName(quelleName());
    zieleFuellen(liste);

    // Made new each time, since the hint depends on source and target values that may have
    // changed. Deleting the widget also takes it out of the layout, and deleting null does
    // nothing.
    delete m_hinweis;
    m_hinweis = aktuell ? hinweisFuer(aktuell->id, m_hinweisPlatz) : nullptr;
    if (m_hinweis)
        m_hinweisPlatz->layout()->addWidget(m_hinweis);
    m_hinweisPlatz->setVisible(m_hinweis != nullptr);

    lageZeigen();

    // The report doesn't change once it is there, so its panel is created a single time per build
    // and kept by later redraws.
    if (m_bericht && !m_berichtTafel) {
        m_berichtTafel = new BerichtTafel(*m_bericht, texte(), m_berichtPlatz);
        m_berichtPlatz->layout()->addWidget(m_berichtTafel);
    }
    m_berichtPlatz->setVisible(m_berichtTafel != nullptr);

    m_schliessen->setTitle(text(UebertragungsRegeln::schliessenTitel(m_bericht.has_value())));
    // Once reported, closing is all that is left; the focus goes there.
    if (m_bericht)
        showInstead(*m_schliessen, *m_uebertragen);
    else
        m_uebertragen->setVisible(true);
    // The check of `aktuell` before empfaengt guards the dereference when no target is left. The
    // same conditions reappear in uebertragen, which can be called without the button.
    m_uebertragen->setEnabled(quelleDa() && UebertragungsRegeln::uebertragenMoeglich(
        aktuell.has_value(), aktuell && m_schreiber.empfaengt(aktuell->id), m_abschnitte.empty(), m_laeuft,
        m_bericht.has_value()));
}

// Separate from zeigen so that progress can refresh it alone. It shows up to two rows, one for a
// device in use and one for progress, and hides the place when neither applies.
void UebertragenBlatt::lageZeigen()
{
    // Progress can be reported before aufbauen has created the place.
    if (!m_lagePlatz)
        return;
    delete m_lage;
    m_lage = nullptr;
    const auto aktuell = ziel();
    const auto schreiber = aktuell ? m_schreiber.schreiber(aktuell->id) : std::nullopt;
    const auto belegt = UebertragungsRegeln::belegtText(schreiber, m_laeuft);
    // Progress is asked for only while the writer is a transfer. An empty `schreiber` compares
    // unequal to the enumerator, so the call is not reached without a target either. The entry
    // belongs to the device, so a transfer started from another sheet shows here as well.
    const auto fortschritt = schreiber == GeraeteSchreiber::Schreiber::uebertragung
        ? m_schreiber.fortschritt(aktuell->id)
        : std::nullopt;
    if (belegt || fortschritt) {
        m_lage = new QWidget(m_lagePlatz);
        QVBoxLayout* zeilen = BlattTeile::spalte(6, m_lage);
        if (belegt)
            zeilen->addWidget(hinweisZeile(QStringLiteral("info.circle"), Theme::textSecondary(), QString(),
                                           text(*belegt), m_lage));
        if (fortschritt) {
            const auto zeile = UebertragungsRegeln::fortschrittZeile(*fortschritt, texte());
            zeilen->addWidget(
                hinweisZeile(QStringLiteral("arrow.clockwise"), Theme::accent(), zeile.zahlen, zeile.text, m_lage));
        }
        m_lagePlatz->layout()->addWidget(m_lage);
    }
    m_lagePlatz->setVisible(m_lage != nullptr);
}

// Checks the conditions itself, as it is public. A report blocks a further start: a sheet that has
// reported doesn't send a second time.
void UebertragenBlatt::uebertragen()
{
    const auto aktuell = ziel();
    if (!aktuell || !quelleDa() || m_laeuft || m_bericht || m_abschnitte.empty())
        return;
    // One transfer into a device at a time, also across sheets.
    if (!m_schreiber.beginnt(aktuell->id, GeraeteSchreiber::Schreiber::uebertragung))
        return;
    // Set and drawn before sending starts, so the button is already disabled while the record is
    // being built, and a second call returns at the check above.
    m_laeuft = true;
    zeigen();
    // The progress goes to the list of writers, as the transfer may outlive the sheet.
    GeraeteSchreiber* schreiber = &m_schreiber;
    // Id and writer list are copied into locals so that the callback captures these and not
    // `this`, which may be destroyed before the last progress arrives. The writer list itself has
    // to outlive the transfer.
    const QUuid id = aktuell->id;
    auto fortschritt = [schreiber, id](const ProjectRunProgress& stand) { schreiber->fortschreiten(id, stand); };
    (void)lauf(QPointer<UebertragenBlatt>(this), schreiber, id, senden(id, m_abschnitte, std::move(fortschritt)));
}

// Static, with all it needs passed by value into the coroutine frame, because a member coroutine
// would reach through a `this` that may be gone after the co_await. The caller drops the returned
// task; a QCoro task starts at once and continues without its handle.
QCoro::Task<void> UebertragenBlatt::lauf(QPointer<UebertragenBlatt> blatt, GeraeteSchreiber* schreiber,
                                         QUuid ziel, QCoro::Task<ProjectApplyReport> sendung)
{
    std::optional<ProjectApplyReport> bericht;
    try {
        bericht = co_await std::move(sendung);
    } catch (const CancellationError&) {
        // The target went away while it received; there is nothing left to report on.
    }
    // Releases the claim taken by beginnt, after a report as well as after a cancellation, and
    // whether or not the sheet still exists. It comes before fertig so that the final redraw finds
    // the device released.
    schreiber->endet(ziel);
    // QPointer turns null when the sheet is destroyed, so the report is then dropped.
    if (blatt)
        blatt->fertig(std::move(bericht));
}

// Takes an empty report after a cancellation. The sheet then returns to its state before the start
// and can send again once it has a target, whereas a report leaves closing as the one remaining
// action.
void UebertragenBlatt::fertig(std::optional<ProjectApplyReport> bericht)
{
    m_laeuft = false;
    m_bericht = std::move(bericht);
    zeigen();
}

} // namespace velvorn
