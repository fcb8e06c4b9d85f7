#pragma once

#include <QString>

#include <array>
#include <optional>

namespace velvorn {

// The three languages of the user interface, in the order of the language menu.
enum class AppLanguage { de, en, fr };

inline constexpr std::array<AppLanguage, 3> allAppLanguages {AppLanguage::de, AppLanguage::en, AppLanguage::fr};

// "de", "en" or "fr": the stored form and the identity of a language.
QString rawValue(AppLanguage language);

// The menu name, written in the language itself and never translated.
QString displayName(AppLanguage language);

// "de_DE", "en_US" or "fr_FR".
QString localeIdentifier(AppLanguage language);

// Exactly "de", "en" or "fr" (case-sensitive, untrimmed); anything else gives nothing.
std::optional<AppLanguage> appLanguageFromRawValue(const QString& rawValue);

} // namespace velvorn
