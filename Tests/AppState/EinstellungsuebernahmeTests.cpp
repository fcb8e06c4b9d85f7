#include "AppState/Einstellungsuebernahme.h"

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
        quelle.setValue("xAppleY", 7);
        quelle.setValue("Velvorn.devices", QByteArray("{\"atems\":[],\"videohubs\":[]}"));
        quelle.setValue("supersource.presetQuellen", "eigen");
        for (const char* platform : {"NSWindow Frame", "AppleLanguages", "com.apple.x", "WebKitCache"})
            quelle.setValue(platform, "plattform");
    }
    QSettings ziel(path("velvorn.ini"), QSettings::IniFormat);
    ziel.setValue("supersource.presetQuellen", "schon da");

    Einstellungsuebernahme::einmaligUebernehmen(ziel, opener());

    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ziel.value("app.sprache").toString(), "en");
    EXPECT_EQ(ziel.value("xAppleY").toInt(), 7) << "only the start of a key counts";
    EXPECT_EQ(ziel.value("Velvorn.devices").toByteArray(), QByteArray("{\"atems\":[],\"videohubs\":[]}"));
    EXPECT_EQ(ziel.value("supersource.presetQuellen").toString(), "schon da");
    for (const char* platform : {"NSWindow Frame", "AppleLanguages", "com.apple.x", "WebKitCache"})
        EXPECT_FALSE(ziel.contains(platform)) << platform;
    EXPECT_EQ(ziel.value(Einstellungsuebernahme::flagKey).toString(), "true");

    // The second start reads nothing, even after the predecessor changed.
    {
        QSettings quelle(path("tarnwell.ini"), QSettings::IniFormat);
        quelle.setValue("neu", "spaeter");
    }
    Einstellungsuebernahme::einmaligUebernehmen(ziel, opener());
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(ziel.contains("neu"));
}

TEST_F(TakeoverTest, WithoutAPredecessorOnlyTheFlagIsSet)
{
    QSettings ziel(path("velvorn.ini"), QSettings::IniFormat);
    ziel.setValue("app.sprache", "fr");
    Einstellungsuebernahme::einmaligUebernehmen(ziel, [] { return std::unique_ptr<QSettings>(); });
    EXPECT_EQ(ziel.allKeys(), (QStringList{"app.sprache", Einstellungsuebernahme::flagKey}));
    EXPECT_EQ(ziel.value(Einstellungsuebernahme::flagKey).toString(), "true");
}

} // namespace
