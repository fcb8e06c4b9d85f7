// Whatever the settings file gives the store, the store writes again; whatever it accepts
// comes back as it was after a restart; and nothing it holds stops the writes of the rest.
#include "Preferences/SettingsForm.h"
#include "Preferences/SettingsPreferencesStore.h"
#include "Support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace velvorn;

namespace {

struct RoundTripTest : testing::Test {
    QTemporaryDir directory;
    QString path = directory.filePath(QStringLiteral("Velvorn.conf"));

    void writeFileBytes(const QByteArray& bytes) const { ASSERT_TRUE(test::writeFileBytes(path, bytes)); }
};

// Pieces of keys and texts that settings files treat in their own ways.
const QStringList pieces{
    QStringLiteral("a"),        QStringLiteral("B"),       QStringLiteral("/"),      QStringLiteral("//"),
    QStringLiteral("\\\\"),     QStringLiteral("general"), QStringLiteral("GENERAL"), QStringLiteral("General"),
    QStringLiteral("%"),        QStringLiteral("="),       QStringLiteral(";"),      QStringLiteral(" "),
    QStringLiteral("#"),        QStringLiteral("["),       QStringLiteral("]"),      QStringLiteral("ü"),
    QStringLiteral("\u20AC"),   QString(QChar(0xD800)),    QString(QChar(0xDC00)),   QStringLiteral("\U0001D11E"),
    QStringLiteral("\n"),       QStringLiteral("\t"),      QStringLiteral("@"),      QStringLiteral("\""),
    QStringLiteral(","),        QStringLiteral("@String(x)"), QStringLiteral("Videohub"), QString(QChar(0)),
};

QString madeText(std::mt19937& random, int most)
{
    std::uniform_int_distribution<int> length(0, most);
    std::uniform_int_distribution<qsizetype> piece(0, pieces.size() - 1);
    QString text;
    for (int i = length(random); i > 0; --i)
        text += pieces[piece(random)];
    return text;
}

QVariant madeValue(std::mt19937& random)
{
    switch (std::uniform_int_distribution<int>(0, 4)(random)) {
    case 0: {
        QByteArray bytes;
        for (int i = std::uniform_int_distribution<int>(0, 12)(random); i > 0; --i)
            bytes += char(std::uniform_int_distribution<int>(0, 255)(random));
        return bytes;
    }
    case 1:
        return std::uniform_int_distribution<int>(0, 1)(random) == 1 ? QStringLiteral("true") : QStringLiteral("false");
    case 2: {
        QStringList list;
        for (int i = std::uniform_int_distribution<int>(0, 3)(random); i > 0; --i)
            list << madeText(random, 3);
        return list;
    }
    default:
        return madeText(random, 6);
    }
}

} // namespace

// Generated keys and values, through the store and back after a restart: what the store
// holds is what a restart reads, every write goes through, and a refusal keeps the rest.
TEST_F(RoundTripTest, WhatTheStoreHoldsIsWhatARestartReads)
{
    std::mt19937 random(59);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        std::vector<QString> keys;
        {
            SettingsPreferencesStore store(path);
            for (int i = 0; i < 60; ++i) {
                const QString key = madeText(random, 4);
                store.setAnyValue(key, madeValue(random));
                keys.push_back(key);
            }
            ASSERT_TRUE(store.writeWaiting()) << "a value the store holds stopped the write";
            EXPECT_FALSE(store.changesWaiting());
            const SettingsPreferencesStore restarted(path);
            for (const QString& key : keys) {
                EXPECT_EQ(restarted.anyValue(key), store.anyValue(key)) << key.toStdString();
                EXPECT_EQ(restarted.contains(key), store.contains(key)) << key.toStdString();
            }
        }
        // And once more from what was read: every value written again comes back the same.
        SettingsPreferencesStore again(path);
        again.setString(QStringLiteral("runde"), QString::number(round));
        ASSERT_TRUE(again.writeWaiting());
        const SettingsPreferencesStore restarted(path);
        for (const QString& key : keys)
            EXPECT_EQ(restarted.anyValue(key), again.anyValue(key)) << key.toStdString();
    }
}

// The writes a settings file would not give back equal are refused with a recorded failure
// that stands until the key is changed as the store accepts; memory and file keep what
// they had, and the other changes are written meanwhile.
TEST_F(RoundTripTest, AWriteThatWouldNotComeBackIsRefusedAndStaysTold)
{
    const QString bom(QChar(0xFEFF));
    const struct {
        const char* what;
        QString key;
        QVariant value;
    } refused[] = {
        {"first group general in small letters", QStringLiteral("general/x"), QStringLiteral("v")},
        {"first group GENERAL", QStringLiteral("GENERAL/x"), QStringLiteral("v")},
        {"a lone high surrogate", QStringLiteral("name"), QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")},
        {"a lone surrogate alone", QStringLiteral("name"), QString(QChar(0xDC00))},
        {"a text starting like a byte-order mark", QStringLiteral("app.sprache"), bom + QStringLiteral("de")},
        {"a byte-order mark after a backslash", QStringLiteral("app.sprache"), QStringLiteral("\\") + bom},
        {"a byte-order mark after a line break", QStringLiteral("app.sprache"), QStringLiteral("\n") + bom},
        {"a list of one", QStringLiteral("liste"), QStringList{QStringLiteral("a")}},
        {"an empty list", QStringLiteral("liste"), QStringList{}},
        {"a lone surrogate in a list", QStringLiteral("liste"),
         QStringList{QStringLiteral("a"), QString(QChar(0xD800))}},
        {"a list of numbers", QStringLiteral("liste"), QVariantList{1, 2}},
        {"a list of a number and a text", QStringLiteral("liste"), QVariantList{1, QStringLiteral("a")}},
        {"a list of variant texts", QStringLiteral("liste"), QVariantList{QStringLiteral("a"), QStringLiteral("b")}},
    };
    {
        SettingsPreferencesStore store(path);
        store.setString(QStringLiteral("name"), QStringLiteral("Regie"));
        store.setString(QStringLiteral("General/x"), QStringLiteral("bleibt"));
        store.setString(QStringLiteral("app.sprache"), QStringLiteral("de"));
        store.setAnyValue(QStringLiteral("liste"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
        ASSERT_TRUE(store.writeWaiting());
    }
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        SettingsPreferencesStore store(path);
        const QVariant before = store.anyValue(r.key);
        store.setAnyValue(r.key, r.value);
        EXPECT_EQ(store.writeStatus().failedAt(), path);
        EXPECT_EQ(store.anyValue(r.key), before);
        // The next write of the other changes works, and the refusal is still told.
        store.setString(QStringLiteral("andere"), QString::fromUtf8(r.what));
        EXPECT_TRUE(store.writeWaiting());
        EXPECT_EQ(store.writeStatus().failedAt(), path);
        {
            const SettingsPreferencesStore restarted(path);
            EXPECT_EQ(restarted.anyValue(r.key), before);
            EXPECT_EQ(restarted.string(QStringLiteral("name")), QStringLiteral("Regie"));
            EXPECT_EQ(restarted.string(QStringLiteral("General/x")), QStringLiteral("bleibt"));
            EXPECT_EQ(restarted.string(QStringLiteral("app.sprache")), QStringLiteral("de"));
            EXPECT_EQ(restarted.string(QStringLiteral("andere")), QString::fromUtf8(r.what));
        }
        // Told until the key is set as the store accepts, or removed.
        if (before.isValid())
            store.setAnyValue(r.key, before);
        else
            store.remove(r.key);
        EXPECT_EQ(store.writeStatus().failedAt(), std::nullopt);
        EXPECT_TRUE(store.writeWaiting());
        EXPECT_EQ(store.writeStatus().failedAt(), std::nullopt);
    }
}

// A refusal stays told however many changes are written after it, until that key changes.
TEST_F(RoundTripTest, ARefusalStaysToldUntilItsKeyChanges)
{
    SettingsPreferencesStore store(path);
    int reports = 0;
    QObject::connect(&store.writeStatus(), &PreferencesWriteStatus::changed, [&reports] { ++reports; });
    store.setAnyValue(QStringLiteral("a"), QString(QChar(0xD800)));
    store.setAnyValue(QStringLiteral("b"), QStringList{QStringLiteral("eins")});
    for (int i = 0; i < 3; ++i) {
        store.setString(QStringLiteral("c"), QString::number(i));
        ASSERT_TRUE(store.writeWaiting());
        EXPECT_EQ(store.writeStatus().failedAt(), path);
    }
    store.setString(QStringLiteral("a"), QStringLiteral("gut"));
    EXPECT_EQ(store.writeStatus().failedAt(), path) << "b is still refused";
    store.remove(QStringLiteral("b"));
    EXPECT_EQ(store.writeStatus().failedAt(), std::nullopt);
    EXPECT_EQ(reports, 2) << "told once, and once when it went";
    ASSERT_TRUE(store.writeWaiting());
    EXPECT_EQ(SettingsPreferencesStore(path).string(QStringLiteral("a")), QStringLiteral("gut"));
}

// Lines of a settings file that QSettings would not write back equal (a key it keeps in
// another form, a value it reads in another form, a line without "=") stop no write: they
// are kept aside once, byte for byte, and named; every other value is written as it is.
TEST_F(RoundTripTest, OddLinesInTheFileAreKeptAsideOnceAndStopNoWrite)
{
    const QByteArray nanPoint = "p=@Variant(\\0\\0\\0\\x1a\\x7f\\xf8\\0\\0\\0\\0\\0\\0?\\xf0\\0\\0\\0\\0\\0\\0)\n";
    const struct {
        const char* what;
        QByteArray text;
        QByteArray aside;
    } files[] = {
        {"an empty key", "[General]\n=x\nname=Regie\n", "[General]\n=x\n"},
        {"an empty key after spaces", "[General]\n  =x\nname=Regie\n", "[General]\n  =x\n"},
        {"an empty key in a group", "[Videohub]\n=x\n[General]\nname=Regie\n", "[Videohub]\n=x\n"},
        {"a group with a slash at its end", "[Videohub/]\na=1\nodd.slash=1\n[General]\nname=Regie\n",
         "[Videohub/]\na=1\nodd.slash=1\n"},
        {"a group with a slash at its end and the same key in the group",
         "[Videohub/]\na=1\n[Videohub]\na=2\n[General]\nname=Regie\n", "[Videohub/]\na=1\n"},
        {"keys with a leading, trailing or doubled slash", "[General]\n/odd.lead/=1\nname=Regie\nodd//double=1\n",
         "[General]\n/odd.lead/=1\nodd//double=1\n"},
        {"the own group in small letters", "[general]\nname=Regie\n", ""},
        {"the own group escaped", "[%General]\nx=1\n[General]\nname=Regie\n", ""},
        {"a lone surrogate escaped", "[General]\nname=Regie\nk=@String(a\\xd800)\n", "[General]\nk=@String(a\\xd800)\n"},
        {"a byte-order mark escaped", "[General]\nname=Regie\na=\\xFEFFx\n", "[General]\na=\\xFEFFx\n"},
        {"a list of variants read as texts", "[General]\nname=Regie\ns=@a, b\n", "[General]\ns=@a, b\n"},
        {"a list of a text and a number", "[General]\nname=Regie\nm=a, @Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)\n",
         "[General]\nm=a, @Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)\n"},
        {"a point holding NaN comes back as it is", "[General]\nname=Regie\n" + nanPoint, ""},
        {"a line without =", "[General]\nname=Regie\nkein Gleichheitszeichen\n", "[General]\nkein Gleichheitszeichen\n"},
    };
    const QString asideKey = QString::fromLatin1(SettingsPreferencesStore::otherLinesKey);
    int number = 0;
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        // Read under a name QSettings has never seen: it would answer from what it kept.
        const QString copyPath = path + QStringLiteral(".kopie-%1").arg(++number);
        writeFileBytes(f.text);
        {
            SettingsPreferencesStore store(path);
            EXPECT_EQ(store.string(QStringLiteral("name")), QStringLiteral("Regie"));
            EXPECT_EQ(store.writeStatus().keptAside().isEmpty(), f.aside.isEmpty());
            if (f.aside.isEmpty()) {
                EXPECT_FALSE(store.contains(asideKey));
            } else {
                EXPECT_EQ(store.bytes(asideKey), f.aside);
            }
            store.setString(QStringLiteral("app.sprache"), QStringLiteral("fr"));
            ASSERT_TRUE(store.writeWaiting());
            EXPECT_EQ(store.writeStatus().failedAt(), std::nullopt);
            store.setString(QStringLiteral("app.sprache"), QStringLiteral("en"));
            ASSERT_TRUE(store.writeWaiting());
            EXPECT_EQ(store.writeStatus().failedAt(), std::nullopt);
            // Every key QSettings reads now comes back with the value the store holds.
            ASSERT_TRUE(QFile::copy(path, copyPath));
            const QSettings copy(copyPath, QSettings::IniFormat);
            for (const QString& key : copy.allKeys())
                EXPECT_TRUE(SettingsForm::sameValue(copy.value(key), store.anyValue(key))) << key.toStdString();
        }
        const SettingsPreferencesStore restarted(path);
        EXPECT_EQ(restarted.string(QStringLiteral("name")), QStringLiteral("Regie"));
        EXPECT_EQ(restarted.string(QStringLiteral("app.sprache")), QStringLiteral("en"));
        EXPECT_TRUE(restarted.writeStatus().keptAside().isEmpty()) << "kept aside once";
        if (!f.aside.isEmpty()) {
            EXPECT_EQ(restarted.bytes(asideKey), f.aside);
        }
        QFile::remove(copyPath);
    }
}

// What an earlier start kept aside stays when a later one keeps more; the notice names what
// was kept this time.
TEST_F(RoundTripTest, LinesKeptAsideAddToAnEarlierCopy)
{
    writeFileBytes("[General]\nodd//double=1\n");
    { SettingsPreferencesStore(path).writeWaiting(); }
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("[Videohub/]\nodd.slash=2\n");
    }
    const SettingsPreferencesStore store(path);
    EXPECT_EQ(store.bytes(QString::fromLatin1(SettingsPreferencesStore::otherLinesKey)),
              QByteArray("[General]\nodd//double=1\n[Videohub/]\nodd.slash=2\n"));
    EXPECT_EQ(store.writeStatus().keptAside(), QStringList{QStringLiteral("Videohub//odd.slash")});
}
