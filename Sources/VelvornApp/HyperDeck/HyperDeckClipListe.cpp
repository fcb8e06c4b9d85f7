/*
 * Shows the session's clips in a list view whose rows come from a model and are painted by a
 * delegate. A change of the session runs refresh, which hands the snapshot's clips to the model,
 * updates the count and fits the height of the list. Commands go the other way: the delegate calls
 * back with a clip id, and the callback passes it to the session. As the buttons in the rows are
 * only painted, an event filter on the list makes them reachable by keyboard.
 */
#include "HyperDeck/HyperDeckClipListe.h"

#include "HyperDeck/HyperDeckClipModel.h"
#include "HyperDeck/HyperDeckClipZeile.h"
#include "HyperDeck/HyperDeckSession.h"
#include "HyperDeck/HyperDeckViewParts.h"
#include "Sprache/CountText.h"
#include "Sprache/Localization.h"
#include "Text/FormatString.h"
#include "UI/FocusRing.h"
#include "UI/PanelBackground.h"
#include "UI/ScrollIntoView.h"
#include "UI/Theme.h"
#include "UI/LanguageFollow.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QScrollBar>

#include <algorithm>

namespace velvorn {

using namespace HyperDeckViewParts;

HyperDeckClipListe::HyperDeckClipListe(HyperDeckSession& session, const Localization& localization, QWidget* parent)
    : QWidget(parent)
    , m_session(&session)
    , m_localization(localization)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const auto [panel, column] = panelColumn(false, 14, 8, this);
    outer->addWidget(panel);

    auto* head = row(10);
    QLabel* title = text({}, 13, Theme::textPrimary(), panel, QFont::DemiBold);
    head->addWidget(title);
    head->addStretch(1);
    m_anzahl = text({}, 11, Theme::textSecondary(), panel);
    head->addWidget(m_anzahl);
    column->addLayout(head);

    // Turns a session operation into a callback that takes a clip id. The session is checked at
    // the time of the call, so a press after its destruction does nothing.
    const auto command = [this](auto operation) {
        return [this, operation](std::int64_t clipId) {
            if (m_session)
                operation(*m_session, clipId);
        };
    };
    m_model = new HyperDeckClipModel(this);
    m_zeile = new HyperDeckClipZeile(localization, command([](HyperDeckSession& s, std::int64_t id) { s.gotoClip(id); }),
                                     command([](HyperDeckSession& s, std::int64_t id) { s.play(id); }), this);
    m_list = new QListView(panel);
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_zeile);
    // The delegate gives the same size for each row, so the view can measure one instead of asking
    // for thousands.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Reached by Tab only: a click presses a button and leaves the focus where it was.
    m_list->setFocusPolicy(Qt::TabFocus);
    FocusRing::setDrawnByControl(*m_list);
    m_list->installEventFilter(this);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    column->addWidget(m_list);

    m_leer = text({}, 12, Theme::textSecondary(), panel);
    m_leer->setWordWrap(true);
    column->addWidget(m_leer);

    connect(&session, &HyperDeckSession::changed, this, &HyperDeckClipListe::refresh);
    followLanguage(localization, this, [this, title] {
        title->setText(m_localization.text(QStringLiteral("Clips auf dem Datenträger")));
        m_leer->setText(m_localization.text(QStringLiteral("Keine Clips — der Einschub ist leer oder noch nicht eingelesen.")));
        // The delegate draws stored pictures of its buttons, so these are renewed before the view
        // repaints and before refresh asks for the row height.
        m_zeile->retranslate();
        m_list->viewport()->update();
        refresh();
    });
}

bool HyperDeckClipListe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_list)
        return QWidget::eventFilter(watched, event);
    // The ring shows on a row in view, also where Tab comes round from the window's start.
    if (event->type() == QEvent::FocusIn && m_model->rowCount() > 0) {
        // Coming back by Tab returns to the clip chosen last. A model reset clears the current
        // index, and then the first row is taken.
        if (!m_list->currentIndex().isValid())
            m_list->setCurrentIndex(m_model->index(0, 0));
        m_list->scrollTo(m_list->currentIndex());
        scrollIntoView(*m_list);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    using Knopf = HyperDeckClipZeile::Knopf;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Each key names its button outright instead of toggling, so pressing Left twice stays on
        // bereitstellen. The choice is kept in the delegate and therefore holds for whichever row
        // is current.
        m_zeile->setTastaturKnopf(static_cast<QKeyEvent*>(event)->key() == Qt::Key_Left ? Knopf::bereitstellen
                                                                                         : Knopf::abspielen);
        m_list->viewport()->update();
        return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_zeile->drueckeTastaturKnopf(m_list->currentIndex());
        return true;
    // Up, Down and other keys go on to the list itself, which moves the current row.
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void HyperDeckClipListe::refresh()
{
    if (!m_session)
        return;
    const HyperDeckSnapshot& snapshot = m_session->snapshot();
    m_model->show(snapshot.clips, snapshot.transport.clipId);
    const int count = int(snapshot.clips.size());
    m_anzahl->setText(countText(count, {QStringLiteral("1 Clip"), QStringLiteral("%@ Clips")}, m_localization));
    m_list->setVisible(count > 0);
    m_leer->setVisible(count == 0);
    // Fits the list to its clips up to the limit: 5 clips give 5 row heights, 40 clips give 12 and
    // the rest scrolls.
    m_list->setFixedHeight(std::min(count, sichtbareZeilen) * m_zeile->rowHeight());
}

} // namespace velvorn
