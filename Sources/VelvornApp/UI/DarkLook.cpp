#include "UI/DarkLook.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace velvorn {

void applyDarkLook(QApplication& application)
{
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    const QColor window(0x1E, 0x1F, 0x22);
    const QColor base(0x16, 0x17, 0x1A);
    const QColor raised(0x2A, 0x2C, 0x30);
    const QColor text(0xE8, 0xE8, 0xEA);
    const QColor dimmed(0x8A, 0x8C, 0x92);
    const QColor accent(0x3D, 0x8B, 0xFD);

    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, raised);
    palette.setColor(QPalette::ToolTipBase, raised);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, raised);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::PlaceholderText, dimmed);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, dimmed);
    application.setPalette(palette);
}

} // namespace velvorn
