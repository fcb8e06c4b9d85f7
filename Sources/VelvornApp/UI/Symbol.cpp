/*
 * Renders SVG symbols from the resources in a single colour, as images, cached pixmaps, icons or a
 * widget. Symbol::render() does the drawing for all of them. Pixmaps and both kinds of icon go
 * through the pixmap cache, while the widget renders directly each time it paints. Sizes are given
 * in device-independent pixels and multiplied by the pixel ratio before rendering.
 */
#include "UI/Symbol.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace velvorn {

namespace {

QString resourcePath(const QString& name)
{
    return QStringLiteral(":/symbols/") + name + QStringLiteral(".svg");
}

// Asked for a size in device pixels; the icon gives the picture its pixel density.
class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(QString name, QColor color)
        : m_name(std::move(name))
        , m_color(std::move(color))
    {
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // The size is in device pixels already, so the ratio is 1; the shorter side is used
        // because symbols are square. Mode and state are ignored, so a disabled icon looks the
        // same.
        return Symbol::pixmap(m_name, std::min(size.width(), size.height()), m_color, 1);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        // Here the rectangle is in the painter's units, so the density comes from the device
        // painted on.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        const int size = std::min(rect.width(), rect.height());
        painter->drawPixmap(rect.topLeft(), Symbol::pixmap(m_name, size, m_color, ratio));
    }

    // QIcon owns its engine and clones it when a shared icon has to be detached.
    QIconEngine* clone() const override { return new SymbolIconEngine(m_name, m_color); }

private:
    QString m_name;
    QColor m_color;
};

} // namespace

bool Symbol::exists(const QString& name)
{
    return QFile::exists(resourcePath(name));
}

QImage Symbol::render(const QString& name, QSize pixelSize, const QColor& color)
{
    QSvgRenderer renderer(resourcePath(name));
    // A missing or unreadable drawing and an empty size both end in a null image, which the
    // callers check for.
    if (!renderer.isValid() || pixelSize.isEmpty())
        return {};
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixelSize)));
    // The drawings are black; keep their coverage and take the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn multiplies the fill by the alpha already there: a half-covered edge pixel gets the
    // colour at half strength, and an empty one stays clear.
    painter.fillRect(image.rect(), color);
    painter.end();
    return image;
}

QPixmap Symbol::pixmap(const QString& name, int size, const QColor& color, qreal ratio)
{
    // Rounded to whole pixels: 16 at a ratio of 1.5 gives 24.
    const int pixels = int(std::lround(size * ratio));
    // Everything that changes the picture has to be in the key. The ratio is there beside the
    // pixels because 16 at 2 and 32 at 1 both give 32 pixels but differ in density.
    const QString key = QStringLiteral("velvorn.symbol/%1/%2/%3/%4")
                            .arg(name)
                            .arg(pixels)
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(ratio);
    QPixmap shared;
    if (QPixmapCache::find(key, &shared))
        return shared;
    shared = QPixmap::fromImage(render(name, QSize(pixels, pixels), color));
    // Failures are not cached, so an unknown name is tried again at the next call.
    if (shared.isNull())
        return shared;
    shared.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, shared);
    return shared;
}

QIcon Symbol::icon(const QString& name, int size, const QColor& color, qreal ratio)
{
    return QIcon(pixmap(name, size, color, ratio));
}

QIcon Symbol::scalableIcon(const QString& name, const QColor& color)
{
    // The icon takes ownership of the engine.
    return QIcon(new SymbolIconEngine(name, color));
}

SymbolView::SymbolView(const QString& name, const QColor& color, int symbolSize, QSize frame, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_color(color)
    , m_symbolSize(symbolSize)
    , m_frame(frame)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QSize SymbolView::sizeHint() const
{
    return m_frame;
}

void SymbolView::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    const int pixels = int(std::lround(m_symbolSize * ratio));
    QImage image = Symbol::render(m_name, QSize(pixels, pixels), m_color);
    if (image.isNull())
        return;
    // Marks the image as dense, so that its pixels map onto the screen's one to one instead of
    // being scaled up.
    image.setDevicePixelRatio(ratio);
    QPainter painter(this);
    const QRectF target(QPointF(0, 0), QSizeF(m_symbolSize, m_symbolSize));
    // Centred in the actual widget rectangle, which a layout may have made different from the
    // frame asked for.
    painter.drawImage(target.translated(QRectF(rect()).center() - target.center()), image);
}

} // namespace velvorn
