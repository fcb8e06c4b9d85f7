/*
 * Gives the whole application its style, font and palette, then installs the focus ring and the
 * scroll area handling. It needs an existing QApplication and reaches widgets through
 * application-wide settings rather than one by one.
 */
#include "UI/DarkLook.h"

#include "UI/DarkStyle.h"
#include "UI/FocusRing.h"
#include "UI/ScrollAreaFocus.h"
#include "UI/Theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

namespace velvorn {

void applyDarkLook(QApplication& application)
{
    // The application takes ownership of the style and deletes it.
    application.setStyle(new DarkStyle);

    // Starts from the current application font, so the family stays and only the size changes.
    QFont font = QApplication::font();
    font.setPixelSize(13);
    QApplication::setFont(font);

    // Slightly transparent black, so a little of the accent behind selected text shows through.
    QColor highlightedText(0, 0, 0);
    highlightedText.setAlphaF(0.85f);

    QPalette palette;
    palette.setColor(QPalette::Window, Theme::background());
    palette.setColor(QPalette::WindowText, Theme::textPrimary());
    palette.setColor(QPalette::Base, Theme::background());
    palette.setColor(QPalette::AlternateBase, Theme::panel());
    palette.setColor(QPalette::ToolTipBase, Theme::panelRaised());
    palette.setColor(QPalette::ToolTipText, Theme::textPrimary());
    palette.setColor(QPalette::Text, Theme::textPrimary());
    palette.setColor(QPalette::Button, Theme::panelRaised());
    palette.setColor(QPalette::ButtonText, Theme::textPrimary());
    palette.setColor(QPalette::BrightText, Theme::textPrimary());
    palette.setColor(QPalette::Light, Theme::border());
    palette.setColor(QPalette::Midlight, Theme::panelRaised());
    palette.setColor(QPalette::Mid, Theme::border());
    palette.setColor(QPalette::Dark, Theme::panel());
    palette.setColor(QPalette::Shadow, Theme::background());
    palette.setColor(QPalette::Highlight, Theme::accent());
    palette.setColor(QPalette::HighlightedText, highlightedText);
    palette.setColor(QPalette::Link, Theme::accent());
    palette.setColor(QPalette::PlaceholderText, Theme::textSecondary());
    // setColor without a group writes all groups, so the disabled colours must come after the
    // general ones or they would be overwritten.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, Theme::textSecondary());
    application.setPalette(palette);
    FocusRing::install(application);
    ScrollAreaFocus::install(application);
}

} // namespace velvorn
