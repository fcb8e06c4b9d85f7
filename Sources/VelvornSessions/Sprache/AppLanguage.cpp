/*
 * Maps each interface language to its stored code, its menu name and its locale identifier. The
 * way back from a stored code goes through rawValue() itself, so reading and writing cannot
 * disagree about the codes.
 */
#include "Sprache/AppLanguage.h"

namespace velvorn {

QString rawValue(AppLanguage language)
{
    switch (language) {
    case AppLanguage::de: return QStringLiteral("de");
    case AppLanguage::en: return QStringLiteral("en");
    case AppLanguage::fr: return QStringLiteral("fr");
    }
    // Reached only by a value outside the enumeration; German is the fallback in all three
    // switches.
    return QStringLiteral("de");
}

QString displayName(AppLanguage language)
{
    switch (language) {
    case AppLanguage::de: return QStringLiteral("Deutsch");
    case AppLanguage::en: return QStringLiteral("English");
    case AppLanguage::fr: return QStringLiteral("Français");
    }
    return QStringLiteral("Deutsch");
}

QString localeIdentifier(AppLanguage language)
{
    switch (language) {
    case AppLanguage::de: return QStringLiteral("de_DE");
    case AppLanguage::en: return QStringLiteral("en_US");
    case AppLanguage::fr: return QStringLiteral("fr_FR");
    }
    return QStringLiteral("de_DE");
}

std::optional<AppLanguage> appLanguageFromRawValue(const QString& text)
{
    for (const AppLanguage language : allAppLanguages) {
        if (rawValue(language) == text)
            return language;
    }
    return std::nullopt;
}

} // namespace velvorn
