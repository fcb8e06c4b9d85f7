/*
 * Draws a segmented row of levels and reports clicks through the callback it was built with. A
 * click does not change the shown level: the picker restores the segment it had, and the new one
 * appears when the owner calls setLevel. Segments are stored in the order of allPanelLevels, which
 * both setLevel and segment rely on to match a level to its button.
 */
#include "Panel/PanelLevelPicker.h"

#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace velvorn {

namespace {

// One level: its name on the raised colour in the accent when chosen, else plain.
class LevelSegment final : public QAbstractButton {
public:
    LevelSegment(const QString& title, QWidget* parent)
        : QAbstractButton(parent)
    {
        setText(title);
        setFont(systemFont(11, QFont::Medium));
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override
    {
        // Half of the extra space falls on each side of the centred text: 10 left and right, 4
        // above and below.
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 20, metrics.height() + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (isChecked())
            painter.fillRect(rect(), Theme::panelRaised());
        painter.setPen(isChecked() ? Theme::accent() : Theme::textSecondary());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

PanelLevelPicker::PanelLevelPicker(std::function<void(PanelLevel)> choose, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    // The margin of 1 keeps the segments' fill off the outline painted by the picker itself.
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    for (const PanelLevel level : allPanelLevels) {
        // The level names are the same in every language.
        auto* segment = new LevelSegment(displayName(level), this);
        connect(segment, &QAbstractButton::clicked, this, [this, level, choose] {
            setLevel(m_level); // the chosen one shows once the owner has taken it
            if (choose)
                choose(level);
        });
        row->addWidget(segment);
        m_segments.push_back(segment);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLevel(PanelLevel::a);
}

void PanelLevelPicker::setLevel(PanelLevel level)
{
    m_level = level;
    for (std::size_t i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setChecked(allPanelLevels[i] == level);
    update();
}

QAbstractButton* PanelLevelPicker::segment(PanelLevel level) const
{
    // The level's numeric value is the index, so allPanelLevels must list the levels in enum order
    // from 0; at() throws for a value outside the list.
    return m_segments.at(std::size_t(level));
}

void PanelLevelPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // Moving the edges in by half a unit centres the 1 wide pen inside the widget instead of
    // cutting it at the border.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.setPen(QPen(Theme::border(), 1));
    painter.drawPath(outline);
}

} // namespace velvorn
