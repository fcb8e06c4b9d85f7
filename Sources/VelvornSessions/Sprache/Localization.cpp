/*
 * Holds the chosen language, looks German texts up in its table and renders messages, whose values
 * may be messages themselves. The language starts from the stored preference, then the system's
 * first language, then German. setLanguage() replaces it, stores it and emits changed(). Both
 * forms of text() end in translated(), and render() reaches the same lookup through
 * appendRendered().
 */
#include "Sprache/Localization.h"

#include "AppState/UserPreferences.h"
#include "Desktop/PlatformWording.h"
#include "Preferences/SettingsPreferencesStore.h"
#include "Sprache/Translations.h"
#include "Text/FormatString.h"

#include <QCoreApplication>
#include <QLocale>

namespace velvorn {

Localization& Localization::shared()
{
    // Never destroyed: texts may still be looked up while the process winds down.
    static Localization* const instance = [] {
        // Created without a parent, since Qt refuses to move an object that has one to another
        // thread.
        auto* localization = new Localization(
            userPreferences(),
            QLocale::system().uiLanguages());
        // Its observers live on the main thread, whichever thread asked first.
        if (const auto* application = QCoreApplication::instance())
            localization->moveToThread(application->thread());
        return localization;
    }();
    return *instance;
}

// `preferences` must not be null. The start language is read through m_preferences, which works
// because that member is declared before m_language and so is initialised first.
Localization::Localization(std::shared_ptr<PreferencesStore> preferences, const QStringList& preferredLanguages,
                           QObject* parent)
    : QObject(parent)
    , m_preferences(std::move(preferences))
    , m_language(startLanguage(*m_preferences, preferredLanguages))
{
}

AppLanguage Localization::startLanguage(const PreferencesStore& preferences, const QStringList& preferredLanguages)
{
    // A stored value that names no known language is passed over, and the system's languages
    // decide as if nothing were stored.
    if (const auto stored = preferences.string(languageKey.toString())) {
        if (const auto language = appLanguageFromRawValue(*stored))
            return *language;
    }
    // Only the first tag counts, by its first two letters: "en-GB" gives "en", while "it-IT"
    // followed by "en-US" gives German.
    const QString system = preferredLanguages.isEmpty() ? QStringLiteral("de")
                                                        : preferredLanguages.first().left(2).toLower();
    if (system == QLatin1String("en"))
        return AppLanguage::en;
    if (system == QLatin1String("fr"))
        return AppLanguage::fr;
    return AppLanguage::de;
}

void Localization::setLanguage(AppLanguage language)
{
    if (language == m_language.load())
        return;
    // Set before changed() goes out, so that a slot called directly by the signal already gets
    // texts in the new language.
    m_language.store(language);
    m_preferences->setString(languageKey.toString(), rawValue(language));
    emit changed();
}

QString Localization::text(const QString& german) const
{
    return translated(german, german);
}

QString Localization::text(const QString& german, const QString& context) const
{
    // The German text goes along without its context as the fallback, so the context never shows
    // on screen.
    return translated(context + QChar(u'\u0004') + german, german);
}

QString Localization::translated(const QString& key, const QString& german) const
{
    const AppLanguage language = m_language.load();
    if (language == AppLanguage::de)
        return german;
    const QHash<QString, QString>& map =
        language == AppLanguage::en ? Translations::english() : Translations::french();
    return map.value(key, german);
}

QString Localization::render(const Message& message) const
{
    QString out;
    appendRendered(out, message);
    return out;
}

// Calls itself for every value that is a message, so nested messages are translated at any depth.
void Localization::appendRendered(QString& out, const Message& message) const
{
    const auto& values = message.values();
    if (values.empty()) {
        // A reason from below may speak of another system's drivers or settings.
        out.append(text(PlatformWording::forThisDesktop(message.format())));
        return;
    }
    const QString shown = text(message.format());
    appendFormatted(out, shown, qsizetype(values.size()), [this, &values](QString& into, qsizetype index) {
        const MessageValue& value = values[std::size_t(index)];
        if (value.isMessage())
            appendRendered(into, value.message());
        else
            into.append(value.verbatim());
    });
}

} // namespace velvorn
