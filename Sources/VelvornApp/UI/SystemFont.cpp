/*
 * Both functions take a copy of a font that Qt supplies, the application's or the platform's
 * fixed-width one, and override only its pixel size and weight.
 */
#include "UI/SystemFont.h"

#include <QApplication>
#include <QFontDatabase>

namespace velvorn {

QFont systemFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont monospacedSystemFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace velvorn
