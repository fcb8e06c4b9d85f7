/*
 * Drives the widgets of the SuperSource page with mouse, key and wheel events or direct calls, and
 * checks both what they show and which calls reach a fake switcher. An action runs from the widget
 * through ATEMSession to FakeSwitcherClient, whose call log the tests read. Because that path ends
 * asynchronously, a test first waits for the expected call or note and then spins the event loop
 * briefly to catch one too many. PageTest supplies the connected session, and BuilderTest adds a
 * shown builder. Catalogue files are written to a temporary folder before the PresetCatalogStore
 * that reads it is built.
 */
#include "ATEM/ATEMSession.h"
#include "Concurrency/PostedWork.h"
#include "FakeSwitcherClient.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"
#include "SuperSource/BoxEditor.h"
#include "SuperSource/BuilderCanvas.h"
#include "SuperSource/Formenkatalog.h"
#include "SuperSource/MaskenEditor.h"
#include "SuperSource/PresetActionPanel.h"
#include "SuperSource/PresetActions.h"
#include "SuperSource/Maskenform.h"
#include "SuperSource/BuilderGeometry.h"
#include "SuperSource/PresetCard.h"
#include "SuperSource/PresetCatalogStore.h"
#include "SuperSource/PresetSourceStore.h"
#include "SuperSource/PresetsContent.h"
#include "SuperSource/SuperSourceBuilderView.h"
#include "Support/AsyncTest.h"
#include "Support/ControlPlaces.h"
#include "Support/FileSizeLimit.h"
#include "Support/MessageText.h"
#include "Support/ModifiedKeys.h"
#include "Support/WheelTurn.h"
#include "UI/EditSlider.h"
#include "UI/KitButton.h"
#include "UI/MessageLine.h"
#include "UI/ScrollWheelGuard.h"
#include "UI/TabButton.h"
#include "UI/TabStripBase.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace velvorn {
namespace {

using test::FakeSwitcherClient;

// The short name is the first four characters of the long one, so "Kamera 1" and "Kamera 2" both
// become "Kame"; tests must tell inputs apart by id or long name.
SwitcherInput input(std::int64_t id, QString longName, SwitcherPortType type = SwitcherPortType::external)
{
    SwitcherInput i;
    i.id = id;
    i.longName = longName;
    i.shortName = longName.left(4);
    i.portType = type;
    return i;
}

// Places boxes by the parity of their index: 0 and 2 at x -8, 1 and 3 at x 8, all at y 4.5. Boxes
// 0 and 2 would therefore cover each other, which does not matter to the tests using this helper,
// since they look at sources and not at places.
SuperSourceBox box(std::int64_t index, bool enabled, std::optional<QString> source)
{
    SuperSourceBox b;
    b.index = index;
    b.isEnabled = enabled;
    b.sourceName = std::move(source);
    b.size = 0.5;
    b.x = index % 2 ? 8 : -8;
    b.y = 4.5;
    return b;
}

// A catalogue file in the resource folder a PresetCatalogStore looks for.
void writeCatalogue(const QString& folder, const QByteArray& json)
{
    const QString presets = folder + QLatin1Char('/') + QLatin1String(PresetCatalogStore::bundleName) + "/Presets";
    // A failed ASSERT leaves this helper but not the test that called it; the test goes on without
    // the file and fails later, when the catalogue is not there.
    ASSERT_TRUE(QDir().mkpath(presets));
    QFile file(presets + "/presets.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed, and so written out, when it leaves scope here; a store built after the
    // call reads the complete text.
    file.write(json);
}

// A catalogue of one static pack with one preset of one box.
void writeOnePresetCatalogue(const QString& folder)
{
    // The kind "static" puts the pack on the tab the page opens with, so tests using it find the
    // card without calling setTab first.
    writeCatalogue(folder, R"({"version":1,"packs":[{"id":"still","kind":"static","title":"Layouts",
        "chapters":[{"id":"a","title":"Zwei Bilder","presets":[
          {"id":"p1","boxes":[{"i":0,"on":true,"size":0.5,"x":-8,"y":0,"crop":false,"cl":0,"cr":0,"ct":0,"cb":0,"src":"Camera1"}]}]}]}]})");
}

// A catalogue of one animated pack: a chapter per title, each with one preset "p<n>" (n from 1)
// whose one box moves across the picture.
void writeMovingCatalogue(const QString& folder, const QStringList& chapterTitles)
{
    QStringList chapters;
    for (qsizetype n = 1; n <= chapterTitles.size(); ++n) {
        // The marker %1 stands twice and one arg(n) fills both, so chapter and preset share their
        // number: the second title yields "c2" and "p2". The macro takes the box from x -8 to 8,
        // which makes applying the preset report its starting position instead of a plain layout.
        chapters << QStringLiteral(R"({"id":"c%1","title":"%2","presets":[
          {"id":"p%1","boxes":[{"i":0,"on":true,"size":0.5,"x":-8,"y":0,"crop":false,"cl":0,"cr":0,"ct":0,"cb":0,"src":"Camera1"}],
           "macros":[{"name":"Zug","s":[{"b":[{"i":0,"x":8}],"p":25}]}]}]})")
                        .arg(n)
                        .arg(chapterTitles[n - 1]);
    }
    // The chapters are joined with commas, so an empty list of titles would still give valid JSON:
    // a pack without chapters.
    writeCatalogue(folder, QStringLiteral(R"({"version":1,"packs":[{"id":"bewegt","kind":"animated","title":"Bewegt",
        "chapters":[%1]}]})")
                               .arg(chapters.join(u','))
                               .toUtf8());
}

// A connected switcher over the fake with two cameras, a media player, one SuperSource
// and a media pool of three slots.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The media player and the colour bars are there to be told apart from the cameras: a
        // box's source menu offers neither, and the mask's fill list offers the player but not the
        // bars.
        fake->script.inputs = {input(1, "Kamera 1"), input(2, "Kamera 2"),
                               input(3010, "Media Player 1", SwitcherPortType::mediaPlayerFill),
                               input(1000, "Color Bars", SwitcherPortType::colorBars)};
        SuperSourceState superSource;
        superSource.index = 0;
        superSource.inputId = 6000;
        fake->script.superSources = {superSource};
        fake->script.mediaPool.frameWidth = 64;
        fake->script.mediaPool.frameHeight = 36;
        // Slot 1 is occupied but has no name, so the slot list has to go by the flag and not by
        // the name. Indices count from 0 while the page counts from 1: this one reads "Platz 2 —
        // belegt".
        fake->script.mediaPool.stillSlots = {{0, true, "Logo"}, {1, true, ""}, {2, false, ""}};
        session = std::make_unique<ATEMSession>(QUuid::createUuid(), QStringLiteral("10.0.0.9"), QString(), QString(),
                                                fake, texts);
        // The script has to be filled by now, since the session takes its inputs and SuperSources
        // from it. A finished connect task is not taken as proof that they have arrived, hence the
        // wait that follows. If that wait fails, GoogleTest skips the test body.
        test::runTask(session->connect());
        ASSERT_TRUE(test::waitUntil([&] { return session->state().isConnected() && !session->superSources().empty(); }));
        test::runTask(session->refreshMediaPool());
        // Drops the calls made while connecting, so that tests count from zero.
        fake->clearCalls();
    }

    void TearDown() override
    {
        // The session goes before the fixture lets go of the fake. The short spin then lets events
        // still queued run while texts and preferences exist; they are members and are destroyed
        // only after TearDown.
        session.reset();
        fake.reset();
        test::spinFor(std::chrono::milliseconds(30));
    }

    // Counts layouts sent since the last clearCalls(). The call arrives after the action that
    // caused it, so a bare check for 0 right after an action proves nothing without a spin before
    // it.
    std::size_t sends() const { return fake->callsTo(QStringLiteral("applySuperSourceLayout")).size(); }

    std::shared_ptr<FakeSwitcherClient> fake = std::make_shared<FakeSwitcherClient>();
    // Has a preferences store of its own, apart from the one quellen writes to, so changing the
    // language leaves the stored source assignments out of it.
    Localization texts{std::make_shared<MemoryPreferencesStore>(), QStringList{QStringLiteral("de")}};
    std::shared_ptr<MemoryPreferencesStore> preferences = std::make_shared<MemoryPreferencesStore>();
    // Takes preferences in its initializer and so must be declared after it. Sharing that store
    // lets a test read the exact bytes quellen wrote.
    PresetSourceStore quellen{preferences};
    std::unique_ptr<ATEMSession> session;
};

class BuilderTest : public PageTest {
protected:
    // The base comes first because the builder is constructed on *session. The canvas is fetched
    // once the window is exposed, as its rectangle, from which the tests work out mouse positions,
    // depends on the laid-out size.
    void SetUp() override
    {
        PageTest::SetUp();
        builder = std::make_unique<SuperSourceBuilderView>(*session, texts);
        builder->resize(900, 600);
        builder->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(builder.get()));
        canvas = builder->canvas();
    }
    void TearDown() override
    {
        // The builder was built on *session, which PageTest::TearDown destroys, so it has to go
        // first.
        builder.reset();
        PageTest::TearDown();
    }

    // The centre of box 1 (index 0) of the start layout on the canvas.
    QPoint firstBoxCentre() const
    {
        // Box 1 starts at x -8, y 4.5 on a picture 32 units wide and 18 high with its origin in
        // the middle and y pointing up. That gives (-8 + 16) / 32 = 1/4 from the left and (9 -
        // 4.5) / 18 = 1/4 from the top.
        const QRectF frame = canvas->canvasRect();
        return (frame.topLeft() + QPointF(frame.width() / 4, frame.height() / 4)).toPoint();
    }

    void drag(QPoint from, QPoint to)
    {
        // Moves by way of the middle, so the canvas sees the pointer travelling before it reaches
        // the end point. The events go straight to the canvas, and positions are in its
        // coordinates.
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, (from + to) / 2);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    }

    std::unique_ptr<SuperSourceBuilderView> builder;
    // Borrowed from builder and dangling once that is reset; use it only between SetUp and
    // TearDown.
    BuilderCanvas* canvas = nullptr;
};

TEST_F(BuilderTest, StartsWithTheTopHalfLayout)
{
    const auto& boxes = builder->boxes();
    // Stops the test here if the count differs, since the lines below index up to box 3.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_TRUE(boxes[0].isEnabled && boxes[1].isEnabled);
    EXPECT_FALSE(boxes[2].isEnabled || boxes[3].isEnabled);
    EXPECT_EQ(boxes[0].sourceName, QStringLiteral("Camera1"));
    EXPECT_EQ(builder->gewaehlt(), 0);
    EXPECT_EQ(builder->raster(), Raster::mittel);
    // Only the header of a switched-off box shows.
    EXPECT_FALSE(builder->editors()[2]->sourceMenu()->isVisibleTo(builder->editors()[2]));
    // isVisibleTo asks whether the menu would show if its editor did, so the answer does not hang
    // on what surrounds the editor.
    EXPECT_TRUE(builder->editors()[0]->sourceMenu()->isVisibleTo(builder->editors()[0]));
}

TEST_F(BuilderTest, ASmallMoveOnlySelectsAndADragSendsOnceAtTheEnd)
{
    builder->liveBox()->setChecked(true);
    ASSERT_TRUE(test::waitUntil([&] { return sends() == 1; })); // turning live on sends the layout
    // The send caused by switching live on is waited for and then dropped. Cleared too early, it
    // would arrive later and be taken for one caused by the drag.
    fake->clearCalls();

    // Box 2 (index 1) sits right of the centre line: a 9-point move is a click.
    const QRectF frame = canvas->canvasRect();
    // Box 2 starts at x 8, that is (8 + 16) / 32 = 3/4 across the picture.
    const QPoint second = (frame.topLeft() + QPointF(frame.width() * 3 / 4, frame.height() / 4)).toPoint();
    drag(second, second + QPoint(9, 0));
    EXPECT_EQ(builder->gewaehlt(), 1);
    // The box keeps its place although the pointer moved, while the selection changed: below the
    // drag threshold a press counts as choosing.
    EXPECT_EQ(builder->boxes()[1].x, 8);
    // Gives a send that should not happen the time to show up; checked at once, the count would be
    // 0 either way.
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(sends(), 0u);

    // A real drag moves box 1 and sends exactly once, after the release.
    const QPoint start = firstBoxCentre();
    // The press, moves and release are spelled out here instead of using drag(), so that the count
    // can be checked while the button is still down.
    QTest::mousePress(canvas, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(canvas, start + QPoint(step * 10, 0));
    test::spinFor(std::chrono::milliseconds(30));
    EXPECT_EQ(sends(), 0u);
    EXPECT_EQ(builder->gewaehlt(), 0);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, start + QPoint(60, 0));
    // Waits for the first send, then spins on to see whether a second follows; either check alone
    // would miss a late or a doubled send.
    ASSERT_TRUE(test::waitUntil([&] { return sends() == 1; }));
    test::spinFor(std::chrono::milliseconds(30));
    EXPECT_EQ(sends(), 1u);
    // Turns 60 points into picture units, 32 across the frame, and snaps to the half units of the
    // starting raster. With a frame 600 wide: 60 / 600 * 32 = 3.2, so -8 becomes -4.8; doubled and
    // rounded that is -10, halved -5.
    const double expected = std::round((-8 + 60 / frame.width() * 32) * 2) / 2;
    EXPECT_DOUBLE_EQ(builder->boxes()[0].x, expected);
    EXPECT_DOUBLE_EQ(builder->boxes()[0].y, 4.5);
}

TEST_F(BuilderTest, ASliderSendsOnceOnReleaseAndNothingWithoutLive)
{
    BoxEditor* editor = builder->editors()[0];
    // Row 0 holds the size and row 1 the x position. The slider counts in half units, so its value
    // 4 means x 2.
    QSlider* x = editor->numberRows()[1].slider;
    // Live off: moving and releasing sends nothing.
    x->setSliderDown(true);
    x->setValue(4);
    x->setSliderDown(false);
    test::spinFor(std::chrono::milliseconds(30));
    EXPECT_EQ(sends(), 0u);
    EXPECT_DOUBLE_EQ(builder->boxes()[0].x, 2);

    builder->liveBox()->setChecked(true);
    ASSERT_TRUE(test::waitUntil([&] { return sends() == 1; }));
    fake->clearCalls();
    x->setSliderDown(true);
    // Eight changes within one hold; the last, 12, gives x 6. A send per change would show up as
    // eight calls instead of one.
    for (int value = 5; value <= 12; ++value)
        x->setValue(value);
    test::spinFor(std::chrono::milliseconds(30));
    EXPECT_EQ(sends(), 0u);
    EXPECT_DOUBLE_EQ(builder->boxes()[0].x, 6); // follows while moving
    x->setSliderDown(false);
    ASSERT_TRUE(test::waitUntil([&] { return sends() == 1; }));
    test::spinFor(std::chrono::milliseconds(30));
    EXPECT_EQ(sends(), 1u);
    // Compares the whole layout that was sent with the builder's present one, so a call carrying a
    // value from the middle of the movement would fail.
    EXPECT_EQ(fake->callsTo(QStringLiteral("applySuperSourceLayout"))[0].arguments[1],
              FakeSwitcherClient::Argument(builder->boxes()));
}

// Real mouse, key and wheel events on a slider: whichever way it moves, the live layout
// goes out once, when the user lets go.
TEST_F(BuilderTest, ASliderMovedByTrackJumpKeysOrWheelSendsOncePerFinishedChange)
{
    builder->liveBox()->setChecked(true);
    ASSERT_TRUE(test::waitUntil([&] { return sends() == 1; }));
    fake->clearCalls();
    BoxEditor* editor = builder->editors()[0];
    QSlider* x = editor->numberRows()[1].slider;
    ASSERT_TRUE(x->isVisible());
    // The box starts at x -8, which puts the grip well left of this point, so the press lands on
    // the bare track.
    const QPoint nearRightEnd(x->width() - 3, x->height() / 2);
    // Checks for exactly the given count after a pause. Where a send is expected, a waitUntil goes
    // before it, because a slow send may need longer than these 30 ms.
    const auto settled = [&](std::size_t expected) {
        test::spinFor(std::chrono::milliseconds(30));
        return sends() == expected;
    };

    // A press on the track steps by pages, repeating while held; nothing goes out before the release.
    const int before = x->value();
    QTest::mousePress(x, Qt::LeftButton, {}, nearRightEnd);
    // Long enough to outlast Qt's delay before a held press starts to repeat, so the repeated
    // steps are covered too.
    test::spinFor(std::chrono::milliseconds(800));
    EXPECT_GT(x->value(), before);
    EXPECT_EQ(sends(), 0u);
    QTest::mouseRelease(x, Qt::LeftButton, {}, nearRightEnd);
    ASSERT_TRUE(test::waitUntil([&] { return sends() == 1; }));
    EXPECT_TRUE(settled(1));
    // How many page steps ran depends on timing, so the expected x is worked out from the slider's
    // value, at half a unit per step.
    EXPECT_DOUBLE_EQ(builder->boxes()[0].x, x->value() * 0.5);
    EXPECT_EQ(fake->callsTo(QStringLiteral("applySuperSourceLayout"))[0].arguments[1],
              FakeSwitcherClient::Argument(builder->boxes()));

    // A middle-button jump: once, on release.
    fake->clearCalls();
    const int jumpedFrom = x->value();
    // Aims at the left end because the paging before it moved the grip to the right; that makes
    // the jump sure to change the value. It also leaves room on the right for the key steps that
    // follow.
    QTest::mousePress(x, Qt::MiddleButton, {}, QPoint(4, x->height() / 2));
    EXPECT_NE(x->value(), jumpedFrom);
    EXPECT_TRUE(settled(0));
    QTest::mouseRelease(x, Qt::MiddleButton, {}, QPoint(4, x->height() / 2));
    ASSERT_TRUE(test::waitUntil([&] { return sends() == 1; }));
    EXPECT_TRUE(settled(1));

    // A key held down repeats; the edit ends with its release.
    fake->clearCalls();
    x->setFocus();
    const int keyFrom = x->value();
    // Builds the key events by hand because the auto-repeat flag has to be set, as it is when a
    // key is held down.
    const auto key = [&](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, Qt::Key_Right, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(x, &event);
    };
    key(QEvent::KeyPress, false);
    // A held key arrives as pairs of release and press, both flagged as repeats. Taking such a
    // release for the end of the edit would send three times too early. One press and three
    // repeats make the four steps expected below.
    for (int n = 0; n < 3; ++n) {
        key(QEvent::KeyRelease, true);
        key(QEvent::KeyPress, true);
    }
    EXPECT_EQ(x->value(), keyFrom + 4);
    EXPECT_TRUE(settled(0));
    key(QEvent::KeyRelease, false);
    ASSERT_TRUE(test::waitUntil([&] { return sends() == 1; }));
    EXPECT_TRUE(settled(1));
    // A single key press is one edit.
    QTest::keyClick(x, Qt::Key_Left);
    ASSERT_TRUE(test::waitUntil([&] { return sends() == 2; }));
    EXPECT_TRUE(settled(2));

    // Each wheel step is a finished change by itself.
    fake->clearCalls();
    const QPointF centre(x->width() / 2.0, x->height() / 2.0);
    // A single notch is 120 in Qt's units. The event has neither a button nor a scroll phase, so
    // nothing later marks the end of the turn, and the step itself has to send.
    QWheelEvent wheel(centre, x->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(x, &wheel);
    ASSERT_TRUE(test::waitUntil([&] { return sends() == 1; }));
    EXPECT_TRUE(settled(1));

    // A press that moves nothing sends nothing.
    fake->clearCalls();
    // The right button does not move a slider, so this is a press and a release with no change
    // between them, the case in which a release alone must not send.
    QTest::mouseClick(x, Qt::RightButton, {}, nearRightEnd);
    EXPECT_TRUE(settled(0));
}

TEST_F(BuilderTest, ApplyReportsOnlyALayoutTheSwitcherTook)
{
    fake->failWith(QStringLiteral("applySuperSourceLayout"),
                   SwitcherClientError::operationFailed(QStringLiteral("Abgelehnt.")));
    builder->anwenden();
    // The session's error message is the sign that the refused call has come back. Before that, a
    // missing note would prove nothing.
    ASSERT_TRUE(test::waitUntil([&] { return session->errorMessage().has_value(); }));
    test::spinFor(std::chrono::milliseconds(30));
    EXPECT_FALSE(builder->hinweis().has_value());

    fake->clearFailures();
    builder->anwenden();
    ASSERT_TRUE(test::waitUntil([&] { return builder->hinweis().has_value(); }));
    EXPECT_EQ(*builder->hinweis(), QStringLiteral("Layout liegt am Mischer."));
    // Resetting the layout withdraws the note as well, since the layout it spoke of is no longer
    // the one shown.
    builder->zuruecksetzen();
    EXPECT_FALSE(builder->hinweis().has_value());
}

TEST_F(BuilderTest, ExportWritesTheMacroNamedAfterTheFileAndCancelWritesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The chooser takes the place of the file dialog, and an empty path means the user cancelled:
    // no note appears.
    builder->setSavePathChooser([](QWidget*, const QString&, const QString&) { return QString(); });
    builder->exportieren();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(builder->hinweis().has_value());

    const QString path = folder.filePath(QStringLiteral("Interview.xml"));
    // Also checks what the dialog would be given: its title and the proposed file name. The lambda
    // refers to path, so path has to exist whenever exportieren() runs.
    builder->setSavePathChooser([&](QWidget*, const QString& title, const QString& proposed) {
        EXPECT_EQ(title, QStringLiteral("Layout als ATEM-Macro sichern"));
        EXPECT_EQ(proposed, QStringLiteral("SuperSource-Layout.xml"));
        return path;
    });
    // Exporting is finished when this call returns, so the note and the file can be checked
    // without waiting.
    builder->exportieren();
    EXPECT_EQ(builder->hinweis(), QStringLiteral("Gesichert: Interview.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The macro takes its name from the chosen file without the ending: "Interview.xml" gives
    // "Interview".
    EXPECT_TRUE(text.contains(QStringLiteral("name=\"Interview\""))) << text.toStdString();

    // A folder that is not there: no note, the session tells why.
    builder->setSavePathChooser(
        [&](QWidget*, const QString&, const QString&) { return folder.filePath(QStringLiteral("fehlt/x.xml")); });
    // The folder "fehlt" does not exist and is not created. The note of the previous export still
    // stood at this point, so the check that follows also shows that a failed export withdraws it.
    builder->exportieren();
    EXPECT_FALSE(builder->hinweis().has_value());
    ASSERT_TRUE(session->errorMessage().has_value());
    // Compares only the start of the message, because the reason after it is not fixed by this
    // test.
    EXPECT_TRUE(session->errorMessage()->german().startsWith(QStringLiteral("Konnte nicht sichern: ")));
}

// Saving over an earlier macro file on a disk that runs full during the write: the earlier
// file stays as it was, the failure is named, and nothing says it was saved.
TEST_F(BuilderTest, AnExportTheDiskCutsShortKeepsTheEarlierFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Layout.xml"));
    builder->setSavePathChooser([&](QWidget*, const QString&, const QString&) { return path; });
    builder->exportieren();
    ASSERT_EQ(builder->hinweis(), QStringLiteral("Gesichert: Layout.xml"));
    QFile earlierFile(path);
    ASSERT_TRUE(earlierFile.open(QIODevice::ReadOnly));
    const QByteArray earlier = earlierFile.readAll();
    earlierFile.close();
    // Makes sure the file is far larger than the 64 bytes allowed later, so the second write
    // really breaks off in the middle.
    ASSERT_GT(earlier.size(), 256);

    // Withdraws the note of the first export; otherwise a note after the failed one could not be
    // told from the old one.
    builder->zuruecksetzen();
    ASSERT_FALSE(builder->hinweis().has_value());
    {
        // Stands in a block of its own so that the limit covers the export and nothing after it.
        // The check of active() matters: without a limit in force the export would succeed and the
        // test would examine nothing.
        const test::FileSizeLimit diskRunsFull(64);
        ASSERT_TRUE(diskRunsFull.active());
        builder->exportieren();
    }
    EXPECT_FALSE(builder->hinweis().has_value());
    ASSERT_TRUE(session->errorMessage().has_value());
    EXPECT_TRUE(session->errorMessage()->german().startsWith(QStringLiteral("Konnte nicht sichern: ")))
        << session->errorMessage()->german().toStdString();
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), earlier);
    // Hidden files are listed too, so a half-written temporary file left beside the earlier one
    // would be found.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("Layout.xml")});
}

TEST_F(BuilderTest, BoxEditorOffersOnlyExternalInputsAndReportsFinishedEdits)
{
    BoxEditor* editor = builder->editors()[0];
    QComboBox* menu = editor->sourceMenu();
    // "unverändert" and the two cameras; the media player and the colour bars of the fixture are
    // not external inputs.
    ASSERT_EQ(menu->count(), 3);
    EXPECT_EQ(menu->itemText(0), QStringLiteral("unverändert"));
    // The entry's data is the source name a layout stores, "Camera2", and not the text shown to
    // the user.
    EXPECT_EQ(menu->itemData(2).toString(), QStringLiteral("Camera2"));
    EXPECT_EQ(menu->currentIndex(), 1); // "Camera1"

    builder->liveBox()->setChecked(true);
    ASSERT_TRUE(test::waitUntil([&] { return sends() == 1; }));
    // Emits the signal a user's choice would cause; setting the index from code does not emit
    // activated, and the builder would learn nothing.
    menu->activated(0);
    EXPECT_FALSE(builder->boxes()[0].sourceName.has_value());
    editor->cropBox()->setChecked(true);
    EXPECT_TRUE(editor->numberRows()[3].row->isVisibleTo(editor));
    // Switching live on, choosing the source and switching the crop on each send once, which makes
    // 3.
    ASSERT_TRUE(test::waitUntil([&] { return sends() == 3; }));

    // A box dragged far out keeps its value; the slider stops at its end.
    builder->editors()[3]->enabledBox()->setChecked(true);
    EXPECT_TRUE(builder->boxes()[3].isEnabled);
    EXPECT_TRUE(builder->editors()[3]->sourceMenu()->isVisibleTo(builder->editors()[3]));
    // An index of -1 means that no entry is chosen. The box's source is not among the entries, and
    // the menu shows that instead of falling back to "unverändert" or to another camera.
    EXPECT_EQ(builder->editors()[3]->sourceMenu()->currentIndex(), -1); // no input 4 here
}

// Ctrl, Alt or Meta with a digit or letter chooses nothing on the page's source lists: not a
// live box's source on the switcher, not a preset's planned source, not a mask's fill.
TEST_F(BuilderTest, NoKeyWithAModifierChoosesASourceOrAFill)
{
    // Keys go to the active window, so each of the three windows in this test is made active
    // before its lists are tried.
    QApplication::setActiveWindow(builder.get());
    builder->liveBox()->setChecked(true);
    ASSERT_TRUE(test::waitUntil([&] { return sends() == 1; }));
    test::expectNoModifiedKeyChooses(*builder->editors()[0]->sourceMenu());

    const PresetLayout preset{QStringLiteral("zwei"), {box(0, true, "Camera1"), box(1, true, "Camera2")}, std::nullopt};
    // Built directly instead of through the page, so its callbacks can stay empty: the test asks
    // only whether a source gets stored.
    PresetActionPanel panel(*session, quellen, texts, preset, false, 1, std::nullopt, PresetActionPanel::Actions{[](int) {}, {}, {}});
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QApplication::setActiveWindow(&panel);
    for (QComboBox* field : panel.sourceFields())
        test::expectNoModifiedKeyChooses(*field);
    // A choice in these fields is written to quellen at once, so an entry for the preset would
    // betray a key that got through.
    EXPECT_FALSE(quellen.hasStored(preset.id));

    MaskenEditor masks(*session, texts);
    masks.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&masks));
    QApplication::setActiveWindow(&masks);
    test::expectNoModifiedKeyChooses(*masks.fillPicker());
    // Still the one send from switching live on: the keys tried on the live box's source list
    // added none.
    EXPECT_EQ(sends(), 1u);
    EXPECT_TRUE(fake->callsTo(QStringLiteral("setSuperSourceArt")).empty());
}

// The numbers of a box read with the decimal sign of the window's language.
TEST_F(PageTest, BoxValuesUseTheDecimalSignOfTheWindowsLanguage)
{
    const struct {
        AppLanguage language;
        QString size;
        QString x;
    } cases[] = {
        {AppLanguage::de, QStringLiteral("0,50"), QStringLiteral("-8,00")},
        {AppLanguage::en, QStringLiteral("0.50"), QStringLiteral("-8.00")},
        {AppLanguage::fr, QStringLiteral("0,50"), QStringLiteral("-8,00")},
    };
    for (const auto& each : cases) {
        texts.setLanguage(each.language);
        // Builds a new view per language, which covers the wording at construction; changing the
        // language of an existing view is checked by another test.
        SuperSourceBuilderView builder(*session, texts);
        ASSERT_FALSE(builder.editors().empty());
        const auto& rows = builder.editors()[0]->numberRows();
        ASSERT_GE(rows.size(), 2u);
        // Pins the numbers behind the texts, so a failure below can only come from how they are
        // written.
        ASSERT_DOUBLE_EQ(builder.boxes()[0].size, 0.5);
        ASSERT_DOUBLE_EQ(builder.boxes()[0].x, -8);
        EXPECT_EQ(rows[0].value->text(), each.size) << rawValue(each.language).toStdString();
        EXPECT_EQ(rows[1].value->text(), each.x) << rawValue(each.language).toStdString();
    }
}

TEST_F(PageTest, ChoosingASourceStoresTheWholeSuggestionOnce)
{
    const PresetLayout preset{QStringLiteral("zwei"),
                              {box(0, true, "Camera1"), box(1, true, "Camera2"), box(2, false, std::nullopt)},
                              std::nullopt};
    // A panel shows what was stored when it was built, so the test builds a new one after a change
    // to see the stored choice and the link for undoing it.
    const auto makePanel = [&] {
        return std::make_unique<PresetActionPanel>(*session, quellen, texts, preset, false, 1, std::nullopt,
                                                   PresetActionPanel::Actions{[](int) {}, {}, {}});
    };
    auto panel = makePanel();
    // The suggestion comes from the preset's source names: "Camera1" is input 1 and "Camera2"
    // input 2. The third box is switched off and gets no entry.
    ASSERT_EQ(session->sourceIds(preset), (std::map<std::int64_t, std::int64_t>{{0, 1}, {1, 2}}));
    ASSERT_EQ(panel->sourceFields().size(), 3u); // background and the two enabled boxes
    EXPECT_EQ(panel->resetLink(), nullptr);
    EXPECT_EQ(panel->sourceFields()[0]->currentText(), QStringLiteral("unverändert"));
    EXPECT_EQ(panel->sourceFields()[1]->currentText(), QStringLiteral("1 — Kamera 1"));

    // Field 0 belongs to the background, so the first box is field 1.
    QComboBox* first = panel->sourceFields()[1];
    // Looks the entry up by its input id and then reports it as chosen. The id is wrapped as
    // qlonglong, the type under which this lookup finds the entry.
    first->activated(first->findData(QVariant::fromValue<qlonglong>(2)));
    // Only box 0 was chosen, yet box 1 is stored too, with its suggested input 2. The background
    // has no value and is left out instead of being written as empty.
    EXPECT_EQ(preferences->bytes(QString::fromLatin1(PresetSourceStore::schluessel)),
              QByteArray(R"({"zwei":{"boxes":{"0":2,"1":2}}})"));

    panel = makePanel();
    ASSERT_NE(panel->resetLink(), nullptr);
    EXPECT_EQ(panel->sourceFields()[1]->currentText(), QStringLiteral("2 — Kamera 2"));
    QTest::mouseClick(panel->resetLink(), Qt::LeftButton);
    // Resetting removes the preset's entry altogether instead of storing the suggestion, so the
    // preset follows its own source names again.
    EXPECT_FALSE(quellen.hasStored(preset.id));
}

TEST_F(PageTest, AStoredInputTheSwitcherLacksShowsByNumber)
{
    const PresetLayout preset{QStringLiteral("eins"), {box(0, true, "Camera1")}, std::nullopt};
    PresetSourceAssignment stored;
    stored.boxes = {{0, 5}};
    // Input 5 is not in the fixture. The field has to keep showing it by number, as falling back
    // to the suggested camera would hide what is stored.
    quellen.setTabelle({{preset.id, stored}});
    PresetActionPanel panel(*session, quellen, texts, preset, false, 1, std::nullopt, {[](int) {}, {}, {}});
    EXPECT_EQ(panel.sourceFields()[1]->currentText(), QStringLiteral("Eingang 5"));
}

TEST_F(PageTest, PackTabsFollowTheCatalogueAndAFailedApplyLeavesNoNote)
{
    QTemporaryDir folder;
    writeMovingCatalogue(folder.path(), {QStringLiteral("Zwei Bilder")});
    PresetCatalogStore catalogue(folder.path(), texts);
    PresetsContent page(*session, catalogue, quellen, texts);
    page.resize(980, 640);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_FALSE(catalogue.loadError().has_value());

    // The catalogue holds just the animated pack, while the page opens on the static tab.
    EXPECT_EQ(page.missingPackText(), QStringLiteral("Dieses Pack ist in der App nicht enthalten."));
    EXPECT_TRUE(page.statusTexts().isEmpty()); // connected, one SuperSource
    page.setTab(PresetTab::animiert);
    EXPECT_TRUE(page.missingPackText().isEmpty());
    ASSERT_EQ(page.cards().size(), 1u);
    ASSERT_NE(page.chapterStrip(), nullptr);
    EXPECT_EQ(page.chapterStrip()->count(), 1);
    // The panel is there without a chosen preset, but its button is off, so there is nothing to
    // apply by mistake.
    EXPECT_FALSE(page.actionPanel()->applyButton()->isEnabled()); // nothing selected

    QTest::mouseClick(page.cards()[0], Qt::LeftButton);
    ASSERT_TRUE(page.ausgewaehlt().has_value());
    EXPECT_TRUE(page.actionPanel()->applyButton()->isEnabled());
    fake->failWith(QStringLiteral("applySuperSourceLayout"),
                   SwitcherClientError::operationFailed(QStringLiteral("Abgelehnt.")));
    QTest::mouseClick(page.actionPanel()->applyButton(), Qt::LeftButton);
    // The refusal appears among the page's status lines; once it is there, the missing note shows
    // that the failure was not reported as a success.
    ASSERT_TRUE(test::waitUntil([&] { return page.statusTexts().contains(QStringLiteral("Abgelehnt.")); }));
    test::spinFor(std::chrono::milliseconds(30));
    EXPECT_FALSE(page.hinweis().has_value());

    fake->clearFailures();
    QTest::mouseClick(page.actionPanel()->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return page.hinweis().has_value(); }));
    // The preset has moves, so the note speaks of the starting position, not of the layout as a
    // whole.
    EXPECT_EQ(*page.hinweis(), QStringLiteral("Grundstellung des Layouts liegt am Mischer."));
    QTest::mouseClick(page.cards()[0], Qt::LeftButton); // clicking a card clears the note
    EXPECT_FALSE(page.hinweis().has_value());
}

// A key that chooses a chapter or applies a preset rebuilds part of the page: the focus stays
// where the key acted instead of leaving for the next control of the window.
TEST_F(PageTest, AKeyThatRebuildsPartOfThePageLeavesTheFocusWhereItActed)
{
    QTemporaryDir folder;
    writeMovingCatalogue(folder.path(), {QStringLiteral("Eins"), QStringLiteral("Zwei")});
    // Declared before the window and so destroyed after it: the page inside the window was built
    // on this catalogue.
    PresetCatalogStore catalogue(folder.path(), texts);
    QWidget window;
    // The two buttons give the focus somewhere to go. If rebuilding destroyed the focused control,
    // Qt would pass the focus on, and a page alone in its window might not show that.
    auto* before = new QPushButton(QStringLiteral("davor"), &window);
    auto* page = new PresetsContent(*session, catalogue, quellen, texts, &window);
    auto* after = new QPushButton(QStringLiteral("danach"), &window);
    auto* column = new QVBoxLayout(&window);
    for (QWidget* widget : {static_cast<QWidget*>(before), static_cast<QWidget*>(page), static_cast<QWidget*>(after)})
        column->addWidget(widget);
    window.resize(980, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    // focusWidget() means little until the window is really active, and that may come after the
    // request.
    ASSERT_TRUE(test::waitUntil([&] { return QApplication::activeWindow() == &window; }));
    page->setTab(PresetTab::animiert);

    page->chapterStrip()->tab(1)->setFocus(Qt::TabFocusReason);
    // Sent to whichever widget has the focus and not to the tab by name, so the key takes the way
    // a real one would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_EQ(page->chapterStrip()->activeIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), page->chapterStrip()->tab(1));

    ASSERT_EQ(page->cards().size(), 1u);
    QTest::mouseClick(page->cards()[0], Qt::LeftButton);
    page->actionPanel()->applyButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(test::waitUntil([&] { return page->hinweis().has_value(); }));
    // The button is fetched again after the note appeared, because showing the note rebuilds the
    // panel and the earlier button may be gone.
    EXPECT_EQ(QApplication::focusWidget(), page->actionPanel()->applyButton());
}

// A change of language changes the page's words in place: the same page, cards, panel,
// builder and mask catalogue keep the chosen preset and chapter, the last notes, the
// hand-made layout and the mask, worded anew, and nothing goes to the switcher for it.
TEST_F(PageTest, TheSamePageKeepsTheChoiceTheNoteAndTheLayoutThroughASwitch)
{
    QTemporaryDir folder;
    writeMovingCatalogue(folder.path(), {QStringLiteral("Eins"), QStringLiteral("Zwei Bilder")});
    PresetCatalogStore catalogue(folder.path(), texts);
    PresetsContent page(*session, catalogue, quellen, texts);
    page.resize(980, 640);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.setTab(PresetTab::animiert);
    ASSERT_NE(page.chapterStrip(), nullptr);
    page.chapterStrip()->tab(1)->click();
    ASSERT_EQ(page.cards().size(), 1u);
    QTest::mouseClick(page.cards()[0], Qt::LeftButton);
    QTest::mouseClick(page.actionPanel()->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return page.hinweis().has_value(); }));
    // Lets outstanding work finish and then empties the log, so calls found at the end can only
    // come from what follows.
    runPostedWork();
    fake->clearCalls();

    // On the pack tab: the strip, the card and the panel stay, their words change.
    const QPointer<TabStripBase> chapters = page.chapterStrip();
    const QPointer<PresetCard> card = page.cards()[0];
    const QPointer<PresetActionPanel> panel = page.actionPanel();
    const QString germanTitle = page.actionPanel()->applyButton()->title();
    texts.setLanguage(AppLanguage::en);
    QCoreApplication::processEvents();
    ASSERT_TRUE(chapters && card && panel);
    EXPECT_EQ(page.chapterStrip(), chapters.data());
    EXPECT_EQ(page.actionPanel(), panel.data());
    ASSERT_EQ(page.cards().size(), 1u);
    EXPECT_EQ(page.cards()[0], card.data());
    EXPECT_EQ(chapters->activeIndex(), 1);
    EXPECT_EQ(page.ausgewaehlt()->id, QStringLiteral("p2"));
    EXPECT_NE(panel->applyButton()->title(), germanTitle);
    EXPECT_EQ(panel->applyButton()->title(), texts.text(QStringLiteral("Jetzt anwenden")));
    // The note is worded anew in the new language, so it has to be kept as a message and not as
    // finished German text.
    EXPECT_EQ(page.hinweis(), QStringLiteral("The layout’s starting position is on the switcher."));
    const auto* note = panel->findChild<QLabel*>(QStringLiteral("hinweis"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), page.hinweis());

    // In the builder: the layout, the mask and the notes stay through the next two switches.
    page.setTab(PresetTab::bauen);
    const QPointer<SuperSourceBuilderView> builder = page.builder();
    ASSERT_NE(builder, nullptr);
    QSlider* x = builder->editors()[0]->numberRows()[1].slider;
    // Makes the layout differ from the start: the slider value 4 puts box 1 at x 2, and the click
    // after it switches box 2 off.
    x->setSliderDown(true);
    x->setValue(4);
    x->setSliderDown(false);
    builder->editors()[1]->enabledBox()->click();
    const QPointer<Formenkatalog> katalog = builder->maskenEditor()->katalog();
    ASSERT_NE(katalog, nullptr);
    QComboBox* form = katalog->findChildren<QComboBox*>().front();
    // The list of shapes is taken as the first combo box found; this makes sure it is not the slot
    // list instead.
    ASSERT_NE(form, katalog->platzPicker());
    // Both lines are needed: setCurrentIndex changes what is shown but does not emit activated,
    // and the signal alone would leave the shown entry as it was.
    form->setCurrentIndex(2);
    emit form->activated(2);
    // Takes the frame off the mask, away from its default, so a draft rebuilt from defaults would
    // not compare equal later.
    katalog->findChild<QCheckBox*>()->click();
    ASSERT_TRUE(test::waitUntil([&] { return katalog->platzPicker()->count() == 3; }));
    // Index 2 is the slot shown as number 3, the one the note after loading names.
    emit katalog->platzPicker()->activated(2);
    katalog->laden();
    ASSERT_TRUE(test::waitUntil([&] { return !katalog->laeuft(); }));
    ASSERT_TRUE(katalog->hinweis().has_value());
    const Maskenentwurf mask = katalog->aktuellerEntwurf();
    ASSERT_FALSE(mask.mitRahmen);
    QTemporaryDir target;
    builder->setSavePathChooser(
        [&](QWidget*, const QString&, const QString&) { return target.filePath(QStringLiteral("Layout.xml")); });
    builder->exportieren();
    ASSERT_EQ(builder->hinweis(), QStringLiteral("Saved: Layout.xml"));
    const std::vector<SuperSourceBox> made = builder->boxes();
    // Without this, a builder that fell back to the start layout on a switch could pass unnoticed.
    ASSERT_NE(made, SuperSourceBuilderView::startLayout());
    // The mask upload above made calls of its own; they are finished and dropped before the
    // switches are watched.
    runPostedWork();
    fake->clearCalls();

    const struct {
        AppLanguage language;
        QString saved;
    } cases[] = {{AppLanguage::fr, QString()}, {AppLanguage::de, QStringLiteral("Gesichert: Layout.xml")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.language).toStdString());
        const QString before = builder->hinweisLine()->text();
        texts.setLanguage(c.language);
        QCoreApplication::processEvents();
        ASSERT_TRUE(builder && katalog);
        EXPECT_EQ(page.builder(), builder.data());
        EXPECT_EQ(builder->maskenEditor()->katalog(), katalog.data());
        EXPECT_EQ(builder->boxes(), made);
        EXPECT_EQ(builder->editors()[1]->enabledBox()->isChecked(), made[1].isEnabled);
        EXPECT_EQ(builder->hinweis(), texts.render(Message(QStringLiteral("Gesichert: %@"), {QStringLiteral("Layout.xml")})));
        EXPECT_EQ(builder->hinweisLine()->text(), builder->hinweis());
        // The languages run from English to French to German, so the line has to change at each
        // switch; an equal text would mean it was not worded anew.
        EXPECT_NE(builder->hinweisLine()->text(), before);
        if (!c.saved.isEmpty()) {
            EXPECT_EQ(builder->hinweis(), c.saved);
        }
        EXPECT_EQ(katalog->aktuellerEntwurf(), mask);
        EXPECT_EQ(form->currentIndex(), 2);
        EXPECT_EQ(form->currentText(), texts.text(deutscherName(alleMaskenformen.at(2))));
        EXPECT_FALSE(katalog->findChild<QCheckBox*>()->isChecked());
        EXPECT_EQ(katalog->platzPicker()->count(), 3);
        EXPECT_EQ(katalog->platzPicker()->currentIndex(), 2);
        EXPECT_EQ(katalog->hinweis(), texts.render(Message(QStringLiteral("Die Maske liegt auf Platz %@ und vor den "
                                                                          "Fenstern."),
                                                           {QStringLiteral("3")})));
    }
    // Runs work the switches may have posted before looking at the log; the check covers calls of
    // any kind, not just layouts.
    runPostedWork();
    EXPECT_TRUE(fake->calls().empty()) << "nothing is sent";

    // The choice on the pack tab outlived it all.
    page.setTab(PresetTab::animiert);
    ASSERT_TRUE(page.ausgewaehlt().has_value());
    EXPECT_EQ(page.ausgewaehlt()->id, QStringLiteral("p2"));
    EXPECT_EQ(page.chapterStrip()->activeIndex(), 1);
    // The note of the hidden tab followed the language as well, although two of the switches
    // happened while the builder was shown.
    EXPECT_EQ(page.hinweis(), texts.render(PresetActions::applyNote(true, true).value()));
}

// The note after applying stands on the middle line of the buttons beside it.
TEST_F(PageTest, TheNoteStandsOnTheButtonsMiddle)
{
    QTemporaryDir folder;
    writeOnePresetCatalogue(folder.path());
    for (const char* language : {"de", "en", "fr"}) {
        SCOPED_TRACE(language);
        // A Localization for this language alone, handed to the catalogue and the page; the
        // session keeps the fixture's German texts.
        const Localization shown{std::make_shared<MemoryPreferencesStore>(), QStringList{QString::fromLatin1(language)}};
        PresetCatalogStore catalogue(folder.path(), shown);
        PresetsContent page(*session, catalogue, quellen, shown);
        page.resize(1200, 700);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        QTest::mouseClick(page.cards()[0], Qt::LeftButton);
        QTest::mouseClick(page.actionPanel()->applyButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return page.hinweis().has_value(); }));
        test::settleLayout();
        // Fetched after the note has appeared, because the note rebuilds the panel and an earlier
        // pointer would be stale.
        const PresetActionPanel* panel = page.actionPanel();
        const auto* note = panel->findChild<QLabel*>(QStringLiteral("hinweis"));
        ASSERT_NE(note, nullptr);
        const KitButton* apply = panel->applyButton();
        // Compares in the panel's coordinates: the note must begin to the right of the button's
        // right edge. Otherwise a note that had wrapped below could not be meant to share its
        // line.
        ASSERT_GT(note->mapTo(panel, QPoint(0, 0)).x(), apply->mapTo(panel, QPoint(apply->width(), 0)).x())
            << "beside the buttons";
        // Two points of play, because the label and the button differ in height and their centres
        // are rounded to whole points.
        EXPECT_NEAR(note->mapTo(panel, note->rect().center()).y(), apply->mapTo(panel, apply->rect().center()).y(), 2);
    }
}

// A catalogue of one static pack whose presets use all four boxes.
void writeFourBoxCatalogue(const QString& folder)
{
    QStringList presets;
    for (int n = 1; n <= 6; ++n) {
        QStringList boxes;
        // The boxes fill the four quarters: 0 at (-8, 4.5), 1 at (8, 4.5), 2 at (-8, -4.5) and 3
        // at (8, -4.5). Their sources run from Camera1 to Camera4, while the fixture has cameras 1
        // and 2, so two of the fields have no matching input.
        for (int i = 0; i < 4; ++i)
            boxes << QStringLiteral(R"({"i":%1,"on":true,"size":0.5,"x":%2,"y":%3,"crop":false,"cl":0,"cr":0,"ct":0,"cb":0,"src":"Camera%4"})")
                         .arg(i)
                         .arg(i % 2 ? 8 : -8)
                         .arg(i < 2 ? 4.5 : -4.5)
                         .arg(i + 1);
        presets << QStringLiteral(R"({"id":"v%1","boxes":[%2]})").arg(n).arg(boxes.join(u','));
    }
    writeCatalogue(folder, QStringLiteral(R"({"version":1,"packs":[{"id":"still","kind":"static","title":"Layouts",
        "chapters":[{"id":"a","title":"Vier Bilder","presets":[%1]}]}]})")
                               .arg(presets.join(u','))
                               .toUtf8());
}

// At the smallest window, with a preset of four boxes chosen: a whole row of cards shows, and
// every source field stands whole inside the panel (they wrap, nothing scrolls sideways);
// where the room is short the page scrolls as a whole and reaches the panel's foot.
TEST_F(PageTest, AtTheSmallestWindowEveryCardShowsItsControlsWhole)
{
    QTemporaryDir folder;
    writeFourBoxCatalogue(folder.path());
    for (const char* language : {"de", "en", "fr"}) {
        SCOPED_TRACE(language);
        const Localization shown{std::make_shared<MemoryPreferencesStore>(), QStringList{QString::fromLatin1(language)}};
        PresetCatalogStore catalogue(folder.path(), shown);
        PresetsContent page(*session, catalogue, quellen, shown);
        // The room the page has at 980 × 640, below the device's tab and the simulator band.
        page.resize(739, 490);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        ASSERT_EQ(page.cards().size(), 6u);
        QTest::mouseClick(page.cards()[0], Qt::LeftButton);
        test::settleLayout();

        QScrollArea* grid = nullptr;
        // Climbs from a card to the nearest scroll area, which is the one around the cards; the
        // search has to stop there, since the page as a whole scrolls as well.
        for (QWidget* up = page.cards()[0]->parentWidget(); up && !grid; up = up->parentWidget())
            grid = qobject_cast<QScrollArea*>(up);
        ASSERT_NE(grid, nullptr);
        EXPECT_GE(grid->viewport()->height(), page.cards()[0]->height()) << "the first row of pictures shows whole";

        PresetActionPanel* panel = page.actionPanel();
        // One field for the background and one for each of the four boxes.
        ASSERT_EQ(panel->sourceFields().size(), 5u);
        for (QComboBox* field : panel->sourceFields()) {
            ASSERT_TRUE(field->isVisibleTo(&page));
            // The field's rectangle in the panel's coordinates; contains() needs it whole, so a
            // field cut off at the edge fails.
            const QRect place(field->mapTo(panel, QPoint(0, 0)), field->size());
            EXPECT_TRUE(panel->rect().contains(place)) << field->currentText().toStdString();
        }
        for (const QScrollBar* bar : panel->findChildren<QScrollBar*>())
            EXPECT_FALSE(bar->isVisible()) << "nothing in the panel scrolls sideways";
        EXPECT_LE(panel->mapTo(&page, QPoint(panel->width(), 0)).x(), page.width());

        QScrollArea* scroll = page.pageScroll();
        // Measured in the scrolled content and not in the window: a foot below the content's end
        // could not be reached by scrolling.
        const int panelFoot = panel->mapTo(scroll->widget(), QPoint(0, panel->height())).y();
        EXPECT_LE(panelFoot, scroll->widget()->height());
        // Scrolls to the very end and measures again, this time against the visible part.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        test::settleLayout();
        EXPECT_LE(panel->mapTo(scroll->viewport(), QPoint(0, panel->height())).y(), scroll->viewport()->height())
            << "the page scrolls to the panel's foot";
    }
}

// In every language the builder's raster caption stays on the line of its choice, however
// narrow the column; the line after the live switch stands only between it and the raster
// on one row, and shows at no row's end where the header wraps (in French, say).
TEST_F(PageTest, TheRasterCaptionWrapsWithItsChoice)
{
    for (const char* language : {"de", "en", "fr"}) {
        SCOPED_TRACE(language);
        const Localization shown{std::make_shared<MemoryPreferencesStore>(), QStringList{QString::fromLatin1(language)}};
        SuperSourceBuilderView builder(*session, shown);
        builder.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&builder));
        const QString caption = shown.text(QStringLiteral("Raster"));
        QLabel* label = nullptr;
        // Finds the caption by its text in the language shown. Labels inside a TabButton are
        // passed over, as they belong to a tab's title.
        for (QLabel* candidate : builder.findChildren<QLabel*>()) {
            if (candidate->text() == caption && !qobject_cast<TabButton*>(candidate->parentWidget()))
                label = candidate;
        }
        ASSERT_NE(label, nullptr);
        TabStripBase* strip = nullptr;
        // Recognises the raster choice by its three tabs and the title of the first.
        for (TabStripBase* candidate : builder.findChildren<TabStripBase*>()) {
            if (candidate->count() == 3 && candidate->tab(0)->title() == shown.text(rasterLabel(alleRaster[0])))
                strip = candidate;
        }
        ASSERT_NE(strip, nullptr);
        // Tries 45 widths in steps of 10, so the point where the header wraps is crossed wherever
        // the language puts it.
        for (int width = 560; width <= 1000; width += 10) {
            builder.resize(width, 600);
            test::settleLayout();
            const QRect at(label->mapTo(&builder, QPoint(0, 0)), label->size());
            const QRect choice(strip->mapTo(&builder, QPoint(0, 0)), strip->size());
            EXPECT_NEAR(at.center().y(), choice.center().y(), 2) << width;
            EXPECT_LT(at.right(), choice.left()) << width;

            const QRect live(builder.liveBox()->mapTo(&builder, QPoint(0, 0)), builder.liveBox()->size());
            const QRect divider(builder.headerDivider()->mapTo(&builder, QPoint(0, 0)), builder.headerDivider()->size());
            const QRect raster(builder.rasterGroup()->mapTo(&builder, QPoint(0, 0)), builder.rasterGroup()->size());
            // The two stand on one row when the raster begins above the switch's lower edge. Then
            // the divider must have a size and lie between them; on separate rows it must have
            // shrunk to an empty rectangle.
            if (raster.top() < live.bottom()) {
                EXPECT_FALSE(divider.isEmpty()) << width;
                EXPECT_LT(live.right(), divider.left()) << width;
                EXPECT_LT(divider.right(), raster.left()) << width;
            } else {
                EXPECT_TRUE(divider.isEmpty()) << width << ": the divider stands alone at the row's end";
            }
        }
    }
}

// The switcher's refusal stands above the cards without moving a tab, card or button, on
// the pack tabs and the builder's.
TEST_F(PageTest, AnErrorLineMovesNoControl)
{
    QTemporaryDir folder;
    writeOnePresetCatalogue(folder.path());
    PresetCatalogStore catalogue(folder.path(), texts);
    PresetsContent page(*session, catalogue, quellen, texts);
    page.resize(739, 615);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // The two tabs fill the space below the message differently, one with cards and one with the
    // builder, so both are checked.
    for (const PresetTab tab : {PresetTab::statisch, PresetTab::bauen}) {
        SCOPED_TRACE(int(tab));
        page.setTab(tab);
        test::expectMessagesMoveNoControl(page, [&](const std::optional<QString>& message) {
            // Sets or clears the message directly on the session, with no refused call needed. The
            // check after it confirms that the line really came or went; without that, controls
            // standing still would prove nothing.
            session->setErrorMessage(test::verbatimOf(message));
            EXPECT_EQ(page.statusTexts().isEmpty(), !message.has_value());
        });
    }
}

// The builder's note ("Gesichert: …", "Layout liegt am Mischer.") comes and goes below its
// buttons without moving them or shrinking the canvas, in German and in French, in the page
// area of the smallest window.
TEST_F(PageTest, TheBuildersNoteMovesNoButtonNorTheCanvas)
{
    QTemporaryDir folder;
    writeOnePresetCatalogue(folder.path());
    for (const char* language : {"de", "fr"}) {
        SCOPED_TRACE(language);
        const Localization shown {std::make_shared<MemoryPreferencesStore>(), QStringList {QString::fromLatin1(language)}};
        PresetCatalogStore catalogue(folder.path(), shown);
        PresetsContent page(*session, catalogue, quellen, shown);
        page.resize(739, 615);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        page.setTab(PresetTab::bauen);
        SuperSourceBuilderView* builder = page.builder();
        ASSERT_NE(builder, nullptr);
        test::settleLayout();
        // Taken once before the first note; the later comparisons all go back to it, so small
        // shifts cannot add up unnoticed.
        const auto before = test::controlPlaces(page);
        const QSize canvas = builder->canvas()->size();

        const QString path = folder.filePath(QStringLiteral("Layout.xml"));
        builder->setSavePathChooser([&](QWidget*, const QString&, const QString&) { return path; });
        builder->exportieren();
        ASSERT_TRUE(builder->hinweis().has_value());
        test::settleLayout();
        // Compares with an empty list instead of a yes or no, so a failure names the controls that
        // moved.
        EXPECT_EQ(test::movedControls(before, test::controlPlaces(page)), QStringList {});
        EXPECT_EQ(builder->canvas()->size(), canvas);

        builder->anwenden();
        const QString applied = shown.text(QStringLiteral("Layout liegt am Mischer."));
        // The export's note is still there, so waiting for just any note would end at once; the
        // test waits for this very wording.
        ASSERT_TRUE(test::waitUntil([&] { return builder->hinweis() == applied; }));
        test::settleLayout();
        EXPECT_EQ(test::movedControls(before, test::controlPlaces(page)), QStringList {});
        // Checks the way back too: the note disappearing must not pull the buttons up.
        builder->zuruecksetzen();
        ASSERT_FALSE(builder->hinweis().has_value());
        test::settleLayout();
        EXPECT_EQ(test::movedControls(before, test::controlPlaces(page)), QStringList {});
        EXPECT_EQ(builder->canvas()->size(), canvas);
    }
}

// The slot beside "Als Macro anlegen" names the macro the record button will write over,
// and it sits in no scroll area but the page's: a wheel turn over it without the focus changes nothing;
// once a click gave it the focus, the wheel chooses the slot.
TEST_F(PageTest, AStrayWheelTurnLeavesTheMacroSlotAlone)
{
    // Kept for the whole test, since both wheel turns below have to meet it.
    const ScrollWheelGuard guard;
    QTemporaryDir folder;
    writeOnePresetCatalogue(folder.path());
    PresetCatalogStore catalogue(folder.path(), texts);
    PresetsContent page(*session, catalogue, quellen, texts);
    page.resize(980, 640);
    page.show();
    page.activateWindow();
    // Waits for the window to be active and not merely exposed, because the test is about which
    // widget has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    ASSERT_EQ(page.tab(), PresetTab::statisch);
    ASSERT_EQ(page.cards().size(), 1u);
    QTest::mouseClick(page.cards()[0], Qt::LeftButton);
    ASSERT_TRUE(page.actionPanel()->recordButton()->isEnabled());
    // Choosing the card built the panel anew; it shows once the layout ran.
    ASSERT_TRUE(test::waitUntil([&] { return page.actionPanel()->macroSlotField()->isVisible(); }));
    QSpinBox* slot = page.actionPanel()->macroSlotField();
    ASSERT_EQ(slot->value(), 1);
    ASSERT_FALSE(slot->hasFocus());
    // Looks at each ancestor: a scroll area closer to the field than the page's own would take the
    // wheel turn for itself.
    for (const QWidget* up = slot->parentWidget(); up; up = up->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up)) {
            ASSERT_EQ(area, page.pageScroll()) << "in no scroll area but the page's own";
        }
    }

    // The same turn takes the slot from 1 to 4 at the end of the test, so it is one that would
    // show here if it got through.
    test::turnWheelOver(*slot, -3);
    EXPECT_EQ(slot->value(), 1);
    EXPECT_FALSE(slot->hasFocus()) << "the wheel gives no focus";
    const auto recordedSlots = [&] {
        std::vector<FakeSwitcherClient::Argument> written;
        for (const auto& call : fake->callsTo(QStringLiteral("recordSuperSourceMacro")))
            written.push_back(call.arguments[0]);
        return written;
    };
    QTest::mouseClick(page.actionPanel()->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return page.hinweis().has_value(); }));
    // The page counts slots from 1 and the switcher from 0, so slot 1 is sent as 0.
    EXPECT_EQ(recordedSlots(), std::vector<FakeSwitcherClient::Argument>{std::int64_t(0)}) << "written to slot 1";

    // The note rebuilt the panel.
    ASSERT_TRUE(test::waitUntil([&] { return page.actionPanel()->macroSlotField()->isVisible(); }));
    // The old pointer belongs to the panel that was replaced, so the field is fetched anew.
    slot = page.actionPanel()->macroSlotField();
    ASSERT_EQ(slot->value(), 1);
    QTest::mouseClick(slot, Qt::LeftButton);
    ASSERT_TRUE(slot->hasFocus()) << "a click gives the focus";
    test::turnWheelOver(*slot, -3);
    EXPECT_EQ(slot->value(), 4);
}

// Many chapters run past the edge of a narrow page: the strip scrolls with the look's slim
// bar, without arrow buttons.
TEST_F(PageTest, AnOverflowingChapterStripScrollsWithASlimBar)
{
    QTemporaryDir folder;
    QStringList chapters;
    // Twelve long titles, far wider than the 700 points of the page. The chapters hold no presets,
    // since only the strip is looked at.
    for (int i = 1; i <= 12; ++i)
        chapters << QStringLiteral(R"({"id":"c%1","title":"Ein langes Kapitel %1","presets":[]})").arg(i);
    writeCatalogue(folder.path(),
                   QStringLiteral(R"({"version":1,"packs":[{"id":"still","kind":"static","title":"Layouts","chapters":[%1]}]})")
                       .arg(chapters.join(QLatin1Char(',')))
                       .toUtf8());
    PresetCatalogStore catalogue(folder.path(), texts);
    PresetsContent page(*session, catalogue, quellen, texts);
    page.resize(700, 640);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_NE(page.chapterStrip(), nullptr);
    QScrollArea* strip = nullptr;
    // Finds the scroll area around the strip itself, the first one met on the way up.
    for (QWidget* up = page.chapterStrip()->parentWidget(); up && !strip; up = up->parentWidget())
        strip = qobject_cast<QScrollArea*>(up);
    ASSERT_NE(strip, nullptr);
    QScrollBar* bar = strip->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible()) << "the chapters overflow the page";
    EXPECT_LE(bar->height(), 10);
    // Asks the style for the arrow button's place. The option is filled by hand because the bar's
    // own initStyleOption is protected; the horizontal state flag is set along with the
    // orientation, as styles may read either.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.pageStep = bar->pageStep();
    option.rect = bar->rect();
    // A width of 0 or less means the style gives the arrow no room.
    EXPECT_LE(bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar).width(), 0);
    // The whole strip stays reachable above the bar.
    EXPECT_LE(page.chapterStrip()->height() + bar->height(), strip->height());
}

TEST_F(PageTest, TheSuperSourceRowFollowsTheSwitcher)
{
    QTemporaryDir folder;
    PresetCatalogStore catalogue(folder.path(), texts); // nothing there: a load error
    PresetsContent page(*session, catalogue, quellen, texts);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(catalogue.loadError().has_value());
    EXPECT_EQ(page.statusTexts(), QStringList{*catalogue.loadError()});
    // With a single SuperSource there is nothing to choose, so no chooser exists at all.
    EXPECT_EQ(page.superSourceChooser(), nullptr);

    SuperSourceState second;
    second.index = 1;
    // Changing the script alone has no effect on the page; the session learns of the second
    // SuperSource through the refresh.
    fake->script.superSources.push_back(second);
    test::runTask(session->refreshSuperSources());
    ASSERT_NE(page.superSourceChooser(), nullptr);
    ASSERT_EQ(page.superSourceChooser()->count(), 2);
    // The choice is kept by the session and not just by the row, which is why it is read from
    // there.
    QTest::mouseClick(page.superSourceChooser()->tab(1), Qt::LeftButton);
    EXPECT_EQ(session->selectedSuperSourceIndex(), 1);

    // With none left, the page has to say so in a status line.
    fake->script.superSources.clear();
    test::runTask(session->refreshSuperSources());
    EXPECT_TRUE(page.statusTexts().contains(QStringLiteral("Dieser Switcher meldet keinen SuperSource.")));
}

TEST_F(PageTest, MaskEditorOffersArtSourcesAndUploadsAMaskShowingProgress)
{
    MaskenEditor editor(*session, texts);
    editor.show();
    QComboBox* fill = editor.fillPicker();
    ASSERT_EQ(fill->count(), 4); // keine, the media player first, then the cameras
    EXPECT_EQ(fill->itemText(1), QStringLiteral("Media Player 1"));
    EXPECT_EQ(fill->itemText(2), QStringLiteral("Kamera 1"));

    // Entry 0 is already the fill, so choosing it again changes nothing and must not reach the
    // switcher.
    fill->activated(0); // already the fill: nothing sent
    test::spinFor(std::chrono::milliseconds(30));
    EXPECT_TRUE(fake->callsTo(QStringLiteral("setSuperSourceArt")).empty());
    editor.foregroundBox()->click();
    ASSERT_TRUE(test::waitUntil([&] { return !fake->callsTo(QStringLiteral("setSuperSourceArt")).empty(); }));

    Formenkatalog* katalog = editor.katalog();
    QComboBox* slot = katalog->platzPicker();
    ASSERT_EQ(slot->count(), 3);
    // This slot is occupied but has no name in the fixture, so the word comes from the flag.
    EXPECT_EQ(slot->itemText(1), QStringLiteral("Platz 2 — belegt"));
    EXPECT_EQ(slot->itemText(2), QStringLiteral("Platz 3 — frei"));
    slot->activated(2);
    ASSERT_TRUE(katalog->ladenButton()->isEnabled());

    // Has to be set before laden(), so that the upload stays open while the button's running state
    // is checked.
    fake->hold(QStringLiteral("uploadStill"));
    katalog->laden();
    EXPECT_TRUE(katalog->laeuft());
    EXPECT_EQ(katalog->ladenButton()->title(), QStringLiteral("Wird geladen …"));
    EXPECT_FALSE(katalog->ladenButton()->isEnabled());
    // Makes sure the upload has reached the fake, and so has its slot, before the list is changed
    // below.
    ASSERT_TRUE(test::waitUntil([&] { return fake->waitingCalls(QStringLiteral("uploadStill")) == 1; }));
    slot->activated(0); // a later choice does not change the note of this upload
    ASSERT_TRUE(fake->releaseOldest(QStringLiteral("uploadStill")));
    ASSERT_TRUE(test::waitUntil([&] { return !katalog->laeuft(); }));
    // The note names slot 3, where the upload went, although the list has stood on the first slot
    // since.
    EXPECT_EQ(katalog->hinweis(), QStringLiteral("Die Maske liegt auf Platz 3 und vor den Fenstern."));
    EXPECT_EQ(katalog->ladenButton()->title(), QStringLiteral("In den Mischer laden"));
}

} // namespace
} // namespace velvorn
