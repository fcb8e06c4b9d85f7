#include "Desktop/DesktopEntry.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace velvorn::test {
namespace {

const QString file = QStringLiteral("/home/u/.cache/velvorn-teilen/Velvorn Uebersicht.pdf");

TEST(DesktopEntry, ReadsTheMainGroupAndSkipsHiddenEntries)
{
    const auto entry = DesktopEntry::parse(QStringLiteral("[Desktop Entry]\nType=Application\nName=Betrachter\n"
                                                          "Name[en]=Viewer\nExec=viewer %U\n[Desktop Action new]\n"
                                                          "Name=Neu\nExec=other\n"));
    EXPECT_TRUE(entry.isListed());
    EXPECT_EQ(entry.name, QStringLiteral("Betrachter"));
    EXPECT_EQ(entry.exec, QStringLiteral("viewer %U"));
    EXPECT_FALSE(DesktopEntry::parse(QStringLiteral("[Desktop Entry]\nType=Application\nName=A\nExec=a\nNoDisplay=true\n"))
                     .isListed());
    EXPECT_FALSE(DesktopEntry::parse(QStringLiteral("[Desktop Entry]\nType=Link\nName=A\nExec=a\n")).isListed());
}

TEST(DesktopEntry, FileBecomesOneArgumentWhateverItHolds)
{
    const struct {
        QString exec;
        std::optional<QStringList> command;
    } cases[] = {
        {QStringLiteral("viewer %f"), QStringList{"viewer", file}},
        {QStringLiteral("viewer --page=1 %U"), QStringList{"viewer", "--page=1", "file://" + QString(file).replace(" ", "%20")}},
        {QStringLiteral("\"/opt/My Viewer/bin\" %i %c --x=100%% %F"), QStringList{"/opt/My Viewer/bin", "--x=100%", file}},
        {QStringLiteral("viewer"), QStringList{"viewer", file}},
        // A code inside a quoted argument is dropped: the file never becomes part of a shell line.
        {QStringLiteral("sh -c \"rm -rf %f\""), QStringList{"sh", "-c", "rm -rf ", file}},
        {QStringLiteral("\"unterminated %f"), std::nullopt},
        // The program is the first word that is not a field code; the file never is.
        {QStringLiteral("%f"), std::nullopt},
        {QStringLiteral("%U %i"), std::nullopt},
        {QStringLiteral("%f prog x"), QStringList{"prog", "x", file}},
        {QStringLiteral("%i %u viewer %f"), QStringList{"viewer", file}},
    };
    for (const auto& c : cases) {
        const DesktopEntry entry{QStringLiteral("X"), c.exec};
        EXPECT_EQ(entry.commandFor(file), c.command) << c.exec.toStdString();
    }
}

// A file named like an option, given relative to the working folder, reaches the program
// as an absolute path: neither the name nor its blanks can change what the command does.
TEST(DesktopEntry, FileNamedLikeAnOptionStaysAFile)
{
    const QString named = QStringLiteral("-rf --help.pdf");
    const QString absolute = QDir::current().absoluteFilePath(named);
    ASSERT_TRUE(absolute.startsWith(u'/'));
    const DesktopEntry viewer{QStringLiteral("X"), QStringLiteral("viewer %f")};
    EXPECT_EQ(viewer.commandFor(named), (QStringList{"viewer", absolute}));
    const DesktopEntry appended{QStringLiteral("X"), QStringLiteral("viewer --single")};
    EXPECT_EQ(appended.commandFor(named), (QStringList{"viewer", "--single", absolute}));
    const DesktopEntry byUrl{QStringLiteral("X"), QStringLiteral("viewer %u")};
    EXPECT_EQ(byUrl.commandFor(named), (QStringList{"viewer", QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded)}));
}

} // namespace
} // namespace velvorn::test
