#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;

namespace velvorn {

class TabButton;

// What every tab strip shares, whatever its values: the tabs side by side without gaps,
// the rounded outline over them, and only the active tab filled. TabStrip<T> decides which
// tab is active and what a press writes.
class TabStripBase : public QWidget {
    Q_OBJECT

public:
    int count() const { return int(m_tabs.size()); }
    TabButton* tab(int index) const { return m_tabs.at(std::size_t(index)); }

    // The index of the highlighted tab, or none.
    std::optional<int> activeIndex() const;

    // Re-reads the selection; call it after the selection changed from elsewhere.
    void refresh();

protected:
    struct TabText {
        QString title;
        std::optional<QString> badge;
    };

    TabStripBase(const std::vector<TabText>& tabs, bool compact, QWidget* parent);

    virtual bool isActiveAt(int index) const = 0;
    virtual void press(int index) = 0;

    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<TabButton*> m_tabs;
};

} // namespace velvorn
