/*
 * Turns a transfer report into a panel built completely in the constructor. The report is first
 * flattened into typed lines; with no lines the panel gets one sentence and no scroll area,
 * otherwise each line becomes a row whose symbol and colour follow from its kind. The rows sit in
 * a scroll area that reports their real height up to a limit, so a short report gives a low panel.
 * Row texts are rendered from the stored message and not from a finished string, which lets them
 * change language later.
 */
#include "Simulator/BerichtTafel.h"

#include "Simulator/UebertragungsRegeln.h"
#include "Sprache/Localization.h"
#include "UI/LanguageFollow.h"
#include "UI/PlainLabel.h"
#include "UI/Symbol.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velvorn {

namespace {

// A problem leaves the switch and takes the colour after it, so a value outside the enum would
// show as danger too and the function has a result on every path.
const QColor& farbe(UebertragungsRegeln::BerichtZeile::Art art)
{
    using Art = UebertragungsRegeln::BerichtZeile::Art;
    switch (art) {
    case Art::geaendert:
        return Theme::success();
    case Art::uebersprungen:
        return Theme::textSecondary();
    case Art::problem:
        break;
    }
    return Theme::danger();
}

// One row: the symbol centred in a 12-point column, so all texts start alike, then the line.
QWidget* eintrag(const Message& zeile, const QString& zeichen, const QColor& farbe, const Localization& texte,
                 QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new SymbolView(zeichen, farbe, 9, QSize(12, 15), row), 0, Qt::AlignTop);
    QLabel* text = plainLabel(QString(), systemFont(11), Theme::textPrimary(), row);
    text->setWordWrap(true);
    // The lambda keeps its own copy of the message, because the list of lines is local to the
    // constructor and gone when the language changes. The Localization is held by reference and
    // has to outlive the row.
    followLanguage(texte, text, [text, zeile, &texte] { text->setText(texte.render(zeile)); });
    layout->addWidget(text, 1, Qt::AlignTop);
    return row;
}

// Grows with its rows up to the limit, then scrolls.
class BegrenzterBereich final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    // Wrapped rows have a height that depends on the width, so it is asked for at the viewport's
    // present width. With no frame, rows of 120 points give 120, and rows of 300 give 180.
    QSize sizeHint() const override
    {
        QSize hint = QScrollArea::sizeHint();
        if (widget()) {
            const int inhalt = widget()->hasHeightForWidth() ? widget()->heightForWidth(viewport()->width())
                                                             : widget()->sizeHint().height();
            hint.setHeight(std::min(inhalt + 2 * frameWidth(), BerichtTafel::hoechsteHoehe));
        }
        return hint;
    }
    // Lets a tight layout squeeze the area to 40 points, or less if the rows need less: 25 stays
    // 25, 120 becomes 40.
    QSize minimumSizeHint() const override { return {0, std::min(sizeHint().height(), 40)}; }
};

} // namespace

BerichtTafel::BerichtTafel(const ProjectApplyReport& bericht, const Localization& texte, QWidget* parent)
    : PanelBackground(false, parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(6);
    column->addWidget(
        worded(texte, plainLabel(QString(), systemFont(11), Theme::textSecondary(), this), QStringLiteral("Bericht")));

    const auto zeilen = UebertragungsRegeln::berichtZeilen(bericht);
    if (zeilen.empty()) {
        QLabel* alles = worded(texte, plainLabel(QString(), systemFont(12), Theme::textSecondary(), this),
                               QStringLiteral("Alles stimmte schon — es wurde nichts gesendet."));
        alles->setWordWrap(true);
        column->addWidget(alles);
        // m_bereich stays null here, which is how callers of zeilenBereich() recognise an empty
        // report.
        return;
    }

    m_bereich = new BegrenzterBereich(this);
    m_bereich->setFrameShape(QFrame::NoFrame);
    m_bereich->setWidgetResizable(true);
    m_bereich->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bereich->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_bereich->setMaximumHeight(hoechsteHoehe);
    m_bereich->viewport()->setAutoFillBackground(false);
    auto* inhalt = new QWidget(m_bereich);
    inhalt->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(inhalt);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    for (const auto& zeile : zeilen)
        rows->addWidget(eintrag(zeile.text, UebertragungsRegeln::zeichen(zeile.art), farbe(zeile.art), texte, inhalt));
    rows->addStretch(1);
    // Set after the layout is in place, as QScrollArea requires. The stretch above takes spare
    // height, so few rows stay together at the top.
    m_bereich->setWidget(inhalt);
    column->addWidget(m_bereich);
}

} // namespace velvorn
