#include "UI/DarkStyle.h"
#include "Verbindungen/ModelPicker.h"

#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

using namespace velvorn;

// A row's width decides the picker's; at no width may the model's name run into the clip
// at the arrow and lose the edge of its last letter instead of ending in an ellipsis. The
// style sets the label one pixel in from either side of the edit field.
TEST(ModelPicker, ShownNameFitsWhereTheStyleDrawsItAtEveryWidth)
{
    DarkStyle style;
    for (const QString& name : {QStringLiteral("HyperDeck Studio 4K Pro"),
                                QStringLiteral("Blackmagic Videohub 12G 20x20 · 20×20")}) {
        ModelPicker picker(220);
        picker.setStyle(&style);
        picker.addItem(name);
        const auto shownAt = [&](int width) {
            picker.resize(width, picker.sizeHint().height());
            QStyleOptionComboBox option;
            option.initFrom(&picker);
            option.frame = true;
            option.currentText = picker.currentText();
            const int room = style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &picker)
                                 .width()
                - 2;
            return std::pair {style.comboBoxLabelText(option, &picker), room};
        };
        for (int width = picker.minimumSizeHint().width(); width <= 360; ++width) {
            const auto [shown, room] = shownAt(width);
            EXPECT_LE(picker.fontMetrics().horizontalAdvance(shown), room)
                << qPrintable(name) << " at " << width << " px shows " << qPrintable(shown);
        }
        EXPECT_EQ(shownAt(600).first, name) << "a wide picker shows the whole name";
    }
}
