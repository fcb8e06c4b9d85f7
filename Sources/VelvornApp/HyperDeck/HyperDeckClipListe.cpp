#include "HyperDeck/HyperDeckClipListe.h"

#include "HyperDeck/HyperDeckClipModel.h"
#include "HyperDeck/HyperDeckClipZeile.h"
#include "HyperDeck/HyperDeckSession.h"
#include "HyperDeck/HyperDeckViewParts.h"
#include "Sprache/CountText.h"
#include "Sprache/Localization.h"
#include "Text/FormatString.h"
#include "UI/PanelBackground.h"
#include "UI/Theme.h"

#include <QBoxLayout>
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
    head->addWidget(text(localization.text(QStringLiteral("Clips auf dem Datenträger")), 13, Theme::textPrimary(), panel,
                         QFont::DemiBold));
    head->addStretch(1);
    m_anzahl = text({}, 11, Theme::textSecondary(), panel);
    head->addWidget(m_anzahl);
    column->addLayout(head);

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
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    column->addWidget(m_list);

    m_leer = text(localization.text(QStringLiteral("Keine Clips — der Einschub ist leer oder noch nicht eingelesen.")),
                  12, Theme::textSecondary(), panel);
    m_leer->setWordWrap(true);
    column->addWidget(m_leer);

    connect(&session, &HyperDeckSession::changed, this, &HyperDeckClipListe::refresh);
    refresh();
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
    m_list->setFixedHeight(std::min(count, sichtbareZeilen) * m_zeile->rowHeight());
}

} // namespace velvorn
