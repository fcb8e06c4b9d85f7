#pragma once

#include "Sprache/AppLanguage.h"

#include <QImage>
#include <QSize>
#include <QString>

class QWidget;

namespace velvorn {
class MainWindow;
}

namespace velvorn::test {

// Keeps `image` as <name>.png in $VELVORN_SCREENSHOT_DIR when someone wants to look at it.
void keep(const QImage& image, const QString& name);

// Switches the shared lookup's language; the window keeps its content, in the new words.
bool switchLanguage(MainWindow& window, AppLanguage language);

// Resizes and lets the layout passes and the repaint run.
void settle(QWidget& window, QSize size);

// The sidebar and the bottom right of the detail area carry the dark theme's colours.
void expectDarkLook(const QImage& image, const MainWindow& window, const QString& where);

// The detail area is dark throughout: on average, and without large light areas (text
// and small controls may be light). For pages whose corner may hold a scroll bar or panel.
void expectDarkDetail(const QImage& image, const MainWindow& window, const QString& where);

} // namespace velvorn::test
