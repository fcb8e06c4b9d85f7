#include "Aktualisierung/AktualisierungsDialog.h"

#include "Aktualisierung/Aktualisierung.h"
#include "Sprache/Localization.h"
#include "UI/MenuText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velvorn {

AktualisierungsDialog::AktualisierungsDialog(Aktualisierung& aktualisierung, Localization& localization, QWidget* parent)
    : QDialog(parent)
    , m_aktualisierung(aktualisierung)
    , m_localization(localization)
    , m_stand(new QLabel(this))
    , m_downloadSeite(new QPushButton(this))
    , m_wiederholen(new QPushButton(this))
    , m_schliessen(new QPushButton(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(380);
    // Versions and error texts come from outside: never read as markup.
    m_stand->setTextFormat(Qt::PlainText);
    m_stand->setWordWrap(true);
    m_downloadSeite->setFlat(true);
    m_downloadSeite->setCursor(Qt::PointingHandCursor);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_wiederholen);
    buttons->addWidget(m_schliessen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_stand);
    layout->addWidget(m_downloadSeite, 0, Qt::AlignLeft);
    layout->addLayout(buttons);

    connect(m_downloadSeite, &QPushButton::clicked, &m_aktualisierung, &Aktualisierung::downloadSeiteOeffnen);
    connect(m_wiederholen, &QPushButton::clicked, &m_aktualisierung, &Aktualisierung::jetztPruefen);
    connect(m_schliessen, &QPushButton::clicked, this, &QDialog::close);
    connect(&m_aktualisierung, &Aktualisierung::changed, this, &AktualisierungsDialog::refresh);
    connect(&m_localization, &Localization::changed, this, &AktualisierungsDialog::refresh);
    refresh();
}

void AktualisierungsDialog::refresh()
{
    const Pruefstand& stand = m_aktualisierung.pruefstand();
    setWindowTitle(m_localization.text(QStringLiteral("Auf Aktualisierungen prüfen")));
    m_stand->setText(pruefstandText(stand, m_aktualisierung.eigeneFassung(), m_localization));
    // The address itself is the button: the user sees where it leads.
    const bool angeboten = stand.kind == Pruefstand::Kind::liegtBereit;
    m_downloadSeite->setText(angeboten ? menuText(stand.downloadSeite.toDisplayString()) : QString());
    m_downloadSeite->setVisible(angeboten);
    m_wiederholen->setText(m_localization.text(QStringLiteral("Wiederholen")));
    m_wiederholen->setVisible(stand.kind == Pruefstand::Kind::fehlgeschlagen);
    m_wiederholen->setEnabled(m_aktualisierung.kannPruefen());
    m_schliessen->setText(m_localization.text(QStringLiteral("Schließen")));
    keepTextHeight();
}

void AktualisierungsDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    keepTextHeight();
}

void AktualisierungsDialog::keepTextHeight()
{
    // A window does not grow by itself for text that wraps onto more lines (a longer
    // translation, a new state): it asks for the height its wrapped text needs at its width.
    layout()->activate();
    const int needed = layout()->totalHeightForWidth(width());
    setMinimumHeight(needed);
    if (height() < needed)
        resize(width(), needed);
}

} // namespace velvorn
