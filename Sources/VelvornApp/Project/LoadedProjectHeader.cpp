/*
 * Builds the lines shown above a loaded project: device name with save time, and a warning label
 * when the device names differ. The static functions hold the comparison and the wording, while
 * the constructor only arranges labels around them. Both labels start empty and get their text
 * inside the callbacks given to followLanguage, so each wording is composed in one place.
 */
#include "Project/LoadedProjectHeader.h"

#include "Sprache/Localization.h"
#include "Text/CanonicalText.h"
#include "Text/FormatString.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "UI/LanguageFollow.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace velvorn {

bool LoadedProjectHeader::warns(const QString& deviceName, const QString& currentDeviceName)
{
    return !canonicallyEqual(deviceName, currentDeviceName);
}

QString LoadedProjectHeader::loadedLine(const QString& deviceName, const QDateTime& savedAt, const Localization& texts)
{
    // The window's language, not the system's: a German window shows a German date.
    const QLocale locale(localeIdentifier(texts.language()));
    // Converted before date and time are split, because the day can change too: 22:30 UTC on 31
    // May is 00:30 on 1 June at UTC+2.
    const QDateTime local = savedAt.toLocalTime();
    const QString when = locale.toString(local.date(), QLocale::ShortFormat) + QStringLiteral(", ") +
                         locale.toString(local.time(), QLocale::ShortFormat);
    return formatted(texts.text(QStringLiteral("Geladen: %1$@, gesichert am %2$@")), {deviceName, when});
}

QString LoadedProjectHeader::warningLine(const QString& deviceName, const QString& currentDeviceName,
                                         const Localization& texts)
{
    return formatted(texts.text(QStringLiteral("Achtung: gesichert von „%1$@“, aktuell gewählt ist „%2$@“.")),
                     {deviceName, currentDeviceName});
}

LoadedProjectHeader::LoadedProjectHeader(const QString& deviceName, const QDateTime& savedAt,
                                         const QString& currentDeviceName, const Localization& texts, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QLabel* loaded = plainLabel(QString(), systemFont(12), Theme::textPrimary());
    // The name and time are captured by value because the callback can run after the constructor's
    // arguments are gone; `texts` is captured by reference and must outlive the label.
    followLanguage(texts, loaded, [loaded, deviceName, savedAt, &texts] {
        loaded->setText(loadedLine(deviceName, savedAt, texts));
    });
    loaded->setWordWrap(true);
    layout->addWidget(loaded);
    // Decided once, here: a header that already exists gains or loses no warning when another
    // device is chosen.
    if (warns(deviceName, currentDeviceName)) {
        QLabel* warning = plainLabel(QString(), systemFont(11), Theme::accent());
        followLanguage(texts, warning, [warning, deviceName, currentDeviceName, &texts] {
            warning->setText(warningLine(deviceName, currentDeviceName, texts));
        });
        warning->setWordWrap(true);
        layout->addWidget(warning);
    }
}

} // namespace velvorn
