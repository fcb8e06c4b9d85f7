/*
 * Tests the one-time copy of settings from a predecessor's INI file into the application's own
 * store. A test fills the source file, passes the copy a callback that opens it, and then reads
 * the target. The copy leaves a flag in the target, and a later call that finds the flag does not
 * open the source again. The fixture's counter makes that visible, since it rises only when the
 * callback is run.
 */
#include "AppState/Einstellungsuebernahme.h"
#include "Preferences/SettingsPreferencesStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

class TakeoverTest : public testing::Test {
protected:
    QString path(const char* name) const { return directory.filePath(QString::fromLatin1(name)); }

    // Opens the predecessor's settings and counts how often it was asked to.
    Einstellungsuebernahme::QuelleOeffnen opener()
    {
        // Captures the fixture, so the callback must not outlive the test. Creating it does not
        // count; only running it does.
        return [this]() -> std::unique_ptr<QSettings> {
            ++opened;
            return std::make_unique<QSettings>(path("tarnwell.ini"), QSettings::IniFormat);
        };
    }

    QTemporaryDir directory;
    int opened = 0;
};

TEST_F(TakeoverTest, CopiesTheApplicationsOwnKeysOnceAndKeepsWhatIsAlreadyThere)
{
    {
        QSettings quelle(path("tarnwell.ini"), QSettings::IniFormat);
        quelle.setValue("app.sprache", "en");
        // As another program's file reads: a number there is a text (this process's QSettings
        // would hand back the number it was given, which no settings file gives back).
        quelle.setValue("xAppleY", "7");
        quelle.setValue("Velvorn.devices", QByteArray("{\"atems\":[],\"videohubs\":[]}"));
        quelle.setValue("supersource.presetQuellen", "eigen");
        for (const char* platform : {"NSWindow Frame", "AppleLanguages", "com.apple.x", "WebKitCache"})
            quelle.setValue(platform, "plattform");
    }
    SettingsPreferencesStore ziel(path("velvorn.ini"));
    // Set before the copy so that both sides hold this key: the source says "eigen", and the
    // target's own value has to win.
    ziel.setString("supersource.presetQuellen", "schon da");

    Einstellungsuebernahme::einmaligUebernehmen(ziel, opener());

    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ziel.string("app.sprache"), "en");
    // "xAppleY" contains "Apple" but does not begin with it, so it is copied, while
    // "AppleLanguages" is left out.
    EXPECT_EQ(ziel.anyValue("xAppleY").toInt(), 7) << "only the start of a key counts";
    EXPECT_EQ(ziel.bytes("Velvorn.devices"), QByteArray("{\"atems\":[],\"videohubs\":[]}"));
    EXPECT_EQ(ziel.string("supersource.presetQuellen"), "schon da");
    for (const char* platform : {"NSWindow Frame", "AppleLanguages", "com.apple.x", "WebKitCache"})
        EXPECT_FALSE(ziel.contains(platform)) << platform;
    EXPECT_EQ(ziel.boolean(Einstellungsuebernahme::flagKey), true);

    // The second start reads nothing, even after the predecessor changed.
    {
        QSettings quelle(path("tarnwell.ini"), QSettings::IniFormat);
        quelle.setValue("neu", "spaeter");
    }
    // Gets a working callback again, so the unchanged count shows that the flag alone stopped the
    // copy.
    Einstellungsuebernahme::einmaligUebernehmen(ziel, opener());
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(ziel.contains("neu"));
}

TEST_F(TakeoverTest, WithoutAPredecessorOnlyTheFlagIsSet)
{
    SettingsPreferencesStore ziel(path("velvorn.ini"));
    ziel.setString("app.sprache", "fr");
    // A null pointer from the callback means that there is no predecessor. The flag is set all the
    // same, so the search is not repeated.
    Einstellungsuebernahme::einmaligUebernehmen(ziel, [] { return std::unique_ptr<QSettings>(); });
    // The check below opens the file through a separate QSettings, so the write has to be complete
    // by then.
    ASSERT_TRUE(ziel.writeWaiting());
    EXPECT_EQ(QSettings(path("velvorn.ini"), QSettings::IniFormat).allKeys(),
              (QStringList{"app.sprache", Einstellungsuebernahme::flagKey}));
    EXPECT_EQ(ziel.boolean(Einstellungsuebernahme::flagKey), true);
}

} // namespace
