#pragma once

#include <QAbstractButton>
#include <QMargins>

#include <optional>

class QHBoxLayout;
class QLabel;

namespace velvorn {

// One tab of a tab row: a title (shown literally, on one line) with optional parts before
// and after it. Its whole padded rectangle takes presses. The row that holds it paints the
// active tab's background, so that it can clip it to its own rounded outline.
class TabButton final : public QAbstractButton {
    Q_OBJECT

public:
    struct Look {
        QFont titleFont;
        QMargins padding;
        int spacing = 0;
    };

    TabButton(const QString& title, const Look& look, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    QLabel* titleLabel() const { return m_title; }

    // A part before the title (a status dot, say); the tab takes ownership.
    void setLeading(QWidget* widget);
    // A small secondary text after the title; none removes it.
    void setBadge(const std::optional<QString>& badge);
    QLabel* badgeLabel() const { return m_badge; }

    bool isActive() const { return m_active; }
    // Active tabs show their title in the accent colour, others in the secondary one.
    void setActive(bool active);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_layout;
    QLabel* m_title;
    QLabel* m_badge = nullptr;
    bool m_active = false;
};

} // namespace velvorn
