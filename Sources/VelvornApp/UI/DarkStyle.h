#pragma once

#include <QIcon>
#include <QPalette>
#include <QProxyStyle>

#include <map>
#include <utility>
#include <vector>

class QStyleOptionComboBox;

namespace velvorn {

// Fusion with the look's own check box: Fusion draws the box in shades of the window
// colour, which on the dark background leaves an unchecked box all but invisible. Here an
// unchecked box has an outline in the secondary text colour, a checked one the accent
// fill with a dark tick. Box and label keep clear of the focus ring along the edge: an
// accent ring on the accent box would not show. The ring is the one sign of the focus:
// Fusion's focus frames and highlighted outlines are left out. On a push button and a combo
// box the ring stands inside the lit edge (which on a button shows the default).
class DarkStyle final : public QProxyStyle {
    Q_OBJECT

public:
    DarkStyle();

    // The outline of an unchecked box, and the fill and tick of a checked one.
    static QColor checkBoxOutline();
    static QColor checkBoxFill();
    static QColor checkBoxTick();

    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    // Header sections (a file dialog's list) too are drawn with the shared palette, a check
    // box inside the room its focus ring needs, and the chosen entry of a single choice in a
    // menu with a tick (no other entry shows a mark).
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget = nullptr) const override;
    // An open menu chooses only on Return or a click, and a long one scrolls.
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;

    // A combo box's current text as its label shows it: whole, or ending in an ellipsis
    // where its box is too narrow.
    QString comboBoxLabelText(const QStyleOptionComboBox& option, const QWidget* widget = nullptr) const;

    // One icon for every widget that asks for the same standard icon (a file dialog's tool
    // buttons and file list): Qt keeps what it draws of an icon under the icon's pictures,
    // so a new copy for every dialog would be kept once more each time.
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // One palette for all palettes of the same colours. Every widget has a palette of its
    // own, and Fusion keeps its pictures of buttons, sliders, scroll bars and combo boxes
    // under the palette's key; this Qt keeps the key of every picture it ever kept, so
    // with each new widget the keys would only grow. Drawn with the shared palette, a new
    // widget finds the pictures of the ones before it. Kept per colour group: a disabled
    // control shares only with disabled ones.
    QPalette sharedPalette(const QPalette& palette) const;

private:
    template <typename Option, typename Draw>
    bool drawWithSharedPalette(const QStyleOption* option, Draw draw) const;

    mutable std::vector<QPalette> m_palettes;
    mutable std::map<std::pair<StandardPixmap, Qt::LayoutDirection>, QIcon> m_standardIcons;
};

} // namespace velvorn
