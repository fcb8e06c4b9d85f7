#pragma once

#include "Panel/PanelModels.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <vector>

namespace velvorn {

// The segmented choice of the level SDI A to SDI D whose ports the cards show. It keeps no
// level of its own: it shows the one it is given and reports a click.
class PanelLevelPicker final : public QWidget {
    Q_OBJECT

public:
    PanelLevelPicker(std::function<void(PanelLevel)> choose, QWidget* parent = nullptr);

    void setLevel(PanelLevel level);
    PanelLevel level() const { return m_level; }
    QAbstractButton* segment(PanelLevel level) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PanelLevel m_level = PanelLevel::a;
    std::vector<QAbstractButton*> m_segments;
};

} // namespace velvorn
