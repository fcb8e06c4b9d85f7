/*
 * Checks the texts of two parts of the project page without showing a widget: the summary of a
 * restore and the header of a loaded project. Reports are put together from numbered verbatim
 * messages and compared with German strings, so counts and cut-offs can be read off directly. The
 * header tests cover which device names count as different, and how the save date reads in three
 * languages while the process default is US English.
 */
#include "ProjectPageTestKit.h"

#include "Project/ApplyReportView.h"
#include "Project/LoadedProjectHeader.h"
#include "Support/MessageText.h"

namespace velvorn::test {
namespace {

std::vector<Message> lines(const char* stem, int count)
{
    std::vector<Message> result;
    for (int i = 1; i <= count; ++i)
        result.push_back(Message::verbatim(QStringLiteral("%1 %2").arg(QString::fromUtf8(stem)).arg(i)));
    return result;
}

QString joined(const std::vector<Message>& parts)
{
    const std::vector<QString> german = germanOf(parts);
    return QStringList(german.begin(), german.end()).join(QStringLiteral(", "));
}

TEST(ApplyReportView, CountsListsAndCutsAsTheSummaryShould)
{
    const Localization texts = germanTexts();
    const QString nothing = QStringLiteral("Nichts zu ändern — das Gerät stand bereits so.");

    auto shown = ApplyReportView::texts({lines("A", 12), {}, {}}, texts);
    EXPECT_EQ(shown.changedHeading, QStringLiteral("Geändert (12):"));
    EXPECT_EQ(shown.changedLines, joined(lines("A", 12)));

    // One line over the limit: the heading still counts all 13, while the list stops at "A 12" and
    // adds "… und 1 weitere".
    shown = ApplyReportView::texts({lines("A", 13), {}, {}}, texts);
    EXPECT_EQ(shown.changedHeading, QStringLiteral("Geändert (13):"));
    EXPECT_EQ(shown.changedLines, joined(lines("A", 12)) + QStringLiteral(" … und 1 weitere"));
    EXPECT_FALSE(shown.nothingToChange);

    // Skipped lines are cut at six, and "S 7" is dropped without a note of the rest. Skips alone
    // still count as nothing changed.
    shown = ApplyReportView::texts({{}, lines("S", 7), {}}, texts);
    EXPECT_EQ(shown.nothingToChange, nothing);
    EXPECT_EQ(shown.skipped, QStringLiteral("Übersprungen: ") + joined(lines("S", 6)));

    // A problem alone is enough to hold back the sentence that nothing needed changing.
    shown = ApplyReportView::texts({{}, {}, lines("P", 2)}, texts);
    EXPECT_FALSE(shown.changedHeading);
    EXPECT_FALSE(shown.nothingToChange);
    EXPECT_FALSE(shown.skipped);
    EXPECT_EQ(shown.problems, germanOf(lines("P", 2)));

    shown = ApplyReportView::texts({}, texts);
    EXPECT_EQ(shown.nothingToChange, nothing);
    EXPECT_FALSE(shown.skipped);
    EXPECT_TRUE(shown.problems.empty());
}

TEST(LoadedProjectHeader, WarnsOnlyWhenTheNamesReallyDiffer)
{
    EXPECT_TRUE(LoadedProjectHeader::warns(QStringLiteral("Cam"), QStringLiteral("cam")));
    EXPECT_TRUE(LoadedProjectHeader::warns(QStringLiteral("Cam"), QStringLiteral("Cam ")));
    // One é is a single code point, the other an e with a combining accent. They are the same name
    // to a reader, so there is no warning.
    EXPECT_FALSE(LoadedProjectHeader::warns(QStringLiteral("Caf\u00e9"), QStringLiteral("Cafe\u0301")));
    const Localization texts = germanTexts();
    EXPECT_EQ(LoadedProjectHeader::warningLine(QStringLiteral("A"), QStringLiteral("B"), texts),
              QStringLiteral("Achtung: gesichert von „A“, aktuell gewählt ist „B“."));
}

// The date follows the window's language whatever the system's language is.
TEST(LoadedProjectHeader, TheSaveDateFollowsTheWindowsLanguage)
{
    // A default-built QLocale copies the process-wide default, which the last line of the test
    // puts back so that later tests don't inherit US English.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDateTime savedAt(QDate(2026, 12, 16), QTime(14, 5), Qt::LocalTime);
    struct Case {
        const char* language;
        QString expected;
    };
    const Case cases[] = {
        {"de", QStringLiteral("Geladen: Regie, gesichert am 16.12.26, 14:05")},
        {"en", QStringLiteral("Loaded: Regie, saved on 12/16/26, 2:05 PM")},
        {"fr", QStringLiteral("Chargé : Regie, sauvegardé le 16/12/2026, 14:05")},
    };
    for (const Case& c : cases) {
        const Localization texts(std::make_shared<MemoryPreferencesStore>(), {QString::fromLatin1(c.language)});
        const QString line = LoadedProjectHeader::loadedLine(QStringLiteral("Regie"), savedAt, texts);
        EXPECT_FALSE(line.contains(QStringLiteral("Dec"))) << line.toStdString();
        EXPECT_EQ(line.toStdString(), c.expected.toStdString()) << c.language;
    }
    QLocale::setDefault(before);
}

} // namespace
} // namespace velvorn::test
