#pragma once

#include "SuperSource/SuperSourceModels.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace velvorn {

// A read-only 16:9 drawing of a box list: the frame, and every enabled box in its colour.
class SuperSourcePreview final : public QWidget {
    Q_OBJECT

public:
    SuperSourcePreview(std::vector<SuperSourceBox> boxes, bool showsNumbers,
                       std::optional<std::int64_t> highlighted = std::nullopt, QWidget* parent = nullptr);

    const std::vector<SuperSourceBox>& boxes() const { return m_boxes; }
    void setBoxes(std::vector<SuperSourceBox> boxes);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<SuperSourceBox> m_boxes;
    bool m_showsNumbers;
    std::optional<std::int64_t> m_highlighted;
};

} // namespace velvorn
