#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QString>

namespace velvorn {

// A small outlined toggle of the multiview page: a symbol and/or a short text in a rounded
// box 17 points high, in the accent tint while on. Disabled chips are drawn faded.
class MultiviewChip final : public QAbstractButton {
    Q_OBJECT

public:
    struct Look {
        QString symbol; // empty: none
        int symbolSize = 9;
        QString text;   // empty: none
        QFont font;
        bool fixedBox = true; // 19 by 17 points; otherwise as wide as its content
    };

    MultiviewChip(Look look, bool on, QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    QString text() const { return m_look.text; }
    // Other words, for a change of language.
    void setText(const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
    bool m_on;
};

} // namespace velvorn
