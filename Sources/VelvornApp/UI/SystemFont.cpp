#include "UI/SystemFont.h"

#include <QApplication>

namespace velvorn {

QFont systemFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace velvorn
