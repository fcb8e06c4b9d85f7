/*
 * Checks that a count picks the right wording and shows it in the chosen language: the singular
 * stands for exactly 1, the plural, with the number in place of %@, for the other counts tried.
 * Each row builds its own Localization over an empty store, so the language code alone decides.
 */
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/CountText.h"
#include "Sprache/Localization.h"

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

// The singular is a finished text without a placeholder, the plural carries %@ for the number;
// both are German and serve as the keys for translation.
const CountWording clips {QStringLiteral("1 Clip"), QStringLiteral("%@ Clips")};
const CountWording devices {QStringLiteral("1 verbundenes Gerät"), QStringLiteral("%@ verbundene Geräte")};
const CountWording entries {QStringLiteral("1 Eintrag"), QStringLiteral("%@ Einträge")};
const CountWording rows {QStringLiteral("1 Zeile"), QStringLiteral("%@ Zeilen")};

} // namespace

TEST(CountText, ExactlyOneTakesTheSingularInEveryLanguage)
{
    struct Case {
        const char* language;
        const CountWording& wording;
        std::int64_t count;
        QString expected;
    };
    // 10000 comes out without a thousands separator, and -1 takes the plural, so the choice rests
    // on the exact value and not on its size.
    const Case cases[] = {
        {"de", clips, 1, QStringLiteral("1 Clip")},
        {"de", clips, 0, QStringLiteral("0 Clips")},
        {"de", clips, 2, QStringLiteral("2 Clips")},
        {"de", devices, 1, QStringLiteral("1 verbundenes Gerät")},
        {"de", devices, 3, QStringLiteral("3 verbundene Geräte")},
        {"en", clips, 1, QStringLiteral("1 clip")},
        {"en", clips, 10000, QStringLiteral("10000 clips")},
        {"en", devices, 1, QStringLiteral("1 connected device")},
        {"en", devices, 2, QStringLiteral("2 connected devices")},
        {"en", entries, 58, QStringLiteral("58 entries")},
        {"en", rows, 20, QStringLiteral("20 rows")},
        {"en", rows, -1, QStringLiteral("-1 rows")},
        {"fr", clips, 1, QStringLiteral("1 clip")},
        {"fr", devices, 1, QStringLiteral("1 appareil connecté")},
        {"fr", devices, 4, QStringLiteral("4 appareils connectés")},
        {"fr", entries, 58, QStringLiteral("58 éléments")},
        {"fr", entries, 1, QStringLiteral("1 élément")},
        {"fr", rows, 11, QStringLiteral("11 lignes")},
    };
    for (const Case& c : cases) {
        const Localization localization(std::make_shared<MemoryPreferencesStore>(), {QString::fromLatin1(c.language)});
        EXPECT_EQ(countText(c.count, c.wording, localization), c.expected) << c.language << " " << c.count;
    }
}
