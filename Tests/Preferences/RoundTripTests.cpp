// Whatever the settings file gives the store, the store writes again; whatever it accepts
// comes back as it was after a restart; and nothing it holds stops the writes of the rest.
#include "Preferences/SettingsPreferencesStore.h"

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

    void writeFileBytes(const QByteArray& bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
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

// The writes a settings file would not give back as they are are refused with a recorded
// failure, and the file keeps what it had.
TEST_F(RoundTripTest, AWriteThatWouldNotComeBackIsRefused)
{
    const struct {
        const char* what;
        QString key;
        QVariant value;
    } refused[] = {
        {"first group general in small letters", QStringLiteral("general/x"), QStringLiteral("v")},
        {"first group GENERAL", QStringLiteral("GENERAL/x"), QStringLiteral("v")},
        {"a lone high surrogate", QStringLiteral("name"), QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")},
        {"a lone surrogate alone", QStringLiteral("name"), QString(QChar(0xDC00))},
        {"a list of one", QStringLiteral("liste"), QStringList{QStringLiteral("a")}},
        {"an empty list", QStringLiteral("liste"), QStringList{}},
        {"a lone surrogate in a list", QStringLiteral("liste"),
         QStringList{QStringLiteral("a"), QString(QChar(0xD800))}},
    };
    {
        SettingsPreferencesStore store(path);
        store.setString(QStringLiteral("name"), QStringLiteral("Regie"));
        store.setString(QStringLiteral("General/x"), QStringLiteral("bleibt"));
        ASSERT_TRUE(store.writeWaiting());
    }
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        SettingsPreferencesStore store(path);
        store.setAnyValue(r.key, r.value);
        EXPECT_EQ(store.writeStatus().failedAt(), path);
        EXPECT_NE(store.anyValue(r.key), r.value);
        store.setString(QStringLiteral("andere"), QString::fromUtf8(r.what));
        EXPECT_TRUE(store.writeWaiting());
        const SettingsPreferencesStore restarted(path);
        EXPECT_EQ(restarted.string(QStringLiteral("name")), QStringLiteral("Regie"));
        EXPECT_EQ(restarted.string(QStringLiteral("General/x")), QStringLiteral("bleibt"));
        EXPECT_EQ(restarted.string(QStringLiteral("andere")), QString::fromUtf8(r.what));
    }
}

// Lines a settings file reads but whose keys it would not write back (an empty key, a
// doubled slash, the own group in another case) stop no write: the others are written, and
// what the store holds is what a restart reads.
TEST_F(RoundTripTest, OddLinesInTheFileStopNoWrite)
{
    const struct {
        const char* what;
        QByteArray text;
    } files[] = {
        {"an empty key", "[General]\n=x\nname=Regie\n"},
        {"an empty key after spaces", "[General]\n  =x\nname=Regie\n"},
        {"an empty key in a group", "[Videohub]\n=x\n[General]\nname=Regie\n"},
        {"a group with a slash at its end", "[Videohub/]\na=1\n[General]\nname=Regie\n"},
        {"a group with a slash at its end and the same key in the group", "[Videohub/]\na=1\n[Videohub]\na=2\n[General]\nname=Regie\n"},
        {"the own group in small letters", "[general]\nname=Regie\n"},
        {"the own group escaped", "[%General]\nx=1\n[General]\nname=Regie\n"},
        {"a lone surrogate escaped", "[General]\nname=Regie\nk=@String(a\\xd800)\n"},
        {"a line without =", "[General]\nname=Regie\nkein Gleichheitszeichen\n"},
    };
    int number = 0;
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        // Read under a name QSettings has never seen: it would answer from what it kept.
        const QString copyPath = path + QStringLiteral(".kopie-%1").arg(++number);
        writeFileBytes(f.text);
        {
            SettingsPreferencesStore store(path);
            EXPECT_EQ(store.string(QStringLiteral("name")), QStringLiteral("Regie"));
            store.setString(QStringLiteral("app.sprache"), QStringLiteral("fr"));
            ASSERT_TRUE(store.writeWaiting());
            EXPECT_EQ(store.writeStatus().failedAt(), std::nullopt);
            store.setString(QStringLiteral("app.sprache"), QStringLiteral("en"));
            ASSERT_TRUE(store.writeWaiting());
            // Every key QSettings reads now comes back with the value the store holds.
            ASSERT_TRUE(QFile::copy(path, copyPath));
            const QSettings copy(copyPath, QSettings::IniFormat);
            for (const QString& key : copy.allKeys())
                EXPECT_EQ(copy.value(key), store.anyValue(key)) << key.toStdString();
        }
        const SettingsPreferencesStore restarted(path);
        EXPECT_EQ(restarted.string(QStringLiteral("name")), QStringLiteral("Regie"));
        EXPECT_EQ(restarted.string(QStringLiteral("app.sprache")), QStringLiteral("en"));
    }
}
