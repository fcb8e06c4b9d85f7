#pragma once

#include <QAbstractButton>
#include <QColor>

class QLabel;

namespace velvorn {

class SymbolView;

// A plain button of a symbol and a text side by side, both in one colour, without a
// background of its own, with room around them for the focus ring.
class SymbolTextButton final : public QAbstractButton {
    Q_OBJECT

public:
    SymbolTextButton(const QString& symbol, const QString& text, const QColor& color, int pointSize,
                     QWidget* parent = nullptr);

    void present(const QString& symbol, const QString& text, const QColor& color);
    QString symbolName() const;
    QString shownText() const;
    QColor color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_pointSize;
    QColor m_color;
    SymbolView* m_symbol = nullptr;
    QLabel* m_text;
};

} // namespace velvorn
