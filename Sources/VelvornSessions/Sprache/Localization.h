#pragma once

#include "Sprache/AppLanguage.h"
#include "Text/Message.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <memory>

namespace velvorn {

class PreferencesStore;

// The text lookup of the user interface and the chosen language. Pages write their texts
// in German and pass them through text(); format strings are looked up first and filled
// afterwards, so a translation keeps the placeholders of its German key.
class Localization final : public QObject {
    Q_OBJECT

public:
    // The preference that holds the chosen language as "de", "en" or "fr".
    static constexpr QStringView languageKey = u"app.sprache";

    // The instance of the process, created on first use (once, whichever thread comes
    // first) over the user's settings and the system's preferred languages.
    static Localization& shared();

    // An instance over the given store; `preferredLanguages` are the system's language
    // tags, most preferred first. The start language is computed here and not stored.
    Localization(std::shared_ptr<PreferencesStore> preferences, const QStringList& preferredLanguages,
                 QObject* parent = nullptr);

    AppLanguage language() const { return m_language.load(); }

    // Stores the language only when it differs from the current one.
    void setLanguage(AppLanguage language);

    // The display text of a German text: unchanged in German, otherwise its exact row in
    // the language's table, or the German text when there is none.
    QString text(const QString& german) const;
    // The same for a German text that means different things in different places
    // ("Beenden": stop a recording, or quit the program): its row is the one keyed
    // "<context>\u0004<german>"; in German, and where there is no such row, the text itself.
    QString text(const QString& german, const QString& context) const;

    // A message in the chosen language: its format's row, filled with its values, where a
    // nested message is rendered the same way and a verbatim value goes in as it is. A
    // message without values is worded for this desktop first (PlatformWording). Sessions
    // keep the message and pages render it when they show it, so it follows a change of
    // language. Costs the length of what it writes.
    QString render(const Message& message) const;

signals:
    void changed();

private:
    // The row under `key` in the chosen language; `german` where there is none.
    QString translated(const QString& key, const QString& german) const;
    void appendRendered(QString& out, const Message& message) const;

    static AppLanguage startLanguage(const PreferencesStore& preferences, const QStringList& preferredLanguages);

    std::shared_ptr<PreferencesStore> m_preferences;
    // Atomic so that text() may be called from any thread.
    std::atomic<AppLanguage> m_language;
};

} // namespace velvorn
