/*
 * Turns a mask design into pixels, and stills back into images. Drawing fills a plate, erases the
 * shape's path from it and may stroke the same path as an outline, then copies the painted image
 * into the still's byte order. The shape paths use a y axis that points up, and the painter is
 * flipped to match before they are used. Both directions work on premultiplied pixels, so the
 * bytes are reordered, not recalculated.
 */
#include "SuperSource/Maskenwerk.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace velvorn::Maskenwerk {

namespace {

// Colours are drawn as plain RGB; one that has none draws black.
QColor drawable(const QColor& colour)
{
    return colour.isValid() ? colour.toRgb() : QColor(Qt::black);
}

bool fitsQImage(std::int64_t breite, std::int64_t hoehe)
{
    constexpr std::int64_t limit = std::numeric_limits<int>::max();
    // Four bytes per pixel must keep a row's length within int, so the width stops at 536870911.
    return breite > 0 && hoehe > 0 && breite <= limit / 4 && hoehe <= limit;
}

QPolygonF sechseck(double cx, double cy, double radius)
{
    QPolygonF corners;
    // Starts at the top and goes round in steps of 60°, so one tip points up and one down.
    for (const double degrees : {90.0, 150.0, 210.0, 270.0, 330.0, 30.0}) {
        const double a = degrees * std::numbers::pi / 180;
        corners << QPointF(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    return corners;
}

} // namespace

QPainterPath herzpfad(double mx, double my, double h)
{
    const double w = 1.06 * h;
    QPainterPath path(QPointF(mx, my - 0.5 * h));
    // From the tip at the bottom up the left flank, over the left lobe and down to the notch 0.16
    // h above the centre; the last two curves mirror this about mx.
    path.cubicTo(QPointF(mx - 0.48 * w, my - 0.05 * h), QPointF(mx - 0.5 * w, my + 0.3 * h),
                 QPointF(mx - 0.24 * w, my + 0.36 * h));
    path.cubicTo(QPointF(mx - 0.1 * w, my + 0.46 * h), QPointF(mx, my + 0.3 * h), QPointF(mx, my + 0.16 * h));
    path.cubicTo(QPointF(mx, my + 0.3 * h), QPointF(mx + 0.1 * w, my + 0.46 * h),
                 QPointF(mx + 0.24 * w, my + 0.36 * h));
    path.cubicTo(QPointF(mx + 0.5 * w, my + 0.3 * h), QPointF(mx + 0.48 * w, my - 0.05 * h),
                 QPointF(mx, my - 0.5 * h));
    path.closeSubpath();
    return path;
}

QPainterPath pfadFuer(Maskenform form, double breite, double hoehe, double groesse)
{
    const double cx = breite / 2;
    const double cy = hoehe / 2;
    // Percent of the height in pixels: 50 at a height of 1080 gives 540.
    const double s = groesse * hoehe / 100;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    switch (form) {
    case Maskenform::kreis:
        path.addEllipse(QPointF(cx, cy), s / 2, s / 2);
        break;
    case Maskenform::doppelkreis: {
        // Two circles with a gap of a tenth of their radius between them.
        const double r = s / 2.4;
        // With s = 240 the radius is 100 and the centres lie 105 to each side, which leaves a gap
        // of 10 and makes the pair 410 wide.
        path.addEllipse(QPointF(cx - 1.05 * r, cy), r, r);
        path.addEllipse(QPointF(cx + 1.05 * r, cy), r, r);
        break;
    }
    case Maskenform::sechseck:
        path.addPolygon(sechseck(cx, cy, s / 2));
        // addPolygon leaves the subpath open; closing it gives the outline its last edge and a
        // proper join.
        path.closeSubpath();
        break;
    case Maskenform::abgerundet: {
        const double width = 16 * s / 9;
        path.addRoundedRect(QRectF(cx - width / 2, cy - s / 2, width, s), 0.12 * s, 0.12 * s);
        break;
    }
    case Maskenform::raute:
        path.addPolygon(QPolygonF{QPointF(cx, cy + s / 2), QPointF(cx + 0.475 * s, cy), QPointF(cx, cy - s / 2),
                                  QPointF(cx - 0.475 * s, cy)});
        path.closeSubpath();
        break;
    case Maskenform::herz:
        path.addPath(herzpfad(cx, cy, s));
        break;
    }
    return path;
}

std::optional<StillImage> zeichne(const Maskenentwurf& entwurf, std::int64_t breite, std::int64_t hoehe)
{
    if (!fitsQImage(breite, hoehe) || breite > StillImage::largestWidth || hoehe > StillImage::largestHeight)
        return std::nullopt;
    QImage image(int(breite), int(hoehe), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    // A new QImage has undefined pixels, and a partly transparent plate blends with what lies
    // beneath.
    image.fill(Qt::transparent);

    {
        // The enclosing block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(image.rect(), drawable(entwurf.flaeche));

        // The shapes are laid out with y upwards from the bottom edge.
        painter.translate(0, double(hoehe));
        painter.scale(1, -1);
        const QPainterPath path = pfadFuer(entwurf.form, double(breite), double(hoehe), entwurf.groesse);
        // Clear erases by coverage, so the black brush never shows, and edge pixels lose just a
        // part of the plate.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillPath(path, Qt::black);

        if (entwurf.mitRahmen) {
            // Still in Clear mode, the stroke would erase instead of paint.
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            // The stroke is centred on the edge, half on the plate and half in the opening. At a
            // height of 1080, 0.5 percent gives 5.4 pixels, while 0.05 gives 0.54 and is raised to
            // 1.
            QPen pen(drawable(entwurf.rahmenfarbe), std::max(1.0, double(hoehe) * entwurf.rahmenstaerke / 100));
            pen.setJoinStyle(Qt::MiterJoin);
            pen.setCapStyle(Qt::FlatCap);
            painter.strokePath(path, pen);
        }
    }

    // QImage keeps a pixel as one native 32-bit word; the still wants its bytes in the
    // order alpha, red, green, blue.
    StillImage still{.width = breite, .height = hoehe, .argb = QByteArray(breite * hoehe * 4, Qt::Uninitialized)};
    auto* out = reinterpret_cast<unsigned char*>(still.argb.data());
    // Fills the uninitialised bytes in order; the word 0x80402010 becomes 80 40 20 10 on any byte
    // order.
    for (int row = 0; row < image.height(); ++row) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int column = 0; column < image.width(); ++column) {
            const QRgb p = pixels[column];
            *out++ = uchar(qAlpha(p));
            *out++ = uchar(qRed(p));
            *out++ = uchar(qGreen(p));
            *out++ = uchar(qBlue(p));
        }
    }
    return still;
}

std::optional<QImage> alsBild(const StillImage& still)
{
    if (!still.isWellFormed() || !fitsQImage(still.width, still.height))
        return std::nullopt;
    QImage image(int(still.width), int(still.height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    const auto* in = reinterpret_cast<const unsigned char*>(still.argb.constData());
    for (int row = 0; row < image.height(); ++row) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(row));
        // The alpha byte comes first in the still but last in qRgba.
        for (int column = 0; column < image.width(); ++column, in += 4)
            pixels[column] = qRgba(in[1], in[2], in[3], in[0]);
    }
    return image;
}

} // namespace velvorn::Maskenwerk
