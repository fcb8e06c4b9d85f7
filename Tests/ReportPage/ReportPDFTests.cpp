/*
 * Checks the PDF of a report by reading its text back: the bytes from ReportPDF::data go into a
 * temporary file, pdftotext turns them into one text per page, and the tests search those texts.
 * The program has to be installed where QProcess finds it; without it pdfPages returns an empty
 * list and the page checks fail. Most tests draw small hand-made tables from longTable, while the
 * last one follows the whole path from simulated sessions through ReportSources::read and
 * ReportBuilder::build to the page. The line cleaning and the proposed file names are compared
 * directly, without a PDF.
 */
#include "ReportTestKit.h"

#include "ATEM/ATEMSession.h"
#include "Report/ReportBuilder.h"
#include "Report/ReportPDF.h"
#include "Simulator/AtemModelle.h"
#include "Simulator/VideohubModelle.h"
#include "Support/AsyncTest.h"
#include "Text/FormatString.h"
#include "Videohub/VideohubSession.h"

#include <QProcess>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace velvorn::test {
namespace {

using namespace std::chrono_literals;

// The text of each page, read back by poppler's pdftotext.
QStringList pdfPages(const QByteArray& pdf)
{
    QTemporaryFile file;
    // The flush matters because another process reads the file by its name and would miss bytes
    // still held in the buffer.
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        return {};
    QProcess process;
    // With -layout the cells of a table row stay on one line of text, which the row test below
    // relies on. The final dash sends the text to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file.fileName(), QStringLiteral("-")});
    // Also false when the program could not be started. The limit is 30 seconds.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    // A form feed follows each page, so "A\fB\f" splits into "A", "B" and an empty rest.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    pages.removeLast(); // after the last page's form feed
    return pages;
}

// Numbers its rows from 1 so that a test can tell which rows landed on a page. With 0 rows it
// gives a table with title, subtitle and columns, ready to take a test's own rows.
ReportTable longTable(const QString& title, int rows)
{
    ReportTable table;
    table.title = title;
    table.subtitle = QStringLiteral("Untertitel");
    table.columns = {{QStringLiteral("Nr."), 0.7, ReportAlignment::right}, {QStringLiteral("Name"), 4, ReportAlignment::left}};
    for (int k = 0; k < rows; ++k)
        table.rows.push_back({QString::number(k + 1), QStringLiteral("Zeile %1").arg(k + 1)});
    return table;
}

TEST(ReportPDF, EmptyReportIsOnePageWithTitleDateAndFooter)
{
    const Localization german = localizationIn("de");
    // A fixed date with single-digit parts: the day is expected without a leading zero, the hour
    // and minute with one.
    const Report report{QDateTime(QDate(2026, 3, 7), QTime(9, 5)), {}};
    const auto pages = pdfPages(ReportPDF::data(report, german));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Velvorn — Geräteübersicht")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Stand: 7. März 2026 um 09:05"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Seite 1 von 1")));
}

TEST(ReportPDF, LongTableRunsOverThreePagesWithContinuationAndFooters)
{
    const Localization german = localizationIn("de");
    // Sixty rows do not fit on two pages. The first holds 25 below the title and subtitle, and the
    // other 35 are spread over two more.
    const Report report{QDateTime::currentDateTime(), {longTable(QStringLiteral("Videohub „Halle“ — Routing"), 60)}};
    const auto pages = pdfPages(ReportPDF::data(report, german));
    ASSERT_EQ(pages.size(), 3);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(pages[n - 1].contains(QStringLiteral("Seite %1 von 3").arg(n))) << n;
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Untertitel")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Zeile 25")));
    // Row 26 opens the second page. This border depends on row height, margins and heading sizes,
    // so a change of layout moves it.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Zeile 26")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Videohub „Halle“ — Routing (Fortsetzung)")));
    // The subtitle is printed once, at the table's start; a continued page repeats the title
    // alone, with its suffix.
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Untertitel")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Zeile 26")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Zeile 60")));
}

TEST(ReportPDF, OverlongCellEndsInAnEllipsisInsteadOfWrapping)
{
    const Localization german = localizationIn("de");
    ReportTable table = longTable(QStringLiteral("T"), 0);
    // The cell is far wider than its column. "ENDE" at its end would turn up in the text if the
    // cell wrapped or ran on past the cut.
    table.rows = {{QStringLiteral("1"), QStringLiteral("Anfang ") + QString(400, u'x') + QStringLiteral(" ENDE")}};
    const auto pages = pdfPages(ReportPDF::data(Report{QDateTime::currentDateTime(), {table}}, german));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Anfang")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("…")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("ENDE")));
}

TEST(ReportPDF, PageTextsAndTheContinuationSuffixFollowTheLanguage)
{
    const Localization english = localizationIn("en");
    // With 25 rows on the first page, as in the test above, 40 rows leave 15 for a second one,
    // which is needed for the suffix.
    const Report report{QDateTime(QDate(2026, 3, 7), QTime(15, 5)), {longTable(QStringLiteral("Hub"), 40)}};
    const auto pages = pdfPages(ReportPDF::data(report, english));
    ASSERT_EQ(pages.size(), 2);
    const QString footer = english.text(QStringLiteral("Seite %1$@ von %2$@"));
    // Guards the next check: if the lookup returned the German text, a German footer would pass as
    // the English one.
    EXPECT_NE(footer, QStringLiteral("Seite %1$@ von %2$@"));
    EXPECT_TRUE(pages[1].contains(formatted(footer, {QStringLiteral("2"), QStringLiteral("2")})));
    // 15:05 is shown on a twelve-hour clock. The comparison stops after the minutes and leaves
    // open what follows them.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("March 7, 2026 at 3:05"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Hub (continued)"))) << pages[1].toStdString();
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Fortsetzung")));
    // The proposed file name too, in every language.
    EXPECT_EQ(ReportPDF::suggestedFileName(report, english), QStringLiteral("Velvorn-Overview-2026-03-07.pdf"));
    EXPECT_EQ(ReportPDF::suggestedFileName(report, localizationIn("fr")), QStringLiteral("Velvorn-Apercu-2026-03-07.pdf"));
    EXPECT_EQ(ReportPDF::suggestedFileName(report, localizationIn("de")),
              QStringLiteral("Velvorn-Uebersicht-2026-03-07.pdf"));
}

// Each break or control character is replaced one for one, and nothing is trimmed or joined. That
// differs from ReportBuilder::oneLine: the space followed by a no-break space in the last case
// stays as it is.
TEST(ReportPDF, LineTextTurnsEveryBreakAndControlCharacterIntoASpace)
{
    // The text with the NUL is built with its length of 3, because reading up to a terminator
    // would end it after "A". The camera symbol takes two UTF-16 units and must come through
    // whole.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("Cam 1"), QStringLiteral("Cam 1")},
        {QStringLiteral("A\nB\rC"), QStringLiteral("A B C")},
        {QStringLiteral("A\u2028B\u2029C"), QStringLiteral("A B C")},
        {QStringLiteral("A\u0085B\vC\fD"), QStringLiteral("A B C D")},
        {QStringLiteral("A\tB\u001BC\u007FD"), QStringLiteral("A B C D")},
        {QString::fromUtf16(u"A\u0000B", 3), QStringLiteral("A B")},
        {QStringLiteral("S\u00FCdfl\u00FCgel \U0001F3A5 \u00A0x"), QStringLiteral("S\u00FCdfl\u00FCgel \U0001F3A5 \u00A0x")},
    };
    for (const auto& [text, line] : cases)
        EXPECT_EQ(ReportPDF::lineText(text), line) << text.toStdString();
}

TEST(ReportPDF, SeparatorsInACellKeepTheRowOnOneLine)
{
    const Localization german = localizationIn("de");
    ReportTable table = longTable(QStringLiteral("T"), 0);
    // Four different separators in one cell. A text layout would start a new line at them, which
    // would push the cell out of its row.
    table.rows = {{QStringLiteral("1"), QStringLiteral("Oben\u2028Unten\u2029Ende\u0085Fuss\vZ")},
                  {QStringLiteral("2"), QStringLiteral("Zweite Zeile")}};
    const auto pages = pdfPages(ReportPDF::data(Report{QDateTime::currentDateTime(), {table}}, german));
    ASSERT_EQ(pages.size(), 1);
    const QStringList lines = pages[0].split(u'\n');
    const auto first = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains(u"Oben"); });
    // Has to hold before the iterator is used below.
    ASSERT_NE(first, lines.end()) << pages[0].toStdString();
    EXPECT_TRUE(first->contains(QStringLiteral("Oben Unten Ende Fuss Z"))) << first->toStdString();
    // U+FFFD is the replacement character, which would show that a separator had reached the page
    // as something unreadable.
    EXPECT_FALSE(pages[0].contains(QChar(0xFFFD)));
}

TEST(ReportPDF, TextLayerGivesLabelsBackWithoutLigatures)
{
    const Localization german = localizationIn("de");
    // Words rich in ff, fl, ffi and fff, where a font may draw one joined glyph. Read back as such
    // a glyph, a label could no longer be searched for or copied as typed.
    const QStringList labels{QStringLiteral("Südflügel"), QStringLiteral("Pfefferminz Büffet"),
                             QStringLiteral("Office fliegt"), QStringLiteral("Schiffflagge")};
    ReportTable table = longTable(QStringLiteral("Aufflug Effekt"), 0);
    for (int k = 0; k < labels.size(); ++k)
        table.rows.push_back({QString::number(k + 1), labels[k]});
    const auto pages = pdfPages(ReportPDF::data(Report{QDateTime::currentDateTime(), {table}}, german));
    ASSERT_EQ(pages.size(), 1);
    for (const QString& label : labels + QStringList{QStringLiteral("Aufflug Effekt")})
        EXPECT_TRUE(pages[0].contains(label)) << label.toStdString() << "\n" << pages[0].toStdString();
    // U+FB00 to U+FB04 are the single characters for ff, fi, fl, ffi and ffl.
    for (const char16_t ligature : {u'\uFB00', u'\uFB01', u'\uFB02', u'\uFB03', u'\uFB04'})
        EXPECT_FALSE(pages[0].contains(QChar(ligature)));
}

// Over real simulated sessions: their names reach the PDF as text, the stream key never.
TEST(ReportPDF, SimulatedDevicesAppearWithoutTheirStreamKey)
{
    const Localization german = localizationIn("de");
    const QString key = QStringLiteral("GEHEIMER-SCHLUESSEL-4711");
    SimulierterAtemStand stand;
    stand.ausstattung = AtemModelle::ausstattung(AtemModelle::voreinstellung());
    // The key is put into the simulated state so that the session really holds it; otherwise its
    // absence from the PDF would prove nothing.
    stand.streaming.streamKey = key;
    stand.streaming.serviceName = QStringLiteral("Dienst");
    auto atem = std::make_unique<ATEMSession>(QUuid::createUuid(), QString(), QStringLiteral("Regie Saal"), QString(),
                                              stand.ausstattung, stand, german);
    auto hub = std::make_unique<VideohubSession>(QUuid::createUuid(), QString(), QStringLiteral("Kreuzschiene"),
                                                 QString(), VideohubModelle::voreinstellung(), std::nullopt, german);
    // The result is kept and asserted later. An assertion here would leave the test at once and
    // skip the orderly end of the sessions below. The condition includes the key, so the sources
    // are read after it has arrived.
    const bool ready = waitUntil([&] {
        return atem->state().isConnected() && !atem->inputs().empty() && atem->streamingSettings().streamKey == key &&
               hub->state().isConnected() && !hub->snapshot().outputLabels.empty();
    });
    const std::vector<const ATEMSession*> atems{atem.get()};
    const std::vector<const VideohubSession*> hubs{hub.get()};
    // Read while the sessions still exist. The sources are used after both are gone, so they must
    // hold values and no pointers into the sessions.
    const ReportSources sources = ReportSources::read(atems, hubs, {}, {}, {});
    // The check for an empty list covers the case that the wait ran out; front() on it would be
    // undefined.
    const QString firstInput = atem->inputs().empty() ? QString() : atem->inputs().front().longName;
    // The sessions' listening tasks end once the event loop runs after them.
    atem.reset();
    hub.reset();
    spinFor(30ms);
    ASSERT_TRUE(ready);
    ASSERT_EQ(sources.atems.size(), 1u);
    EXPECT_TRUE(sources.atems[0].connected);
    EXPECT_TRUE(sources.atems[0].simulated);

    const auto pages = pdfPages(ReportPDF::data(ReportBuilder::build(sources, german), german));
    ASSERT_FALSE(pages.empty());
    // The pages are joined because it does not matter here on which one a table lands, and the key
    // must be absent from all of them.
    const QString all = pages.join(QString());
    EXPECT_TRUE(all.contains(QStringLiteral("ATEM „Regie Saal“ — Ein- und Ausgänge")));
    EXPECT_TRUE(all.contains(QStringLiteral("Videohub „Kreuzschiene“ — Beschriftung")));
    EXPECT_TRUE(all.contains(firstInput));
    EXPECT_FALSE(all.contains(key));
}

} // namespace
} // namespace velvorn::test
