/*
 * Draws one preset as a clickable tile and reports its choice through the callback given at
 * construction. The card does not select itself: a click or key press only calls the callback, and
 * the owner answers with setSelected. The selected state is the base class's raised flag, which
 * paintEvent reads to decide on the outline.
 */
#include "SuperSource/PresetCard.h"

#include "SuperSource/SuperSourcePreview.h"
#include "UI/RoundedPanel.h"
#include "UI/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace velvorn {

namespace {

// The play mark: a circle with a triangle, in the secondary text colour.
class PlayMark final : public QWidget {
public:
    explicit PlayMark(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(16, 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::textSecondary(), 1.3));
        // The circle spans 1.5 to 14.5, and half the 1.3 pen adds 0.65 on each side, so the stroke
        // stays within the 16 pixel widget.
        painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::textSecondary());
        painter.drawPolygon(QPolygonF{QPointF(6.5, 5), QPointF(11.5, 8), QPointF(6.5, 11)});
    }
};

} // namespace

PresetCard::PresetCard(const PresetLayout& preset, bool isSelected, std::function<void()> onSelect, QWidget* parent)
    : PanelBackground(isSelected, parent)
    , m_presetId(preset.id)
    , m_onSelect(std::move(onSelect))
{
    setCursor(Qt::PointingHandCursor);
    // Lets the tile take focus by Tab as well as by click; keyPressEvent needs that focus.
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    auto* preview = new SuperSourcePreview(preset.boxes, true, std::nullopt, this);
    // Mouse events over the preview pass to the card, which makes the whole tile act as one
    // button.
    preview->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(preview);
    if (preset.isAnimated()) {
        auto* line = new QHBoxLayout;
        line->addStretch(1);
        line->addWidget(new PlayMark(this));
        column->addLayout(line);
    }
}

void PresetCard::setSelected(bool selected)
{
    setRaised(selected);
    update();
}

void PresetCard::paintEvent(QPaintEvent* event)
{
    PanelBackground::paintEvent(event);
    if (!isSelected())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::accent(), 1.5));
    painter.setBrush(Qt::NoBrush);
    // The inset is half the 1.5 pen width, so the outline is not cut off at the widget's edge.
    painter.drawPath(roundedPanelPath(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75)));
}

void PresetCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging off the tile before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onSelect();
}

void PresetCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)
        m_onSelect();
    else
        PanelBackground::keyPressEvent(event);
}

} // namespace velvorn
