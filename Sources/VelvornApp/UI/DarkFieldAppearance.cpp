#include "UI/DarkFieldAppearance.h"

#include "UI/Theme.h"

#include <QLineEdit>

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

} // namespace velvorn::DarkFieldAppearance
