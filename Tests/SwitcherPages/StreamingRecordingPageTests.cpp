/*
 * Tests the streaming and recording panels of one page in both directions: from typed text to the
 * settings the client receives, and from reported status to buttons and lines. The fixture
 * supplies a session over the fake client or a simulator, and the page is built over it. A click
 * is followed by a wait, because the call and its outcome arrive later. What was saved is read
 * from the calls the fake recorded, not from the page. A refusal becomes the session's error
 * message, which the streaming panel shows in the language of the page.
 */
#include "ATEM/Pages/StreamingPanel.h"
#include "ATEM/Pages/StreamingRecordingPage.h"
#include "PageTestSupport.h"
#include "Support/ControlPlaces.h"
#include "UI/KitButton.h"
#include "Support/MessageText.h"
#include "UI/MessageLine.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// Adds saving through the streaming panel to the fixture: saveWith clicks and waits for the call,
// savedStreaming then reads what that call carried.
class StreamingPageTest : public PageTest {
protected:
    StreamingSettings savedStreaming() const
    {
        const auto calls = fake->callsTo(QStringLiteral("setStreamingSettings"));
        // EXPECT does not leave the function, and ASSERT cannot be used where a value is returned.
        // With no call recorded, the test fails here and the line below returns default settings
        // without touching the empty list.
        EXPECT_FALSE(calls.empty());
        return calls.empty() ? StreamingSettings{} : std::get<StreamingSettings>(calls.back().arguments.front());
    }

    // A failing ASSERT in here leaves only this helper, so the calling test goes on with its own
    // checks.
    void saveWith(StreamingPanel& panel, const QString& video, const QString& audio)
    {
        panel.videoField()->setText(video);
        panel.audioField()->setText(audio);
        // Earlier saves stay in the fake's record, so the wait below looks for one call more than
        // before, not for exactly one.
        const auto before = fake->callsTo(QStringLiteral("setStreamingSettings")).size();
        QTest::mouseClick(panel.saveButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return fake->callsTo(QStringLiteral("setStreamingSettings")).size() == before + 1; }));
        // Leaves time for the outcome of the call to reach the fields, which callers read right
        // afterwards.
        spinFor(10ms);
    }
};

} // namespace

TEST_F(StreamingPageTest, FieldsLoadTheSettingsAndSaveTheParsedRates)
{
    // Both rates are finer than the fields can show, which have one decimal of Mbit/s and whole
    // kbit/s. Saving them untouched therefore changes 4,550,000 to 4,500,000 and 127,500 to
    // 127,000.
    fake->script.streamingSettings = {QStringLiteral("Twitch"), QStringLiteral("rtmp://live.example/app"),
                                      QStringLiteral("geheim-123"), 4'550'000, 127'500};
    auto session = makeFakeSession();
    StreamingRecordingPage page(*session, texts);
    StreamingPanel* panel = page.streamingPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->serviceField()->text(), QStringLiteral("Twitch"));
    // The window's decimal sign: a German window writes a comma.
    EXPECT_EQ(panel->videoField()->text(), QStringLiteral("4,5"));
    EXPECT_EQ(panel->audioField()->text(), QStringLiteral("127"));
    EXPECT_EQ(panel->keyField()->echoMode(), QLineEdit::Password);

    // Saved unchanged: the rates as shown.
    saveWith(*panel, panel->videoField()->text(), panel->audioField()->text());
    // The call carries all settings at once, so the key has to go out whole although its field
    // hides it.
    EXPECT_EQ(savedStreaming(), (StreamingSettings{QStringLiteral("Twitch"), QStringLiteral("rtmp://live.example/app"),
                                                   QStringLiteral("geheim-123"), 4'500'000, 127'000}));
    // The saved value came back as the session's: the fields show it normalised.
    saveWith(*panel, QStringLiteral("4,5"), QStringLiteral("+64"));
    EXPECT_EQ(savedStreaming().videoBitrateBitsPerSecond, 4'500'000);
    EXPECT_EQ(savedStreaming().audioBitrateBitsPerSecond, 64'000);
    EXPECT_EQ(panel->videoField()->text(), QStringLiteral("4,5"));
    // The typed plus sign is gone, because the field was written anew from the stored 64,000.
    EXPECT_EQ(panel->audioField()->text(), QStringLiteral("64"));

    // Both numbers are too large for 64 bits, so the defaults are saved. They also replace the
    // typed text, and "1e400" becomes "6,0".
    saveWith(*panel, QStringLiteral("1e400"), QStringLiteral("99999999999999999999"));
    EXPECT_EQ(savedStreaming().videoBitrateBitsPerSecond, 6'000'000);
    EXPECT_EQ(savedStreaming().audioBitrateBitsPerSecond, 128'000);
    EXPECT_EQ(panel->videoField()->text(), QStringLiteral("6,0"));

    // A negative rate goes to the switcher, whose refusal shows in the error line.
    fake->failWith(QStringLiteral("setStreamingSettings"),
                   SwitcherClientError::operationFailed(QStringLiteral("Bitrate außerhalb des Bereichs.")));
    saveWith(*panel, QStringLiteral("-2"), QStringLiteral("128"));
    // The fake records a call even when it refuses it, so the rate can be checked here.
    EXPECT_EQ(savedStreaming().videoBitrateBitsPerSecond, -2'000'000);
    ASSERT_TRUE(waitUntil([&] { return !panel->errorLine()->isEmpty(); }));
    EXPECT_EQ(panel->errorLine()->text(), QStringLiteral("Bitrate außerhalb des Bereichs."));
    // A field rewritten from the rate would read "-2,0", so the bare "-2" shows that a refused
    // save leaves it alone.
    EXPECT_EQ(panel->videoField()->text(), QStringLiteral("-2")); // kept as typed

    // The key is never shown in the clear, not even in a tooltip.
    for (const QWidget* widget : page.findChildren<QWidget*>()) {
        EXPECT_FALSE(widget->toolTip().contains(QStringLiteral("geheim")));
        // Labels are checked for their text as well. The key field is a QLineEdit and no QLabel,
        // so the key it holds does not count here.
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            EXPECT_FALSE(label->text().contains(QStringLiteral("geheim")));
        }
    }
}

TEST_F(StreamingPageTest, ANewSettingOverwritesTheEditOnlyWhenTheValueChanged)
{
    auto session = makeFakeSession();
    StreamingRecordingPage page(*session, texts);
    StreamingPanel* panel = page.streamingPanel();
    // An edit that has not been saved. The script still has the URL that was read when the session
    // connected.
    panel->urlField()->setText(QStringLiteral("rtmp://halb"));
    // The session publishing the same settings again leaves the typing alone.
    runTask(session->refreshStreaming());
    EXPECT_EQ(panel->urlField()->text(), QStringLiteral("rtmp://halb"));
    // Now the switcher's own value differs from the one last loaded, so it wins over the unsaved
    // edit.
    fake->script.streamingSettings.url = QStringLiteral("rtmp://neu");
    runTask(session->refreshStreaming());
    EXPECT_EQ(panel->urlField()->text(), QStringLiteral("rtmp://neu"));
}

TEST_F(StreamingPageTest, StatusDecidesTheButtonsAndLines)
{
    // The prefix and the target disks. Because there are disks, the row that lists them has to be
    // visible.
    fake->script.recordingSettings = {QStringLiteral("Show"), {QStringLiteral("SSD 1"), QStringLiteral("USB")}};
    auto session = makeFakeSession();
    StreamingRecordingPage page(*session, texts);
    StreamingPanel* stream = page.streamingPanel();
    RecordingPanel* record = page.recordingPanel();
    EXPECT_EQ(record->prefixField()->text(), QStringLiteral("Show"));
    EXPECT_TRUE(record->diskRow()->isVisibleTo(record));
    const QStringList shown = visibleTexts(*record);
    EXPECT_TRUE(shown.contains(QStringLiteral("Ziel-Laufwerke:")));

    // Whether each panel shows Stop in the given state. For streaming, Start is expected to be the
    // exact opposite.
    struct Case {
        MediaTransportState state;
        bool streamStops;
        bool recordStops;
    };
    using S = MediaTransportState;
    // The two panels differ only while connecting, where a stream can be stopped and a recording
    // cannot.
    for (const Case c : {Case{S::idle, false, false}, Case{S::connecting, true, false}, Case{S::active, true, true},
                         Case{S::stopping, false, false}, Case{S::error, false, false}}) {
        SCOPED_TRACE(int(c.state));
        fake->yieldEvent(SwitcherClientEvent::streamingStatusChanged({c.state, 65, 0, 5'800'000}));
        fake->yieldEvent(SwitcherClientEvent::recordingStatusChanged({c.state, 3725, 95}));
        // The recording event is yielded second, so the wait looks at the recording and takes the
        // streaming event before it as handled.
        ASSERT_TRUE(waitUntil([&] { return session->recordingStatus().state == c.state; }));
        // Visibility is asked relative to the panel, because the page itself is never shown in
        // this test.
        EXPECT_EQ(stream->stopButton()->isVisibleTo(stream), c.streamStops);
        EXPECT_EQ(stream->startButton()->isVisibleTo(stream), !c.streamStops);
        EXPECT_EQ(record->stopButton()->isVisibleTo(record), c.recordStops);
        // Each event carries a duration, yet the lines have text only in the active state.
        EXPECT_EQ(!stream->statusLine()->isEmpty(), c.state == S::active);
        EXPECT_EQ(!record->statusLine()->isEmpty(), c.state == S::active);
    }
    // The loop ended in the error state with empty lines, so both report active once more before
    // the wording is checked.
    fake->yieldEvent(SwitcherClientEvent::streamingStatusChanged({S::active, 65, 0, 5'800'000}));
    fake->yieldEvent(SwitcherClientEvent::recordingStatusChanged({S::active, 3725, 95}));
    ASSERT_TRUE(waitUntil([&] {
        return session->streamingStatus().state == S::active && session->recordingStatus().state == S::active;
    }));
    EXPECT_EQ(stream->statusLine()->text(), QStringLiteral("01:05 · 5,8 Mbit/s · 0 Frames verworfen"));
    EXPECT_EQ(record->statusLine()->text(), QStringLiteral("1:02:05  · noch 95 min"));

    // The prefix is saved as typed, with the session's disks.
    record->prefixField()->setText(QStringLiteral(" Probe "));
    // Empties the record, so that front() below is the call of this click.
    fake->clearCalls();
    QTest::mouseClick(record->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !fake->callsTo(QStringLiteral("setRecordingSettings")).empty(); }));
    EXPECT_EQ(std::get<RecordingSettings>(fake->callsTo(QStringLiteral("setRecordingSettings")).front().arguments.front()),
              (RecordingSettings{QStringLiteral(" Probe "), {QStringLiteral("SSD 1"), QStringLiteral("USB")}}));
}

TEST_F(StreamingPageTest, ASimulatorRefusesToStartAndTheStreamingPanelSaysSo)
{
    auto session = makeSimulatedSession();
    StreamingRecordingPage page(*session, texts);
    // The click is in the recording panel, but the refusal appears in the streaming panel, whose
    // error line shows the session's message for both.
    QTest::mouseClick(page.recordingPanel()->startButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page.streamingPanel()->errorLine()->isEmpty(); }));
    EXPECT_EQ(page.streamingPanel()->errorLine()->text(), QStringLiteral("Ein Simulator kann nicht aufnehmen."));
    QTest::mouseClick(page.streamingPanel()->startButton(), Qt::LeftButton);
    // The line still holds the refusal to record, so waiting for any text would end at once. The
    // wait has to be for the new words.
    ASSERT_TRUE(waitUntil([&] {
        return page.streamingPanel()->errorLine()->text() == QStringLiteral("Ein Simulator kann nicht streamen.");
    }));
}

// The session keeps the German refusal; each language's page shows it in its own words, also
// after the language changed and the window built its pages anew.
TEST_F(StreamingPageTest, TheRefusalReadsInTheLanguageOfThePageThatShowsIt)
{
    auto session = makeSimulatedSession();
    {
        // This page ends with the block, so only the session can carry the refusal to the pages
        // built below.
        StreamingRecordingPage page(*session, texts);
        QTest::mouseClick(page.streamingPanel()->startButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !page.streamingPanel()->errorLine()->isEmpty(); }));
    }
    EXPECT_EQ(test::germanOf(session->errorMessage()), QStringLiteral("Ein Simulator kann nicht streamen."));
    const struct {
        AppLanguage language;
        QString shown;
    } languages[] = {{AppLanguage::en, QStringLiteral("A simulator cannot stream.")},
                     {AppLanguage::fr, QStringLiteral("Un simulateur ne peut pas diffuser en streaming.")},
                     {AppLanguage::de, QStringLiteral("Ein Simulator kann nicht streamen.")}};
    for (const auto& each : languages) {
        // Set before the page is built, so this checks the words of a new page and not the change
        // of a standing one.
        texts.setLanguage(each.language);
        StreamingRecordingPage page(*session, texts);
        // Read without a wait, so the page has to fill the line while it is being built.
        EXPECT_EQ(page.streamingPanel()->errorLine()->text(), each.shown) << rawValue(each.language).toStdString();
    }
}

TEST_F(StreamingPageTest, NoPanelsWithoutAConnectionButTheNotice)
{
    auto session = std::make_unique<ATEMSession>(QUuid::createUuid(), QStringLiteral("10.0.0.9"), QString(), QString(),
                                                 fake, texts);
    // Built before the connection exists, so the panels have to appear on the standing page once
    // the session connects below.
    StreamingRecordingPage page(*session, texts);
    EXPECT_EQ(page.streamingPanel(), nullptr);
    EXPECT_TRUE(visibleTexts(page).contains(notConnectedNotice));

    // Both notices present: only the streaming one.
    fake->failWith(QStringLiteral("fetchStreamingStatus"), SwitcherClientError::operationFailed(QStringLiteral("Streaming unbekannt.")));
    fake->failWith(QStringLiteral("fetchRecordingStatus"), SwitcherClientError::operationFailed(QStringLiteral("Recording unbekannt.")));
    runTask(session->connect());
    // Waits for the recording notice too, because the choice between the two can only be judged
    // when both are there.
    ASSERT_TRUE(waitUntil([&] { return session->recordingNotice().has_value() && page.streamingPanel(); }));
    EXPECT_TRUE(waitUntil([&] { return page.noticeLine()->text() == QStringLiteral("Streaming unbekannt."); }))
        << page.noticeLine()->text().toStdString();
    // Looks a second time after a pause, so that a recording notice that replaced the line late
    // would be noticed.
    spinFor(20ms);
    EXPECT_EQ(page.noticeLine()->text(), QStringLiteral("Streaming unbekannt."));
    EXPECT_FALSE(page.noticeLine()->isEmpty());
}

// The error line and the status lines of a running stream or recording keep their room: a
// message moves no field or button, and Stop stands where Start stood.
TEST_F(StreamingPageTest, MessagesAndStatusLinesMoveNoControl)
{
    auto session = makeFakeSession();
    StreamingRecordingPage page(*session, texts);
    StreamingPanel* stream = page.streamingPanel();
    RecordingPanel* record = page.recordingPanel();
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(record, nullptr);
    // A fixed size and a shown page give the layout real positions to compare.
    page.resize(739, 615);
    page.show();
    expectMessagesMoveNoControl(page, [&](const std::optional<QString>& message) {
        // Sets the message, or clears it when there is none. The check after it makes sure that
        // the line really followed, since controls that stay put would otherwise prove nothing.
        session->setErrorMessage(test::verbatimOf(message));
        EXPECT_EQ(stream->errorLine()->text().isEmpty(), !message.has_value());
    });

    // Gives a control's place in page coordinates, so that controls with different parents can be
    // compared.
    const auto placeOf = [&](const QWidget* control) { return control->mapTo(&page, QPoint(0, 0)); };
    // The places are read while Start is still shown, because a layout does not position a hidden
    // widget.
    const QPoint streamStart = placeOf(stream->startButton());
    const QPoint recordStart = placeOf(record->startButton());
    const QPoint save = placeOf(stream->saveButton());
    using S = MediaTransportState;
    fake->yieldEvent(SwitcherClientEvent::streamingStatusChanged({S::active, 65, 0, 5'800'000}));
    fake->yieldEvent(SwitcherClientEvent::recordingStatusChanged({S::active, 3725, 95}));
    ASSERT_TRUE(waitUntil([&] {
        return session->streamingStatus().state == S::active && session->recordingStatus().state == S::active;
    }));
    // The events changed texts and swapped the buttons, so the layout has to settle before places
    // are read again.
    settleLayout();
    // Both lines have to hold text by now, or the unmoved controls below would say nothing about
    // them.
    EXPECT_FALSE(stream->statusLine()->isEmpty());
    EXPECT_FALSE(record->statusLine()->isEmpty());
    EXPECT_EQ(placeOf(stream->stopButton()), streamStart);
    EXPECT_EQ(placeOf(record->stopButton()), recordStart);
    EXPECT_EQ(placeOf(stream->saveButton()), save);
}

// A change of language keeps the page, its panels and what was typed into them, and saves
// nothing: the refusal shown and the stored rate read in the new language, a rate the user
// typed stays as typed, and Speichern afterwards saves what was typed.
TEST_F(StreamingPageTest, ALanguageSwitchKeepsThePanelsAndWhatWasTyped)
{
    fake->script.streamingSettings = {QStringLiteral("Twitch"), QStringLiteral("rtmp://live.example/app"),
                                      QStringLiteral("geheim-123"), 4'550'000, 127'500};
    // Makes the click on Start fail, so that the error line has a message whose words must follow
    // the language.
    fake->failWith(QStringLiteral("startStreaming"), SwitcherClientError::operationFailed(QStringLiteral("Abgelehnt.")));
    auto session = makeFakeSession();
    StreamingRecordingPage page(*session, texts);
    page.resize(980, 640);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // The focus checks below need an active window, because hasFocus is false in any other.
    QApplication::setActiveWindow(&page);
    // These turn null if a language switch destroys the panels, which the loop checks before it
    // uses them.
    const QPointer<StreamingPanel> streaming = page.streamingPanel();
    const QPointer<RecordingPanel> recording = page.recordingPanel();
    QTest::mouseClick(streaming->startButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !streaming->errorLine()->isEmpty(); }));
    streaming->urlField()->setText(QStringLiteral("rtmp://halb"));
    recording->prefixField()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(recording->prefixField(), QStringLiteral("Probe"));
    // Drops the refused start, so that a call found after the switches can only come from them.
    fake->clearCalls();

    // The video field was not touched, so the stored 4,550,000 is written with each language's own
    // sign: 4.5 in English, 4,5 in French and German.
    const struct {
        AppLanguage language;
        QString video;
        QString start;
    } steps[] = {{AppLanguage::en, QStringLiteral("4.5"), QStringLiteral("Start stream")},
                 {AppLanguage::fr, QStringLiteral("4,5"), QStringLiteral("Démarrer le stream")},
                 {AppLanguage::de, QStringLiteral("4,5"), QStringLiteral("Stream starten")}};
    for (const auto& step : steps) {
        SCOPED_TRACE(rawValue(step.language).toStdString());
        texts.setLanguage(step.language);
        ASSERT_TRUE(streaming && recording) << "a switch must keep the panels";
        EXPECT_EQ(page.streamingPanel(), streaming.data());
        EXPECT_EQ(streaming->startButton()->title(), step.start);
        EXPECT_EQ(streaming->videoField()->text(), step.video);
        EXPECT_EQ(streaming->urlField()->text(), QStringLiteral("rtmp://halb"));
        // The session's message is rendered in the current language, so it must still be set after
        // the switch.
        EXPECT_EQ(streaming->errorLine()->text(), texts.render(*session->errorMessage()));
        EXPECT_EQ(recording->prefixField()->placeholderText(), texts.text(QStringLiteral("Präfix")));
        EXPECT_EQ(recording->prefixField()->text(), QStringLiteral("Probe"));
        EXPECT_TRUE(recording->prefixField()->hasFocus());
    }
    // A rate typed by the user is the user's, in any language.
    streaming->videoField()->selectAll();
    // The first key replaces the selected text, so the field holds just "3,0". Key events also
    // mark the field as edited by the user, which setText would not do.
    QTest::keyClicks(streaming->videoField(), QStringLiteral("3,0"));
    texts.setLanguage(AppLanguage::en);
    // An untouched rate would now be written with a point. The comma stays because this text was
    // typed.
    EXPECT_EQ(streaming->videoField()->text(), QStringLiteral("3,0"));
    // Leaves time for a save that a switch had only queued, so that the empty record below counts.
    spinFor(20ms);
    EXPECT_TRUE(fake->calls().empty()) << "a switch saved something";

    // The prefix was typed before the switches, so this shows that it is still what gets saved and
    // not only what is displayed.
    QTest::mouseClick(recording->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !fake->callsTo(QStringLiteral("setRecordingSettings")).empty(); }));
    EXPECT_EQ(std::get<RecordingSettings>(fake->callsTo(QStringLiteral("setRecordingSettings")).back().arguments.front())
                  .filenamePrefix,
              QStringLiteral("Probe"));
}
