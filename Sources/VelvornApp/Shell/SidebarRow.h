#pragma once

#include "Shell/AppSection.h"

#include <QAbstractButton>

class QHBoxLayout;

namespace velvorn {

class LineLimitedLabel;
class SymbolView;

// One page row of the sidebar: the page's symbol and its title (at most two lines). The
// selected row is raised, semibold and in the primary text colour.
class SidebarRow final : public QAbstractButton {
    Q_OBJECT

public:
    SidebarRow(AppSection section, const QString& title, QWidget* parent = nullptr);

    AppSection section() const { return m_section; }
    LineLimitedLabel* titleLabel() const { return m_title; }
    SymbolView* symbol() const { return m_symbol; }

    // A new title in place (another language); the row lays itself out again.
    void setTitle(const QString& title);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // The share (0 to 1) of the full vertical padding, for windows too low for all of it.
    void setDensity(qreal density);
    static int verticalPadding(qreal density);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The title's font: semibold when selected, set a little closer where that alone would
    // push a title that fits on one line onto a second.
    void fitTitleFont();

    AppSection m_section;
    QHBoxLayout* m_layout;
    SymbolView* m_symbol;
    LineLimitedLabel* m_title;
    bool m_selected = false;
};

} // namespace velvorn
