#pragma once

#include <QColor>
#include <QLayout>
#include <QList>
#include <QSize>

#include <optional>
#include <vector>

namespace velvorn {

// Places its items left to right and starts a new row when the next one does not fit,
// like words in a paragraph. Items keep their ideal size (sizeHint): one wider than the
// width stands alone on its row and overflows. Nothing is cached between passes.
class FlowRow final : public QLayout {
public:
    // One row: the items' positions in the list, its width (items plus the gaps between
    // them) and its height (that of its tallest item).
    struct Zeile {
        std::vector<int> indizes;
        int breite = 0;
        int hoehe = 0;
    };

    // `spacing` between neighbours in a row, `lineSpacing` between rows.
    FlowRow(int spacing, int lineSpacing, QWidget* parent = nullptr);
    ~FlowRow() override;

    int itemSpacing() const { return m_spacing; }
    int lineSpacing() const { return m_lineSpacing; }

    // The row breaking that measuring and placing share. No width means unbounded. An item
    // that exactly fits stays on its row; the first item of a row is always taken.
    static std::vector<Zeile> aufteilen(const std::vector<QSize>& groessen, std::optional<int> breite, int spacing);

    // The size the flow wants for a proposed width (no width: unbounded, one row): the
    // rows' heights and gaps, and the widest row, but never more than the proposed width.
    static QSize sizeThatFits(const std::vector<QSize>& groessen, std::optional<int> breite, int spacing,
                              int lineSpacing);
    QSize sizeThatFits(std::optional<int> width) const;

    // Adds a line `height` tall in `color` between neighbours: it shows only between two items
    // of one row, never at a row's start or end, where the row breaks.
    QWidget* addDivider(int height, const QColor& color);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    std::vector<QSize> idealSizes() const;
    std::vector<QLayoutItem*> visibleItems() const;

    bool isDivider(const QLayoutItem* item) const;

    QList<QLayoutItem*> m_items;
    std::vector<const QWidget*> m_dividers;
    int m_spacing;
    int m_lineSpacing;
};

} // namespace velvorn
