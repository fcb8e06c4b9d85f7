/*
 * Lays out a band of symbol, two worded lines and, in one variant, a button that opens a transfer
 * sheet. The base class builds the shared row, and the variant with the button appends to it. A
 * click makes a sheet through the stored function, and a guarded pointer to it keeps a second one
 * from opening until the first has finished.
 */
#include "UI/SimulatorBand.h"

#include "Sprache/Localization.h"
#include "UI/KitButton.h"
#include "UI/LanguageFollow.h"
#include "UI/PlainLabel.h"
#include "UI/Symbol.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velvorn {

SimulatorBandLayout::SimulatorBandLayout(const QString& secondLine, QWidget* parent)
    : PanelBackground(true, parent)
    , m_row(new QHBoxLayout(this))
{
    const Localization& localization = Localization::shared();
    m_row->setContentsMargins(12, 12, 12, 12);
    m_row->setSpacing(10);
    m_row->addWidget(new SymbolView(QStringLiteral("pencil.and.outline"), Theme::accent(), 16, QSize(18, 18), this),
                     0, Qt::AlignVCenter);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_title = worded(localization, plainLabel(QString(), systemFont(12, QFont::DemiBold), Theme::textPrimary(), this),
                     QStringLiteral("Simulator — kein Gerät im Netz."));
    m_title->setWordWrap(true);
    m_secondLine = worded(localization, plainLabel(QString(), systemFont(11), Theme::textSecondary(), this), secondLine);
    m_secondLine->setWordWrap(true);
    lines->addWidget(m_title);
    lines->addWidget(m_secondLine);
    // The stretch of 1 gives the lines all spare width, so whatever is appended to the row later
    // sits at the right edge.
    m_row->addLayout(lines, 1);
}

SimulatorBand::SimulatorBand(TransferSheet sheet, QWidget* parent)
    : SimulatorBand(std::move(sheet), QStringLiteral("Der Stand bleibt in der App. Zum echten Mischer kommt er über „Übertragen“."),
                    parent)
{
}

SimulatorBand::SimulatorBand(TransferSheet sheet, const QString& secondLine, QWidget* parent)
    : SimulatorBandLayout(secondLine, parent)
    , m_makeSheet(std::move(sheet))
    , m_button(worded(Localization::shared(), new KitButton(QString(), PrimaryButtonStyle {Theme::accent(), false}, this),
                      QStringLiteral("Ins Gerät übertragen …")))
{
    row()->addWidget(m_button, 0, Qt::AlignVCenter);
    connect(m_button, &QAbstractButton::clicked, this, &SimulatorBand::openSheet);
}

void SimulatorBand::openSheet()
{
    // An open sheet or an empty function makes the click do nothing; the function may also return
    // null, which leaves the band unchanged.
    if (m_sheet || !m_makeSheet)
        return;
    QDialog* sheet = m_makeSheet(this);
    if (!sheet)
        return;
    m_sheet = sheet;
    sheet->setWindowModality(Qt::WindowModal);
    // Each press opens a fresh sheet: the closed one goes.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        // Cleared at once because deleteLater() destroys the sheet only when control is back in
        // the event loop; until then the band would still report a transfer.
        if (m_sheet == sheet)
            m_sheet = nullptr;
        sheet->deleteLater();
    });
    // open() returns immediately, so the end of the transfer is known only through `finished`.
    sheet->open();
}

SimulatorBandOhneUebertragen::SimulatorBandOhneUebertragen(const QString& hinweis, QWidget* parent)
    : SimulatorBandLayout(hinweis, parent)
{
}

} // namespace velvorn
