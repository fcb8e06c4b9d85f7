#pragma once

#include "Models/SwitcherConnectionState.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace velvorn {

class StatusDot;

// The heading of a sidebar group: its title in small capitals and, when the group has a
// combined state, a status light at the right edge.
class SidebarGroupHeading final : public QWidget {
    Q_OBJECT

public:
    // `title` is shown upper-cased (callers look it up first).
    explicit SidebarGroupHeading(const QString& title, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    // A new title in place (another language).
    void setTitle(const QString& title);
    StatusDot* light() const { return m_light; }

    // None hides the light.
    void setState(const std::optional<SwitcherConnectionState>& state);
    // The share (0 to 1) of the full top padding, for windows too low for all of it.
    void setDensity(qreal density);
    static int topPadding(qreal density);

private:
    QLabel* m_title;
    StatusDot* m_light;
};

} // namespace velvorn
