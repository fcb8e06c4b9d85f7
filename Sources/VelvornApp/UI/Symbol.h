#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

namespace velvorn {

// The application's own line symbols, drawn for it as SVG and kept in the resources under
// the names the pages use ("tag", "network", "pencil.and.outline", ...). They are drawn in
// one colour at any size, so they stay sharp at every scale.
namespace Symbol {

bool exists(const QString& name);

// The symbol at `pixelSize` in `color`; a null image when there is no such symbol.
QImage render(const QString& name, QSize pixelSize, const QColor& color);

// The symbol `size` square (in device-independent pixels) at `ratio`, drawn once and then
// shared through the pixmap cache: every widget asking for the same symbol, size, colour
// and ratio gets the same picture, so what Qt keeps for drawing it is found again instead
// of kept once more for every new widget. A null pixmap when there is no such symbol.
QPixmap pixmap(const QString& name, int size, const QColor& color, qreal ratio);

// That picture as an icon.
QIcon icon(const QString& name, int size, const QColor& color, qreal ratio);

// The symbol in `color` as an icon drawn afresh for every size and pixel density asked of
// it, for pictures whose size the asker chooses (a message box's).
QIcon scalableIcon(const QString& name, const QColor& color);

} // namespace Symbol

// A symbol as a widget: drawn into its frame at the screen's pixel density.
class SymbolView final : public QWidget {
    Q_OBJECT

public:
    // `frame` is the widget's size; the symbol is `symbolSize` square, centred in it.
    SymbolView(const QString& name, const QColor& color, int symbolSize, QSize frame, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QColor m_color;
    int m_symbolSize;
    QSize m_frame;
};

} // namespace velvorn
