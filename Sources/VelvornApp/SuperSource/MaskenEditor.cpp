/*
 * Shows the art settings of the active SuperSource and passes the user's changes to the session.
 * Data goes round in a circle: a choice calls chooseFill or chooseForeground, both send through
 * setArt, and the session's changed signal brings the resulting state back through refresh. The
 * panel keeps no art state of its own, just the list of sources last offered. Fill and foreground
 * are sent together, so setArt completes the half the user did not touch.
 */
#include "SuperSource/MaskenEditor.h"

#include "ATEM/ATEMSession.h"
#include "Sprache/Localization.h"
#include "SuperSource/Formenkatalog.h"
#include "SuperSource/MaskenAuswahl.h"
#include "UI/PlainLabel.h"
#include "UI/RouteBox.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "UI/LanguageFollow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace velvorn {

MaskenEditor::MaskenEditor(ATEMSession& session, const Localization& texts, QWidget* parent)
    : PanelBackground(false, parent)
    , m_session(session)
    , m_texts(texts)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    column->addWidget(worded(m_texts, plainLabel(QString(), systemFont(12, QFont::DemiBold), Theme::textPrimary(), this), QStringLiteral("Grafik & Maske")));
    m_fill = new QComboBox(this);
    m_fill->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    chooseOnlyOnPurpose(*m_fill);
    // activated reports choices made by the user, not setCurrentIndex, so refresh cannot send the
    // art back to the switcher.
    connect(m_fill, &QComboBox::activated, this,
            [this](int index) { chooseFill(m_fill->itemData(index).toLongLong()); });
    column->addWidget(m_fill);
    m_vorne = worded(m_texts, new QCheckBox(this), QStringLiteral("Vor die Fenster legen"));
    m_vorne->setFont(systemFont(12));
    // clicked, unlike toggled, is silent when refresh calls setChecked.
    connect(m_vorne, &QCheckBox::clicked, this, &MaskenEditor::chooseForeground);
    column->addWidget(m_vorne);
    m_lage = plainLabel(QString(), systemFont(11), Theme::textSecondary(), this);
    m_lage->setWordWrap(true);
    column->addWidget(m_lage);
    m_mediaPlayerHinweis = worded(m_texts, plainLabel(QString(), systemFont(11), Theme::textSecondary(), this),
                                  QStringLiteral("Am saubersten ist eine PNG mit Alphakanal im Media Player — Füllung "
                                                 "und Stanze gehören dort zusammen."));
    m_mediaPlayerHinweis->setWordWrap(true);
    column->addWidget(m_mediaPlayerHinweis);
    auto* line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::border().name()));
    column->addWidget(line);
    // The catalogue listens to the session and the texts by itself; this panel does not forward
    // changes to it.
    m_katalog = new Formenkatalog(m_session, m_texts, this);
    column->addWidget(m_katalog);

    connect(&m_session, &ATEMSession::changed, this, &MaskenEditor::refresh);
    // The offer and the choice stay; "keine" and the note on the art's place are worded anew.
    connect(&m_texts, &Localization::changed, this, [this] {
        // Row 0 is the entry for no fill and the one row worded by the application. The others
        // carry the inputs' own names, which do not depend on the language.
        if (m_fill->count() > 0)
            m_fill->setItemText(0, m_texts.text(QStringLiteral("keine")));
        refresh();
    });
    refresh();
}

MaskenEditor::~MaskenEditor() = default;

void MaskenEditor::refresh()
{
    const auto active = m_session.activeSuperSource();
    const auto quellen = MaskenAuswahl::moeglicheQuellen(m_session.inputs());
    {
        // clear and setCurrentIndex change the current row; blocked, they do not look like a
        // choice. The inner scope ends the blocking as soon as the picker is done.
        const QSignalBlocker blocker(m_fill);
        // Refilled only when the offer changed, so an open menu stays open.
        if (m_fill->count() == 0 || quellen != m_angeboten) {
            m_angeboten = quellen;
            m_fill->clear();
            // The value 0 stands for no fill. The selection below uses the same 0 when there is no
            // active SuperSource, which leads to this row.
            m_fill->addItem(m_texts.text(QStringLiteral("keine")), QVariant::fromValue<qlonglong>(0));
            for (const SwitcherInput& input : quellen)
                m_fill->addItem(input.longName, QVariant::fromValue<qlonglong>(input.id));
        }
        // A fill that is none of these (colour bars, say) leaves the picker without a choice.
        m_fill->setCurrentIndex(m_fill->findData(QVariant::fromValue<qlonglong>(active ? active->fillInputId : 0)));
    }
    {
        const QSignalBlocker blocker(m_vorne);
        // Without an active SuperSource the box is unticked, and the text below describes the art
        // as background.
        m_vorne->setChecked(active && active->artIsForeground);
    }
    m_lage->setText(active && active->artIsForeground
                        ? m_texts.text(QStringLiteral(
                              "Die Grafik deckt die Fenster ab; sichtbar bleibt, was ihr Alphakanal freigibt."))
                        : m_texts.text(QStringLiteral("Die Grafik liegt als Hintergrund unter den Fenstern.")));
    // The advice to use a media player appears when the inputs contain no media player fill.
    m_mediaPlayerHinweis->setVisible(!MaskenAuswahl::hatMediaPlayer(m_session.inputs()));
}

void MaskenEditor::chooseFill(std::int64_t fill)
{
    const auto active = m_session.activeSuperSource();
    // Picking the fill that is already set sends nothing to the switcher.
    if (active && active->fillInputId == fill)
        return;
    setArt(fill, std::nullopt);
}

void MaskenEditor::chooseForeground(bool foreground)
{
    // The -1 is a placeholder: with foreground given, setArt ignores fill and takes the current
    // one from the session.
    setArt(-1, foreground);
}

// The other half of the art is read when the task starts, as the switcher has it then.
QCoro::Task<void> MaskenEditor::setArt(std::int64_t fill, std::optional<bool> foreground)
{
    const auto alive = m_lifetime.token();
    const auto active = m_session.activeSuperSource();
    // Exactly one half is new. For a tick with fill 3010 active, foreground is true and the call
    // sends 3010 and true; for a new fill, foreground is empty and the present position is kept.
    // With no active SuperSource the missing half becomes 0 or false.
    const std::int64_t fillInputId = foreground ? (active ? active->fillInputId : 0) : fill;
    const bool front = foreground ? *foreground : (active && active->artIsForeground);
    try {
        // If the panel is destroyed during the wait, the token turns it into CancellationError,
        // and the coroutine ends without using a member again.
        co_await alive(m_session.setSuperSourceArt(fillInputId, front));
    } catch (const CancellationError&) {
    }
}

} // namespace velvorn
