#pragma once

#include <QWidget>

namespace velvorn {

// The panel look: the panel colour (or the raised one) in a rounded rectangle with an
// outline. It adds no padding; the content brings its own.
class PanelBackground : public QWidget {
    Q_OBJECT

public:
    explicit PanelBackground(bool raised, QWidget* parent = nullptr);

    bool raised() const { return m_raised; }
    void setRaised(bool raised);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_raised;
};

// `content` wrapped in a panel without margins; the panel takes ownership of it.
PanelBackground* panel(QWidget* content, bool raised);

} // namespace velvorn
