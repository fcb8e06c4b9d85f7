/*
 * Checks how ATEMProject and VideohubProject records turn into JSON text and back through
 * ProjectCoder. Most tests take a bare header record or a hand-written document from the helpers,
 * add the one member under test, and compare the encoded bytes, the decoded record or the sections
 * it offers. Round trips compare whole records with ==, so a field lost in either direction shows.
 * Hand-written documents cover what the encoder would not produce, such as wrong types, null
 * members and unknown keys. Bad input has to surface as JsonReadError and unwritable values as
 * JsonWriteError. The tests share no state and can run in any order.
 */
#include "Json/JsonError.h"
#include "Json/JsonValues.h"
#include "Project/ProjectCoder.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace velvorn;

namespace {

// Parses ISO text with optional milliseconds and offset. A text that does not parse marks the test
// as failed but does not stop it, as EXPECT_TRUE carries on and the invalid moment is still
// returned.
QDateTime at(const char* iso)
{
    const QDateTime moment = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
    EXPECT_TRUE(moment.isValid()) << iso;
    return moment;
}

// The moment has no fraction of a second, because encoding drops one and a round trip would then
// no longer compare equal. The optional parts stay unset, so each test adds only what it is about.
ATEMProject switcherHeader()
{
    ATEMProject project;
    project.savedAt = at("2025-03-14T09:26:53Z");
    project.deviceName = QStringLiteral("Regie");
    project.deviceHost = QStringLiteral("10.0.0.5");
    return project;
}

VideohubProject routerHeader()
{
    VideohubProject project;
    project.savedAt = at("2025-03-14T09:26:53Z");
    project.deviceName = QStringLiteral("Smart Videohub 12x12");
    project.deviceHost = QStringLiteral("10.0.0.9");
    return project;
}

// QJsonObject hands out its keys sorted, so the expected lists are alphabetical whatever the order
// in the text. The written order needs its own test on the raw lines.
QStringList keysOf(const QByteArray& document)
{
    return parseJsonObject(document).keys();
}

// A file with the four header keys and `members` (JSON members with a leading comma).
QByteArray fileWith(const char* members, const char* version = "1")
{
    // The version is pasted in as raw JSON, not as a quoted text: "-3" becomes a number, while a
    // caller passing "1" with its own quotes gets a JSON string.
    return QByteArray(R"({"formatVersion": )") + version
        + R"(, "savedAt": "2025-03-14T09:26:53Z", "deviceName": "Regie", "deviceHost": "10.0.0.5")" + members
        + "}";
}

const char* const inputMembers =
    R"(, "inputs": [{"id": 1, "longName": "Kamera 1", "shortName": "K1", "portType": "external", "isSignalPresent": true}])";

// Round-trip tests pass an empty key, since encoding blanks it and a record with a key would not
// come back equal.
StreamingSettings streamingTo(const QString& url, const QString& key)
{
    return {QStringLiteral("YouTube"), url, key, 6'000'000, 128'000};
}

MultiviewLayout multiviewWithOneWindow()
{
    // The window's safe area type, aspect9x16, is deliberately absent from the layout's supported
    // types. The record must still come back equal, so the coder may not check one against the
    // other. The fractions 0.75, 0.5 and 0.25 are exact in binary, which keeps rounding out of the
    // comparison.
    MultiviewLayout layout;
    layout.multiviewIndex = 1;
    layout.style = MultiviewLayoutStyle::programTop;
    layout.canChangeStyle = true;
    layout.audioMeterOpacity = 0.75;
    layout.supportedSafeAreaTypes = {MultiviewSafeAreaType::off, MultiviewSafeAreaType::aspect16x9};
    layout.borderColor = {1, 0.5, 0.25, 1};
    MultiviewWindow window;
    window.index = 3;
    window.assignedInputId = 2;
    window.showsSafeArea = true;
    window.safeAreaType = MultiviewSafeAreaType::aspect9x16;
    layout.windows.push_back(window);
    return layout;
}

} // namespace

TEST(ProjectCoder, RecordWithoutSectionsHoldsOnlyTheFourHeaderKeys)
{
    // An unset part leaves no key at all, not even one holding null.
    const ATEMProject project = switcherHeader();
    EXPECT_EQ(keysOf(ProjectCoder::encode(project)),
              (QStringList{"deviceHost", "deviceName", "formatVersion", "savedAt"}));
    EXPECT_TRUE(project.availableSections().empty());

    EXPECT_EQ(keysOf(ProjectCoder::encode(routerHeader())),
              (QStringList{"deviceHost", "deviceName", "formatVersion", "savedAt"}));
}

TEST(ProjectCoder, MacrosAreKeptAsEvidenceWithoutASection)
{
    ATEMProject project = switcherHeader();
    project.streaming = streamingTo(QStringLiteral("rtmp://a"), {});
    project.macros = std::vector<MacroDescriptor>{{0, QStringLiteral("Intro"), {}, true, false}};

    EXPECT_EQ(keysOf(ProjectCoder::encode(project)),
              (QStringList{"deviceHost", "deviceName", "formatVersion", "macros", "savedAt", "streaming"}));
    // The macros key is in the file, yet only streaming is offered as a section.
    EXPECT_EQ(project.availableSections(), std::vector<ATEMProjectSection>{ATEMProjectSection::streaming});
}

TEST(ProjectCoder, SavedAtIsWrittenInUtcToWholeSeconds)
{
    ATEMProject project = switcherHeader();
    // 10:26:53.750 at +01:00 is 09:26:53.750 in UTC. The fraction is cut off, not rounded, as
    // rounding would give second 54.
    project.savedAt = at("2025-03-14T10:26:53.750+01:00");

    const QByteArray document = ProjectCoder::encode(project);
    EXPECT_TRUE(document.contains(R"("savedAt": "2025-03-14T09:26:53Z")")) << document.toStdString();

    const ATEMProject read = ProjectCoder::decode<ATEMProject>(document);
    EXPECT_EQ(read.savedAt, at("2025-03-14T09:26:53Z"));
    // The fraction is gone, so the record read back is another one.
    EXPECT_FALSE(read == project);
}

// Four digits hold the year of every moment a file can keep; each of them is written again.
TEST(ProjectCoder, SavedAtKeepsTheFirstAndTheLastYearWritable)
{
    // The third text, half past midnight at +00:30, is exactly 0001-01-01T00:00:00Z, the earliest
    // moment that can be written. Its local time looks later than the limit, so the bound has to
    // be judged in UTC.
    for (const char* savedAt : {"0001-01-01T00:00:00Z", "9999-12-31T23:59:59Z", "0001-01-01T00:30:00+00:30"}) {
        const QByteArray document = QByteArray(R"({"formatVersion": 1, "savedAt": ")") + savedAt
            + R"(", "deviceName": "", "deviceHost": ""})";
        const VideohubProject read = ProjectCoder::decode<VideohubProject>(document);
        EXPECT_EQ(ProjectCoder::decode<VideohubProject>(ProjectCoder::encode(read)), read) << savedAt;
    }
    // The year 10000 needs a fifth digit, so encoding must throw instead of writing a file that
    // could not be read again.
    VideohubProject beyond = routerHeader();
    beyond.savedAt = QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_THROW(ProjectCoder::encode(beyond), JsonWriteError);
}

TEST(ProjectCoder, WritesSortedKeysOneMemberPerLineAndEscapedSlashes)
{
    ATEMProject project = switcherHeader();
    project.streaming = streamingTo(QStringLiteral("rtmp://live.example/app"), {});

    const QByteArray document = ProjectCoder::encode(project);
    const QList<QByteArray> lines = document.split('\n');
    // Finds the first line that begins with the quoted key, leaving indentation aside. A key that
    // shared a line with an earlier member would not be found, so this also checks that each of
    // these members has a line of its own.
    const auto lineOf = [&](const QByteArray& key) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].trimmed().startsWith('"' + key + '"'))
                return i;
        }
        ADD_FAILURE() << "no line for " << key.toStdString();
        return qsizetype(-1);
    };
    // Keys are sorted within each object, not over the whole document: audioBitrateBitsPerSecond
    // sorts before deviceHost, yet comes after streaming because it is nested there. The strict
    // comparison below also fails if two keys share a line.
    const QByteArray keysInOrder[] = {"deviceHost", "deviceName", "formatVersion", "savedAt", "streaming",
                                      "audioBitrateBitsPerSecond", "serviceName", "streamKey", "url",
                                      "videoBitrateBitsPerSecond"};
    for (std::size_t i = 1; i < std::size(keysInOrder); ++i)
        EXPECT_LT(lineOf(keysInOrder[i - 1]), lineOf(keysInOrder[i])) << keysInOrder[i].toStdString();
    // Nested members are indented deeper than the record's own.
    EXPECT_GT(lines[lineOf("url")].indexOf('"'), lines[lineOf("streaming")].indexOf('"'));

    EXPECT_TRUE(document.contains(R"(rtmp:\/\/live.example\/app)")) << document.toStdString();
    EXPECT_EQ(ProjectCoder::decode<ATEMProject>(document).streaming->url, QStringLiteral("rtmp://live.example/app"));
    // In JSON an escaped slash and a plain one mean the same character, so a file with the escapes
    // removed must give the same address.
    QByteArray plain = document;
    plain.replace("\\/", "/");
    EXPECT_EQ(ProjectCoder::decode<ATEMProject>(plain).streaming->url, QStringLiteral("rtmp://live.example/app"));
}

TEST(ProjectCoder, FullRecordsComeBackEqual)
{
    ATEMProject switcher = switcherHeader();
    switcher.inputs = std::vector<SwitcherInput>{
        {1, QStringLiteral("Kamera 1"), QStringLiteral("K1"), SwitcherPortType::external, true},
        {3010, QStringLiteral("Media 1"), QStringLiteral("MP1"), SwitcherPortType::mediaPlayerFill, false}};
    switcher.multiviews = std::vector<MultiviewLayout>{multiviewWithOneWindow()};
    switcher.streaming = streamingTo(QStringLiteral("rtmp://a/b"), {});
    switcher.recording = RecordingSettings{QStringLiteral("Gottesdienst"), {QStringLiteral("SSD 1")}};
    switcher.macros = std::vector<MacroDescriptor>{{4, QStringLiteral("Outro"), QStringLiteral("Ende"), true, true}};
    EXPECT_EQ(ProjectCoder::decode<ATEMProject>(ProjectCoder::encode(switcher)), switcher);

    VideohubProject router = routerHeader();
    router.inputLabels = std::vector<VideohubPortLabel>{{0, QStringLiteral("Kamera 1")}, {1, QStringLiteral("Kamera 2")}};
    // An empty list is not the same as an unset one: it must come back as a present, empty list,
    // or the comparison fails.
    router.outputLabels = std::vector<VideohubPortLabel>{};
    router.routes = std::vector<VideohubRoute>{{0, 1}, {11, 0}};
    router.locks = VideohubProjectLocks{{QStringLiteral("0"), VideohubLockState::ownedByUs},
                                        {QStringLiteral("1"), VideohubLockState::lockedByOther},
                                        {QStringLiteral("2"), VideohubLockState::unlocked},
                                        {QStringLiteral("3"), VideohubLockState::other}};
    EXPECT_EQ(ProjectCoder::decode<VideohubProject>(ProjectCoder::encode(router)), router);
}

TEST(ProjectCoder, TextsOpeningWithAByteOrderMarkComeBack)
{
    // U+FEFF at the start of a text can be taken for an encoding mark and dropped when bytes are
    // decoded. Here it is part of the content, tried as a plain value, inside a list and as a lock
    // key.
    const QString bom(QChar(0xFEFF));
    VideohubProject router = routerHeader();
    router.deviceName = bom + QStringLiteral("Haus");
    router.inputLabels = std::vector<VideohubPortLabel>{{0, bom + QStringLiteral("Cam 1")}};
    router.locks = VideohubProjectLocks{{bom + QStringLiteral("0"), VideohubLockState::ownedByUs}};
    EXPECT_EQ(ProjectCoder::decode<VideohubProject>(ProjectCoder::encode(router)), router);
}

TEST(ProjectCoder, StreamKeyIsNeverWrittenButReadAsAFileHoldsIt)
{
    ATEMProject project = switcherHeader();
    project.streaming = streamingTo(QStringLiteral("rtmp://a"), QStringLiteral("geheim-123"));

    const QByteArray document = ProjectCoder::encode(project);
    EXPECT_FALSE(document.contains("geheim-123"));
    // The member stays in the file with an empty text. A key typed into a file by hand is
    // therefore read, but is gone once that record is encoded again.
    EXPECT_TRUE(document.contains(R"("streamKey": "")"));

    const QByteArray handEdited = fileWith(
        R"(, "streaming": {"serviceName": "S", "url": "u", "streamKey": "von Hand", "videoBitrateBitsPerSecond": 1, "audioBitrateBitsPerSecond": 2})");
    EXPECT_EQ(ProjectCoder::decode<ATEMProject>(handEdited).streaming->streamKey, QStringLiteral("von Hand"));
}

TEST(ProjectCoder, AnyFaultMakesTheWholeFileUnreadable)
{
    const std::function<void(const QByteArray&)> asSwitcher = [](const QByteArray& bytes) {
        ProjectCoder::decode<ATEMProject>(bytes);
    };
    const std::function<void(const QByteArray&)> asRouter = [](const QByteArray& bytes) {
        ProjectCoder::decode<VideohubProject>(bytes);
    };
    // Each row names the record type to read as, because unknown keys are skipped: a fault must
    // sit in a member that type knows, or it would go unnoticed. The two year limits are judged in
    // UTC: midnight on 0001-01-01 at +01:00 is 23:00 the day before, and 23:30 on 9999-12-31 at
    // -01:00 is already 00:30 in the year 10000.
    const struct {
        const char* what;
        QByteArray document;
        std::function<void(const QByteArray&)> read;
    } cases[] = {
        {"no JSON", "{\"formatVersion\": 1", asSwitcher},
        {"a list", "[]", asSwitcher},
        {"no formatVersion", R"({"savedAt": "2025-03-14T09:26:53Z", "deviceName": "", "deviceHost": ""})", asSwitcher},
        {"version as text", fileWith("", R"("1")"), asSwitcher},
        {"a date alone", R"({"formatVersion": 1, "savedAt": "2025-03-14", "deviceName": "", "deviceHost": ""})",
         asRouter},
        {"a date as a number", R"({"formatVersion": 1, "savedAt": 763637213, "deviceName": "", "deviceHost": ""})",
         asRouter},
        {"unknown port type",
         fileWith(R"(, "inputs": [{"id": 1, "longName": "A", "shortName": "A", "portType": "camera", "isSignalPresent": true}])"),
         asSwitcher},
        {"a nested key missing",
         fileWith(R"(, "recording": {"filenamePrefix": "A"})"), asSwitcher},
        {"inputs as an object", fileWith(R"(, "inputs": {})"), asSwitcher},
        {"lock X", fileWith(R"(, "locks": {"0": "X"})"), asRouter},
        {"lock as a letter in lower case", fileWith(R"(, "locks": {"0": "u"})"), asRouter},
        {"route without input", fileWith(R"(, "routes": [{"output": 0}])"), asRouter},
        {"a number as a lock key", fileWith(R"(, "locks": {1e16: "O"})"), asRouter},
        {"saved before the year 1 in UTC",
         R"({"formatVersion": 1, "savedAt": "0001-01-01T00:00:00+01:00", "deviceName": "", "deviceHost": ""})", asRouter},
        {"saved after the year 9999 in UTC",
         R"({"formatVersion": 1, "savedAt": "9999-12-31T23:30:00-01:00", "deviceName": "", "deviceHost": ""})",
         asSwitcher},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.read(c.document), JsonReadError) << c.what;
}

TEST(ProjectCoder, SectionsFollowWhatTheFileHolds)
{
    // Presence decides, not content: an empty list offers its section, while null counts the same
    // as a missing key. Macros never add a section, so the last row yields only multiview and
    // recording.
    const struct {
        const char* members;
        std::vector<ATEMProjectSection> sections;
    } switcherCases[] = {
        {R"(, "inputs": [])", {ATEMProjectSection::labels}},
        {R"(, "inputs": null)", {}},
        {"", {}},
        {inputMembers, {ATEMProjectSection::labels}},
        {R"(, "multiviews": [], "recording": {"filenamePrefix": "", "targetDiskNames": []}, "macros": [])",
         {ATEMProjectSection::multiview, ATEMProjectSection::recording}},
    };
    for (const auto& c : switcherCases)
        EXPECT_EQ(ProjectCoder::decode<ATEMProject>(fileWith(c.members)).availableSections(), c.sections) << c.members;

    // Either label list is enough for the labels section, even if the other is null. The last row
    // has locks before routes in the file but expects routing first, so the order of sections is
    // fixed and does not follow the file.
    const struct {
        const char* members;
        std::vector<VideohubProjectSection> sections;
    } routerCases[] = {
        {R"(, "inputLabels": [])", {VideohubProjectSection::labels}},
        {R"(, "outputLabels": [], "inputLabels": null)", {VideohubProjectSection::labels}},
        {R"(, "routes": null, "locks": {})", {VideohubProjectSection::locks}},
        {R"(, "locks": {}, "routes": [])", {VideohubProjectSection::routing, VideohubProjectSection::locks}},
    };
    for (const auto& c : routerCases)
        EXPECT_EQ(ProjectCoder::decode<VideohubProject>(fileWith(c.members)).availableSections(), c.sections)
            << c.members;
}

TEST(ProjectCoder, UnknownKeysAreReadAndDroppedOnWriting)
{
    // One unknown key sits on the record and one inside an input, so both levels must skip what
    // they do not know. Reading a file and writing it again loses such members.
    const QByteArray document = fileWith(
        R"(, "extra": 1, "inputs": [{"id": 1, "longName": "A", "shortName": "A", "portType": "black", "isSignalPresent": false, "colour": "blau"}])");
    const ATEMProject read = ProjectCoder::decode<ATEMProject>(document);
    ASSERT_TRUE(read.inputs);
    EXPECT_EQ(read.inputs->at(0).longName, QStringLiteral("A"));

    const QByteArray written = ProjectCoder::encode(read);
    EXPECT_FALSE(written.contains("extra"));
    EXPECT_FALSE(written.contains("colour"));
}

TEST(ProjectCoder, NewerFormatsAreReadableButRefusedByTheVersionRule)
{
    // Decoding accepts each of these versions without throwing, even 0 and -3; only 2 counts as
    // newer. Code that opens a file therefore has to ask isFromNewerVersion itself after decoding.
    const struct {
        const char* version;
        bool newer;
    } cases[] = {{"2", true}, {"1", false}, {"0", false}, {"-3", false}};
    for (const auto& c : cases) {
        const ATEMProject switcher = ProjectCoder::decode<ATEMProject>(fileWith("", c.version));
        EXPECT_EQ(ProjectCoder::isFromNewerVersion(switcher), c.newer) << c.version;
        const VideohubProject router = ProjectCoder::decode<VideohubProject>(fileWith("", c.version));
        EXPECT_EQ(ProjectCoder::isFromNewerVersion(router), c.newer) << c.version;
    }
}

TEST(ProjectCoder, LockKeysAreKeptAsText)
{
    const VideohubProject read =
        ProjectCoder::decode<VideohubProject>(fileWith(R"(, "locks": {"3": "O", "zwei": "L", "": "?"})"));
    // Lock keys need not be port numbers: a word and even an empty text are kept. The null QString
    // here matches the empty key, as Qt compares the two as equal.
    const VideohubProjectLocks expected{{QStringLiteral("3"), VideohubLockState::ownedByUs},
                                        {QStringLiteral("zwei"), VideohubLockState::lockedByOther},
                                        {QString(), VideohubLockState::other}};
    EXPECT_EQ(read.locks, expected);
    EXPECT_EQ(ProjectCoder::decode<VideohubProject>(ProjectCoder::encode(read)), read);
}

TEST(ProjectCoder, NumberWithoutJsonFormIsNotWritten)
{
    // JSON has no form for NaN or infinity, so encoding must throw rather than put something else
    // in their place.
    ATEMProject project = switcherHeader();
    MultiviewLayout layout = multiviewWithOneWindow();
    layout.audioMeterOpacity = std::numeric_limits<double>::quiet_NaN();
    project.multiviews = std::vector<MultiviewLayout>{layout};
    EXPECT_THROW(ProjectCoder::encode(project), JsonWriteError);

    // The opacity is made valid again first, so that the second throw can only come from the
    // infinite alpha, which lies one level deeper in the colour.
    layout.audioMeterOpacity = 1;
    layout.borderColor.alpha = std::numeric_limits<double>::infinity();
    project.multiviews = std::vector<MultiviewLayout>{layout};
    EXPECT_THROW(ProjectCoder::encode(project), JsonWriteError);
}
