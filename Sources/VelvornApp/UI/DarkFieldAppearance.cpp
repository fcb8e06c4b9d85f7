/*
 * Styles line edits from the theme's colours and widens them to fit their placeholder. The fitting
 * measures through the field's current style and font, so apply belongs before fitPlaceholder.
 */
#include "UI/DarkFieldAppearance.h"

#include "UI/Theme.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace velvorn::DarkFieldAppearance {

void apply(QLineEdit* field)
{
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                                        " border-radius: %4px; padding: 6px 8px;"
                                        " selection-background-color: %5; selection-color: black; }")
                             .arg(Theme::background().name(), Theme::textPrimary().name(), Theme::border().name())
                             .arg(int(Theme::cornerRadius))
                             .arg(Theme::accent().name()));
}

void fitPlaceholder(QLineEdit* field)
{
    const QString placeholder = field->placeholderText();
    if (placeholder.isEmpty())
        return;
    // Polishing settles the style and font first; measured earlier, the width could miss the style
    // sheet's padding.
    field->ensurePolished();
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    const QMargins textMargins = field->textMargins();
    // The field's own 2 pixels on each side of the text and one for the cursor.
    const int text = QFontMetrics(field->font()).horizontalAdvance(placeholder) + 2 * 2 + 1 + textMargins.left()
        + textMargins.right();
    // The style adds its padding and border to the text width; only the resulting width is used.
    const int needed =
        field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, field->height()), field).width();
    // Equal limits mean a fixed width, so both must move together. A field fixed at 120 that needs
    // 150 becomes 150; one fixed at 200 stays.
    if (field->minimumWidth() == field->maximumWidth()) {
        if (field->maximumWidth() < needed)
            field->setFixedWidth(needed);
    } else {
        // Only ever raises the minimum, so a wider one set by the caller survives.
        field->setMinimumWidth(std::max(field->minimumWidth(), needed));
    }
}

} // namespace velvorn::DarkFieldAppearance
