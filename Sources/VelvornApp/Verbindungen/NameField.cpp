/*
 * Both factories wrap the caller's binding in a BoundField and hand followLanguage() a callback
 * that sets placeholder and tooltip in the current language.
 */
#include "Verbindungen/NameField.h"

#include "Sprache/Localization.h"
#include "UI/DarkFieldAppearance.h"
#include "UI/LanguageFollow.h"
#include "Verbindungen/BoundField.h"

namespace velvorn {

BoundField* makeNameField(Binding<QString> text, const Localization& localization, QWidget* parent)
{
    auto* field = new BoundField(std::move(text), 180, 100, parent);
    // The localization is captured by reference, so it must outlive the callback; the field
    // pointer is captured by value because the local variable is gone by then.
    followLanguage(localization, field, [field, &localization] {
        field->setPlaceholderText(localization.text(QStringLiteral("Eigener Name")));
        field->setToolTip(
            localization.text(QStringLiteral("Nur in dieser App — das Gerät selbst wird nicht umbenannt.")));
        DarkFieldAppearance::fitPlaceholder(field);
    });
    return field;
}

BoundField* makeShortLabelField(Binding<QString> text, const Localization& localization, QWidget* parent)
{
    auto* field = new BoundField(std::move(text), 90, 70, parent);
    followLanguage(localization, field, [field, &localization] {
        field->setPlaceholderText(localization.text(QStringLiteral("Kürzel")));
        field->setToolTip(localization.text(QStringLiteral("Steht im Dateinamen dieses Geräts, z. B. „K1“.")));
        // Comes after setPlaceholderText(), so it works on the wording just set.
        DarkFieldAppearance::fitPlaceholder(field);
    });
    return field;
}

} // namespace velvorn
