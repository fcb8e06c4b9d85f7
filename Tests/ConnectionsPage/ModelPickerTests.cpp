#include "UI/DarkStyle.h"
#include "Verbindungen/ModelPicker.h"

#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

// Where the style draws the chosen name: one pixel in from either side of the edit field,
// clipped to that field.
int labelRoom(const ModelPicker& picker)
{
    QStyleOptionComboBox option;
    option.initFrom(&picker);
    option.frame = true;
    const QRect field =
        picker.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &picker);
    return field.width() - 2;
}

} // namespace

// A row's width decides the picker's; at no width may the name run into the clip and lose
// the edge of its last letter instead of ending in an ellipsis.
TEST(ModelPicker, ShownNameFitsWhereTheStyleDrawsItAtEveryWidth)
{
    DarkStyle style;
    for (const QString& name : {QStringLiteral("HyperDeck Studio 4K Pro"),
                                QStringLiteral("Blackmagic Videohub 12G 20x20 · 20×20")}) {
        ModelPicker picker(220);
        picker.setStyle(&style);
        picker.addItem(name);
        for (int width = 140; width <= 360; ++width) {
            picker.resize(width, picker.sizeHint().height());
            const QString shown = picker.shownText();
            EXPECT_LE(picker.fontMetrics().horizontalAdvance(shown), labelRoom(picker))
                << qPrintable(name) << " at " << width << " px shows " << qPrintable(shown);
        }
        picker.resize(600, picker.sizeHint().height());
        EXPECT_EQ(picker.shownText(), name) << "a wide picker shows the whole name";
    }
}
