/*
 * Shows the slots of one recorder as rows and asks before a slot is formatted. Each change of the
 * session runs syncRows, which matches the rows to the snapshot, and then syncDialog, which
 * matches the question to the formatting the session holds. The user's answer comes back through
 * dialogClosed, which either confirms that formatting or clears it in the session. The session's
 * pending formatting thus drives the dialog; m_bestaetigt marks one already confirmed, so it isn't
 * asked about twice.
 */
#include "HyperDeck/HyperDeckEinschuebe.h"

#include "HyperDeck/HyperDeckPresentation.h"
#include "HyperDeck/HyperDeckSession.h"
#include "HyperDeck/HyperDeckSlotZeile.h"
#include "HyperDeck/HyperDeckViewParts.h"
#include "Sprache/Localization.h"
#include "UI/DestructiveQuestion.h"
#include "UI/PanelBackground.h"
#include "UI/Theme.h"
#include "UI/LanguageFollow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace velvorn {

using namespace HyperDeckViewParts;

HyperDeckEinschuebe::HyperDeckEinschuebe(HyperDeckSession& session, const Localization& localization, QWidget* parent)
    : QWidget(parent)
    , m_session(&session)
    , m_localization(localization)
{
    const auto [panel, column] = fillingPanel(this);
    QLabel* title = panelTitle({}, panel);
    column->addWidget(title);
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(12);
    column->addLayout(m_rows);
    m_leer = text({}, 12, Theme::textSecondary(), panel);
    column->addWidget(m_leer);

    connect(&session, &HyperDeckSession::changed, this, &HyperDeckEinschuebe::refresh);
    // Runs after m_rows and m_leer are made, as syncRows uses both. A formatting already pending
    // in the session opens its dialog here.
    refresh();
    followLanguage(localization, this, [this, title] {
        title->setText(m_localization.text(QStringLiteral("Einschübe")));
        m_leer->setText(m_localization.text(QStringLiteral("Das Gerät hat noch keine Einschübe gemeldet.")));
        if (m_dialog)
            showDialogWords(*m_dialog);
    });
}

std::vector<HyperDeckSlotZeile*> HyperDeckEinschuebe::zeilen() const
{
    std::vector<HyperDeckSlotZeile*> result;
    for (int index = 0; index < m_rows->count(); ++index) {
        // Layout items that hold no slot row are skipped.
        if (auto* zeile = qobject_cast<HyperDeckSlotZeile*>(m_rows->itemAt(index)->widget()))
            result.push_back(zeile);
    }
    return result;
}

QMessageBox* HyperDeckEinschuebe::dialog() const
{
    return m_dialog && m_dialog->isVisible() ? m_dialog.data() : nullptr;
}

void HyperDeckEinschuebe::refresh()
{
    if (!m_session)
        return;
    syncRows();
    syncDialog();
}

// Rows are kept by slot id, so a slot keeps its typed name and file system while the
// snapshot changes.
void HyperDeckEinschuebe::syncRows()
{
    const auto& slotList = m_session->snapshot().slotList;
    // Rows still wanted move from m_zeilen to kept, so what remains in m_zeilen afterwards belongs
    // to slots that are gone. With rows 1 and 2 and a snapshot of 2 and 3, row 2 is updated, 3 is
    // made and 1 is left over.
    std::map<std::int64_t, HyperDeckSlotZeile*> kept;
    for (const HyperDeckSlot& slot : slotList) {
        const auto found = m_zeilen.find(slot.id);
        if (found != m_zeilen.end()) {
            found->second->setSlot(slot);
            kept.emplace(slot.id, found->second);
            m_zeilen.erase(found);
        } else if (!kept.count(slot.id)) {
            // Reached for an id seen for the first time. If the snapshot lists an id twice, the
            // second entry adds no row.
            kept.emplace(slot.id, new HyperDeckSlotZeile(*m_session, slot, m_localization, this));
        }
    }
    for (const auto& [id, gone] : m_zeilen) {
        // Hidden at once, because deleteLater leaves the widget alive until the event loop runs.
        gone->hide();
        gone->deleteLater();
    }
    m_zeilen = std::move(kept);

    // Laid out again in the snapshot's order when that changed.
    std::vector<HyperDeckSlotZeile*> order;
    for (const HyperDeckSlot& slot : slotList) {
        // Every id of the snapshot was put into the map above, so at() finds it.
        HyperDeckSlotZeile* zeile = m_zeilen.at(slot.id);
        if (std::find(order.begin(), order.end(), zeile) == order.end())
            order.push_back(zeile);
    }
    if (order != zeilen()) {
        // Deletes only the layout items; the row widgets live on and are added again below. A
        // leftover row is dropped from the layout here too, since its presence makes the two
        // orders differ.
        while (QLayoutItem* item = m_rows->takeAt(0))
            delete item;
        for (HyperDeckSlotZeile* zeile : order)
            m_rows->addWidget(zeile);
    }
    m_leer->setVisible(slotList.empty());
}

void HyperDeckEinschuebe::syncDialog()
{
    const std::optional<HyperDeckSession::Formatierung>& pending = m_session->formatierung();
    // A confirmation counts only for the very formatting it was given for. Once the session holds
    // another or none, the mark is dropped and a new one can be asked about.
    if (pending != m_bestaetigt)
        m_bestaetigt.reset();
    if (m_bestaetigt)
        return;
    if (!pending) {
        if (m_dialog) {
            // Cleared elsewhere (a disconnect, say): close without deciding anything.
            QMessageBox* dialog = m_dialog;
            // Cleared before close(), which emits finished: dialogClosed then finds no dialog and
            // leaves the session alone.
            m_dialog = nullptr;
            dialog->close();
            dialog->deleteLater();
        }
        return;
    }
    if (m_dialog) {
        // The pending formatting may have been replaced while the dialog is open, so the text is
        // written again.
        showDialogWords(*m_dialog);
        return;
    }
    auto* dialog = new DestructiveQuestion(QString(), QString(), QString(), QString(), this);
    // Must come before the label loop: QMessageBox creates its informative label only when that
    // text is set, and the loop and the width below need to find it.
    showDialogWords(*dialog);
    // The message holds the volume name as typed: it must never be read as markup.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    if (auto* message = dialog->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        message->setMinimumWidth(380);
    connect(dialog, &QMessageBox::finished, this, [this, dialog] { dialogClosed(dialog->confirmed()); });
    m_dialog = dialog;
    // Returns at once; the answer arrives through finished.
    dialog->open();
}

void HyperDeckEinschuebe::showDialogWords(DestructiveQuestion& dialog)
{
    // Mixing the session's reference with nullopt makes this a copy, kept alive by the const
    // reference to the end of the method.
    const std::optional<HyperDeckSession::Formatierung>& pending = m_session ? m_session->formatierung() : std::nullopt;
    const QString titel = m_localization.text(QStringLiteral("Einschub wirklich formatieren?"));
    dialog.setWindowTitle(titel);
    dialog.setText(titel);
    dialog.safeButton()->setText(m_localization.text(QStringLiteral("Abbrechen")));
    dialog.destructiveButton()->setText(m_localization.text(QStringLiteral("Formatieren")));
    if (pending)
        dialog.setInformativeText(HyperDeckPresentation::formatFrage(pending->slotId, pending->fileSystem,
                                                                     pending->volumeName, m_localization));
}

void HyperDeckEinschuebe::dialogClosed(bool formatieren)
{
    QMessageBox* dialog = m_dialog;
    if (!dialog)
        return; // closed because the formatting was dropped elsewhere
    m_dialog = nullptr;
    dialog->deleteLater();
    if (!m_session)
        return;
    // The confirmation takes the token before anything clears it; any other way of
    // closing the dialog drops the prepared formatting.
    if (formatieren) {
        // Set before confirmFormat, so that a change reported during the confirmation finds the
        // mark equal to the pending formatting and opens no second dialog.
        m_bestaetigt = m_session->formatierung();
        m_session->confirmFormat();
    }
    else
        m_session->setFormatierung(std::nullopt);
}

} // namespace velvorn
