/*
 * Drives the router's project state through saving and loading without a page. Scripted dialog
 * answers pick paths in a temporary folder; save writes the simulated router's project there, and
 * load fills the state with a project, a section selection and, on failure, a message. A state
 * object is reused within a test, so each step starts from what the one before it left. The last
 * two tests cover suggested file names and the conversion between sections and their stored texts.
 */
#include "ProjectPageTestKit.h"

#include "Project/ProjectKinds.h"
#include "Project/ProjectPanelState.h"
#include "Support/FileSizeLimit.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace velvorn::test {
namespace {

using RouterState = ProjectPanelState<VideohubProjectKind>;
using Notice = ProjectFiles::Notice;

// Gives the same project under another format version and leaves the other fields as they were, so
// a refusal can be put down to the version alone.
QByteArray withVersion(const QByteArray& encoded, int version)
{
    QJsonObject object = QJsonDocument::fromJson(encoded).object();
    object[QStringLiteral("formatVersion")] = version;
    return QJsonDocument(object).toJson();
}

class ProjectFilesTest : public RouterFixture {};

TEST_F(ProjectFilesTest, SaveNamesTheChosenFileAndLoadChoosesEverySectionOfIt)
{
    RouterState state;
    state.message = Notice{Message(QStringLiteral("alt"))};
    dialogs.answers = {std::nullopt};
    state.save(*router, dialogs, nullptr, texts);
    EXPECT_FALSE(state.message); // a cancel clears the earlier message and writes nothing
    EXPECT_EQ(dialogs.suggested.back(), QStringLiteral("Halle — Videohub.json"));

    dialogs.answers = {path(QStringLiteral("umbenannt.json"))};
    state.save(*router, dialogs, nullptr, texts);
    EXPECT_EQ(inGerman(state.message), std::pair(QStringLiteral("Gesichert: umbenannt.json"), false));

    dialogs.answers = {path(QStringLiteral("umbenannt.json"))};
    state.load(dialogs, nullptr, texts);
    ASSERT_TRUE(state.loaded);
    EXPECT_FALSE(state.message);
    EXPECT_EQ(state.loaded->deviceName, QStringLiteral("Halle"));
    EXPECT_EQ(state.applySections, (std::set<VideohubProjectSection>{VideohubProjectSection::labels,
                                                                     VideohubProjectSection::routing,
                                                                     VideohubProjectSection::locks}));
}

TEST_F(ProjectFilesTest, RefusedOrCancelledLoadsKeepTheLoadedFile)
{
    // Holds labels alone, which matters at the end of the test: a load that succeeds then selects
    // labels and nothing else.
    const QByteArray good = ProjectCoder::encode(router->makeProject({VideohubProjectSection::labels}));
    ASSERT_TRUE(writeFileBytes(path("gut.json"), good));
    ASSERT_TRUE(writeFileBytes(path("neu.json"), withVersion(good, 2)));
    ASSERT_TRUE(writeFileBytes(path("alt.json"), withVersion(good, 0)));
    ASSERT_TRUE(writeFileBytes(path("kaputt.json"), "{ kein json"));
    {
        QFile huge(path("riesig.json"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(ProjectFiles::largestFile + 1)); // sparse, nothing really written
    }

    RouterState state;
    dialogs.answers = {path("gut.json")};
    state.load(dialogs, nullptr, texts);
    ASSERT_TRUE(state.loaded);
    const auto first = *state.loaded;
    // Put there by hand so that the first refused load can be seen to clear it, although the
    // loaded file stays.
    state.report = ProjectApplyReport{{Message::verbatim(QStringLiteral("x"))}, {}, {}};

    const struct {
        std::optional<QString> file;
        // With a text here, the message must match exactly. A file without one needs a failure
        // that begins with the read error, and no file at all is a cancel, which leaves no
        // message.
        std::optional<QString> message;
    } refused[] = {
        {path("neu.json"), QStringLiteral("Diese Datei stammt aus einer neueren Version von Velvorn.")},
        {path("kaputt.json"), std::nullopt},
        {path("riesig.json"), QStringLiteral("Die Datei konnte nicht gelesen werden: Die Datei ist größer als 64 MiB.")},
        {path("fehlt.json"), std::nullopt},
        {std::nullopt, std::nullopt}, // cancelled
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.file.value_or(QStringLiteral("cancelled")).toStdString());
        // Routing is not in the loaded file, so a refused load that set the selection back to
        // labels would be noticed.
        state.applySections = {VideohubProjectSection::routing};
        dialogs.answers = {c.file};
        state.load(dialogs, nullptr, texts);
        ASSERT_TRUE(state.loaded);
        EXPECT_EQ(*state.loaded, first);
        EXPECT_EQ(state.applySections, std::set<VideohubProjectSection>{VideohubProjectSection::routing});
        EXPECT_FALSE(state.report);
        if (c.message)
            EXPECT_EQ(inGerman(state.message), std::pair(*c.message, true));
        else if (c.file)
            EXPECT_TRUE(state.message && state.message->isFailure
                        && state.message->text.german().startsWith(QStringLiteral("Die Datei konnte nicht gelesen werden: ")));
        else
            EXPECT_FALSE(state.message);
    }

    // Version 0 is older and still loads, so it replaces both the loaded project and the routing
    // selection set above.
    dialogs.answers = {path("alt.json")};
    state.load(dialogs, nullptr, texts);
    EXPECT_EQ(state.loaded->formatVersion, 0);
    EXPECT_EQ(state.applySections, std::set<VideohubProjectSection>{VideohubProjectSection::labels});
}

TEST_F(ProjectFilesTest, FailedSaveLeavesTheEarlierFileWhole)
{
    RouterState state;
    const QString target = path("halle.json");
    ASSERT_TRUE(writeFileBytes(target, "earlier"));
    dialogs.answers = {target};
    {
        // The limit lasts as long as this object, and the block ends it before the results are
        // read.
        const FileSizeLimit diskRunsFull(16);
        ASSERT_TRUE(diskRunsFull.active());
        state.save(*router, dialogs, nullptr, texts);
    }

    ASSERT_TRUE(state.message);
    EXPECT_TRUE(state.message->text.german().startsWith(QStringLiteral("Sichern fehlgeschlagen: ")));
    EXPECT_TRUE(state.message->isFailure);
    EXPECT_EQ(fileContents(target), QByteArray("earlier"));
    // A temporary file left behind by the broken-off save would show up here as a second entry.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("halle.json")});
}

TEST(ProjectFileNames, SuggestedNameKeepsTheDeviceNameInItsFolder)
{
    EXPECT_EQ(ProjectFiles::suggestedFileName(QStringLiteral("Regie"), QStringLiteral("ATEM")),
              QStringLiteral("Regie — ATEM.json"));
    // Each slash becomes a dash and the dots stay, so the result is one file name and no longer a
    // path.
    EXPECT_EQ(ProjectFiles::suggestedFileName(QStringLiteral("../../etc/Regie"), QStringLiteral("Videohub")),
              QStringLiteral("..-..-etc-Regie — Videohub.json"));
}

TEST(ProjectSectionSelection, TextsOfNoSectionAreDropped)
{
    // "multiview" is a switcher section and "Routing" has the wrong case, so labels alone is left.
    const QSet<QString> raw{QStringLiteral("labels"), QStringLiteral("multiview"), QStringLiteral("Routing")};
    EXPECT_EQ(RouterState::sectionsOf(raw), std::set<VideohubProjectSection>{VideohubProjectSection::labels});
    EXPECT_EQ(RouterState::rawValues({VideohubProjectSection::locks}), QSet<QString>{QStringLiteral("locks")});
}

} // namespace
} // namespace velvorn::test
