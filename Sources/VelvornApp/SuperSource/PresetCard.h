#pragma once

#include "SuperSource/PresetCatalog.h"
#include "UI/PanelBackground.h"

#include <functional>

namespace velvorn {

// One tile of the preset grid: the preset's preview, and a play mark when it moves. The
// whole tile is one button; a selected tile is raised and outlined.
class PresetCard final : public PanelBackground {
    Q_OBJECT

public:
    PresetCard(const PresetLayout& preset, bool isSelected, std::function<void()> onSelect,
               QWidget* parent = nullptr);

    const QString& presetId() const { return m_presetId; }
    bool isSelected() const { return raised(); }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_presetId;
    std::function<void()> m_onSelect;
};

} // namespace velvorn
