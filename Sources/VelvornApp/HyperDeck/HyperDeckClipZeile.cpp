/*
 * Paints the clip rows and handles presses on their two buttons without a widget per row. Two
 * KitButton objects serve as patterns: retranslate titles and sizes them and takes their pictures,
 * and paint draws these pictures in each row. Painting, clicks and tooltips get the button places
 * from the same two rectangle methods, so what is seen and what responds stay together. A press
 * ends in one of two callbacks, which receives the clip's id.
 */
#include "HyperDeck/HyperDeckClipZeile.h"

#include "HyperDeck/HyperDeckClipModel.h"
#include "Sprache/Localization.h"
#include "UI/FocusRing.h"
#include "UI/KitButton.h"
#include "UI/RoundedPanel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace velvorn {

namespace {

constexpr int paddingX = 6;
constexpr int paddingY = 3;
constexpr int spacing = 10;
constexpr int idWidth = 26;
// Rows lie 4 apart.
constexpr int rowGap = 4;

// The content area of a row; the gap to the next row is part of the lower edge. A row at 0,0 that
// is 300 wide and 34 high gives left 6, top 3, width 288 and height 24.
QRect inner(const QRect& row)
{
    return row.adjusted(paddingX, paddingY, -paddingX, -paddingY - rowGap);
}

// The button alone, on nothing: a grab would fill its round corners with the window's colour.
QPixmap pictureOf(QWidget& button)
{
    // The pixmap is sized in device pixels and told its ratio, which keeps it sharp on dense
    // screens: a button of 100 by 24 at ratio 2 takes 200 by 48 pixels and still paints as 100 by
    // 24.
    const qreal ratio = button.devicePixelRatioF();
    QPixmap picture(button.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    button.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

} // namespace

HyperDeckClipZeile::HyperDeckClipZeile(const Localization& localization, ClipAction bereitstellen,
                                       ClipAction abspielen, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_localization(localization)
    , m_bereitstellen(std::make_unique<KitButton>(QString(), SecondaryButtonStyle {}))
    , m_abspielen(std::make_unique<KitButton>(QString(), SecondaryButtonStyle {}))
    , m_onBereitstellen(std::move(bereitstellen))
    , m_onAbspielen(std::move(abspielen))
{
    m_abspielen->setSymbol(QStringLiteral("play.fill"));
    // The buttons have no parent and would be windows of their own if shown; this attribute keeps
    // them off the screen.
    for (KitButton* button : {m_bereitstellen.get(), m_abspielen.get()})
        button->setAttribute(Qt::WA_DontShowOnScreen);
    retranslate();
}

void HyperDeckClipZeile::retranslate()
{
    m_bereitstellen->setTitle(m_localization.text(QStringLiteral("Bereitstellen")));
    m_bereitstellenHilfe = m_localization.text(QStringLiteral("Setzt den Anfang dieses Clips bereit, ohne abzuspielen."));
    m_abspielenHilfe = m_localization.text(QStringLiteral("Diesen Clip abspielen."));
    // No layout sizes these buttons. The pictures and the rectangle methods use the size set here,
    // so it has to follow the titles and come before the pictures.
    for (KitButton* button : {m_bereitstellen.get(), m_abspielen.get()})
        button->resize(button->sizeHint());
    m_bereitstellenBild = pictureOf(*m_bereitstellen);
    m_abspielenBild = pictureOf(*m_abspielen);
}

HyperDeckClipZeile::~HyperDeckClipZeile() = default;

int HyperDeckClipZeile::rowHeight() const
{
    // Button height, padding above and below, and the gap: a button 24 high gives 24 + 6 + 4 = 34.
    return m_bereitstellen->sizeHint().height() + 2 * paddingY + rowGap;
}

QRect HyperDeckClipZeile::abspielenRect(const QRect& row) const
{
    const QRect area = inner(row);
    const QSize size = m_abspielen->size();
    // QRect::right() is the last column inside, hence the + 1. With an area from 6 to 293, a
    // button 80 wide starts at 294 - 80 = 214 and ends flush at 293.
    return {area.right() + 1 - size.width(), area.top() + (area.height() - size.height()) / 2, size.width(),
            size.height()};
}

QRect HyperDeckClipZeile::bereitstellenRect(const QRect& row) const
{
    const QRect area = inner(row);
    const QRect play = abspielenRect(row);
    const QSize size = m_bereitstellen->size();
    // Set leftwards from the play button: if that starts at 214 and this one is 100 wide, it
    // starts at 214 - 10 - 100 = 104.
    return {play.left() - spacing - size.width(), area.top() + (area.height() - size.height()) / 2, size.width(),
            size.height()};
}

QSize HyperDeckClipZeile::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {200, rowHeight()};
}

void HyperDeckClipZeile::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // clip and isCurrent belong to this model class alone, so rows of another model are left
    // unpainted.
    const auto* model = qobject_cast<const HyperDeckClipModel*>(index.model());
    if (!model)
        return;
    const HyperDeckClip clip = model->clip(index.row());
    const bool current = model->isCurrent(index.row());
    const QRect row = option.rect.adjusted(0, 0, 0, -rowGap);
    const QRect area = inner(option.rect);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (current)
        painter->fillPath(roundedPanelPath(row), Theme::panelRaised());

    const QRect bereit = bereitstellenRect(option.rect);
    const QFont mono = monospacedSystemFont(11);
    painter->setFont(mono);
    painter->setPen(Theme::textSecondary());
    const QRect idRect(area.left(), area.top(), idWidth, area.height());
    painter->drawText(idRect, Qt::AlignRight | Qt::AlignVCenter, QString::number(clip.id));

    const int durationWidth = QFontMetrics(mono).horizontalAdvance(clip.durationTimecode);
    const QRect durationRect(bereit.left() - spacing - durationWidth, area.top(), durationWidth, area.height());
    painter->drawText(durationRect, Qt::AlignLeft | Qt::AlignVCenter, clip.durationTimecode);

    const QFont nameFont = systemFont(12);
    painter->setFont(nameFont);
    painter->setPen(current ? Theme::accent() : Theme::textPrimary());
    // The name gets what remains between the id and the duration. With the area starting at 6, the
    // id ends at 31 and the name starts at 31 + 1 + 10 = 42; in a very narrow row its width is
    // held at 0 instead of turning negative.
    const int nameLeft = idRect.right() + 1 + spacing;
    const QRect nameRect(nameLeft, area.top(), std::max(0, durationRect.left() - spacing - nameLeft), area.height());
    // One line; a name too long for the row ends in an ellipsis.
    const QString name = QFontMetrics(nameFont).elidedText(clip.name, Qt::ElideRight, nameRect.width());
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);

    painter->drawPixmap(bereit.topLeft(), m_bereitstellenBild);
    painter->drawPixmap(abspielenRect(option.rect).topLeft(), m_abspielenBild);
    // The view has the keyboard focus on this row.
    if (option.state & QStyle::State_HasFocus) {
        // The stored pictures carry no focus mark, so the ring is painted over the button the
        // keyboard has chosen.
        if (m_tastaturKnopf == Knopf::abspielen)
            FocusRing::paint(*painter, abspielenRect(option.rect), *m_abspielen);
        else
            FocusRing::paint(*painter, bereit, *m_bereitstellen);
    }
    painter->restore();
}

void HyperDeckClipZeile::drueckeTastaturKnopf(const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const std::int64_t clipId = index.data(HyperDeckClipModel::clipIdRole).toLongLong();
    if (m_tastaturKnopf == Knopf::abspielen)
        m_onAbspielen(clipId);
    else
        m_onBereitstellen(clipId);
}

bool HyperDeckClipZeile::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    // A button acts when the left mouse button is released; false leaves the event to the view.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const std::int64_t clipId = index.data(HyperDeckClipModel::clipIdRole).toLongLong();
    if (bereitstellenRect(option.rect).contains(mouse->position().toPoint())) {
        m_onBereitstellen(clipId);
        return true;
    }
    if (abspielenRect(option.rect).contains(mouse->position().toPoint())) {
        m_onAbspielen(clipId);
        return true;
    }
    return false;
}

bool HyperDeckClipZeile::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // Painted buttons cannot show tooltips of their own, so the position is tested here; elsewhere
    // in the row the base class decides.
    if (event->type() == QEvent::ToolTip) {
        if (bereitstellenRect(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), m_bereitstellenHilfe, view);
            return true;
        }
        if (abspielenRect(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), m_abspielenHilfe, view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace velvorn
