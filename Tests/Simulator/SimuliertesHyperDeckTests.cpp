/*
 * Drives the simulated HyperDeck through its models, its empty state, recording, transport,
 * formatting and the USB-C disk. The fixture works on a connected deck and watches two outputs:
 * the event stream, emptied with drainEvents(), and the states the callback stores in
 * rueckmeldungen. Commands that must be refused are compared by the kind of their error, followed
 * in several places by a check of what the refusal left unchanged. Slots are numbered from 1, and
 * the USB-C disk, where the model has the port, is the last one.
 */
#include "Simulator/HyperDeckModelle.h"
#include "Simulator/SimuliertesHyperDeck.h"
#include "Simulator/SimulatorTestSupport.h"

#include <QRegularExpression>

namespace velvorn {
namespace {

using simtest::Rueckmeldungen;
using test::drainEvents;
using test::errorOf;
using test::runTask;
using Kind = HyperDeckClientError::Kind;

// Runs the task and reduces its error to the kind. A task that ends without such an error gives
// nullopt, so a comparison with an expected kind then fails.
template <typename T>
std::optional<Kind> failure(QCoro::Task<T> task)
{
    const auto error = errorOf<HyperDeckClientError>(std::move(task));
    return error ? std::optional(error->kind()) : std::nullopt;
}

// Looks a model up by its exact name. An unknown name throws with that name in the message, so a
// typo in a test does not lead to reading past the end of the list.
const HyperDeckModell& modell(const QString& name)
{
    const auto& alle = HyperDeckModelle::alle();
    const auto found = std::find_if(alle.begin(), alle.end(), [&](const HyperDeckModell& m) { return m.name == name; });
    if (found == alle.end())
        throw std::invalid_argument(name.toStdString());
    return *found;
}

class SimuliertesHyperDeckTest : public ::testing::Test {
protected:
    // The order matters: the events of connecting are drained and the callback is installed last,
    // so the tests count only what they cause themselves.
    SimuliertesHyperDeckTest()
    {
        runTask(deck.connect(QString(), 0));
        drainEvents(deck.updates());
        deck.beobachten(rueckmeldungen.beobachter());
    }

    // Searches by id, not by position, and throws when the id is missing. The result is read-only;
    // tests that alter a slot copy it and give it back through einschubSetzen().
    const HyperDeckSlot& slot(std::int64_t id) const
    {
        for (const HyperDeckSlot& s : deck.stand().slotList)
            if (s.id == id)
                return s;
        throw std::out_of_range("slot");
    }

    SimuliertesHyperDeck deck{modell("HyperDeck Studio 4K Pro")};
    Rueckmeldungen<HyperDeckSnapshot> rueckmeldungen;
};

TEST(HyperDeckModelleTest, NineModelsInThreeGroups)
{
    ASSERT_EQ(HyperDeckModelle::aktuell().size(), 4u);
    ASSERT_EQ(HyperDeckModelle::aelter().size(), 4u);
    ASSERT_EQ(HyperDeckModelle::shuttle().size(), 1u);
    ASSERT_EQ(HyperDeckModelle::alle().size(), 9u);
    // The groups follow one another in the full list: positions 0 to 3 are the current models and
    // position 4 is the first older one.
    EXPECT_EQ(HyperDeckModelle::alle().at(4), HyperDeckModelle::aelter().front());
    EXPECT_EQ(HyperDeckModelle::voreinstellung(),
              (HyperDeckModell{"HyperDeck Studio 4K Pro", 2, 2, true, "2160p60"}));
    EXPECT_EQ(modell("HyperDeck Studio HD Pro").maximal, QString::fromUtf8("2160p30 \xC2\xB7 1080p60"));
    EXPECT_EQ(HyperDeckModelle::shuttle().front(),
              (HyperDeckModell{"HyperDeck Shuttle HD", 0, 1, true, QString::fromUtf8("1080p60 \xC2\xB7 2K DCI")}));
    const HyperDeckModell& pro = HyperDeckModelle::voreinstellung();
    EXPECT_EQ(pro.einschuebe(), 4);
    // The SSD bays come first, so of the four slots 1 and 2 take SSDs and 3 and 4 do not.
    EXPECT_TRUE(pro.istSSD(2));
    EXPECT_FALSE(pro.istSSD(3));
}

TEST(SimuliertesHyperDeckEmptyStateTest, SlotOneIsMountedAndTheTransportStandsOnIt)
{
    const HyperDeckSnapshot pro = SimuliertesHyperDeck::leererStand(HyperDeckModelle::voreinstellung(), false);
    EXPECT_EQ(pro.device, (HyperDeckDevice{"1.11", "HyperDeck Studio 4K Pro", "", "8.2", "HyperDeck Studio 4K Pro", 4}));
    ASSERT_EQ(pro.slotList.size(), 4u);
    const HyperDeckSlot& first = pro.slotList.front();
    EXPECT_EQ(first.status, "mounted");
    EXPECT_EQ(first.volumeName, "SSD 1");
    EXPECT_EQ(first.videoFormat, "1080p25");
    EXPECT_EQ(first.recordingTime, 3600);
    // The mounted disk starts half full, with a recording time of 3600; formatting later brings
    // both values up to 500 GB and 7200.
    EXPECT_EQ(first.remainingSize, 250'000'000'000);
    EXPECT_EQ(first.totalSize, 500'000'000'000);
    for (std::int64_t id = 2; id <= 4; ++id) {
        // Comparing with a fresh slot that has only its status set proves that the other fields
        // are at their defaults.
        HyperDeckSlot empty = HyperDeckSlot::withId(id);
        empty.status = "empty";
        EXPECT_EQ(pro.slotList.at(std::size_t(id - 1)), empty);
    }
    EXPECT_EQ(pro.transport.status, "preview");
    EXPECT_EQ(pro.transport.slotId, 1);
    EXPECT_FALSE(pro.transport.clipId);
    EXPECT_EQ(pro.transport.displayTimecode, "00:00:00:00");
    EXPECT_TRUE(pro.remoteEnabled);
    EXPECT_TRUE(pro.clips.empty());
    EXPECT_TRUE(pro.diskContents.empty());

    EXPECT_EQ(SimuliertesHyperDeck::leererStand(modell("HyperDeck Studio HD Mini"), false).slotList.front().volumeName,
              "Karte 1");
    // With the USB-C disk attached the port counts, but starts as an empty slot.
    EXPECT_EQ(SimuliertesHyperDeck::leererStand(HyperDeckModelle::voreinstellung(), true).slotList.back().status, "empty");
    // This model lacks the port, so the request for a USB-C disk is ignored and no third slot
    // appears.
    EXPECT_EQ(SimuliertesHyperDeck::leererStand(modell("HyperDeck Studio 12G"), true).slotList.size(), 2u);
}

TEST_F(SimuliertesHyperDeckTest, RecordingNamesEachClipAfterItsNumber)
{
    runTask(deck.record(QStringLiteral("Probe")));
    runTask(deck.record(QStringLiteral("Probe")));
    runTask(deck.record());
    runTask(deck.record(QStringLiteral("Konzert: Satz 2")));
    runTask(deck.record(QStringLiteral("   ")));
    std::vector<QString> names;
    for (const HyperDeckClip& clip : deck.stand().clips) {
        names.push_back(clip.name);
        EXPECT_EQ(clip.startTimecode, "00:00:00:00");
    }
    // Four clips from five calls: recording without a name adds no clip, although it still reports
    // a state. The number continues across different names, the colon becomes a hyphen, and a name
    // of blanks shrinks to nothing, which leaves "_0004.mov".
    EXPECT_EQ(names, (std::vector<QString>{"Probe_0001.mov", "Probe_0002.mov", "Konzert- Satz 2_0003.mov", "_0004.mov"}));
    EXPECT_EQ(deck.stand().clips.back().id, 4);
    EXPECT_EQ(deck.stand().transport.status, "record");
    EXPECT_EQ(rueckmeldungen.staende.size(), 5u);
}

TEST_F(SimuliertesHyperDeckTest, RecordingChecksTheDiskInOrder)
{
    // Each step adds a fault and keeps the earlier ones, so the reported error shows which check
    // comes first. A full disk gives diskFull; full and blocked gives diskError; full, blocked and
    // empty gives noDisk.
    HyperDeckSlot voll = slot(1);
    voll.recordingTime = 0;
    deck.einschubSetzen(voll);
    EXPECT_EQ(failure(deck.record(QStringLiteral("X"))), Kind::diskFull);
    voll.blocked = true;
    deck.einschubSetzen(voll);
    EXPECT_EQ(failure(deck.record(QStringLiteral("X"))), Kind::diskError);
    voll.status = "empty";
    deck.einschubSetzen(voll);
    EXPECT_EQ(failure(deck.record(QStringLiteral("X"))), Kind::noDisk);
    EXPECT_TRUE(deck.stand().clips.empty());

    // A slot id that does not exist changes nothing at all.
    const std::size_t before = rueckmeldungen.staende.size();
    deck.einschubSetzen(HyperDeckSlot::withId(9));
    EXPECT_EQ(rueckmeldungen.staende.size(), before);
}

TEST_F(SimuliertesHyperDeckTest, TransportCommands)
{
    deck.clipsSetzen({{1, "A.mov", "01:00:00:00", "00:00:10:00"}, {2, "B.mov", "", "00:00:05:00"}});
    runTask(deck.gotoClip(2));
    EXPECT_EQ(deck.stand().transport.clipId, 2);
    // Clip 2 has no start timecode, so the display falls back to zero.
    EXPECT_EQ(deck.stand().transport.displayTimecode, "00:00:00:00");
    EXPECT_EQ(deck.stand().transport.status, "stopped");
    EXPECT_EQ(failure(deck.gotoClip(3)), Kind::clipNotFound);

    runTask(deck.play(1, true, std::nullopt));
    EXPECT_EQ(deck.stand().transport.status, "play");
    EXPECT_TRUE(deck.stand().transport.loop);
    EXPECT_FALSE(deck.stand().transport.singleClip);
    EXPECT_EQ(failure(deck.play(7)), Kind::clipNotFound);

    // The requested clip is taken before the disk check fails, without an event.
    EXPECT_EQ(failure(deck.selectSlot(2)), Kind::noDisk);
    // Empties slot 1, the one the transport stands on, so that play() fails at the disk and not at
    // the clip.
    HyperDeckSlot leer = slot(1);
    leer.status = "empty";
    deck.einschubSetzen(leer);
    drainEvents(deck.updates());
    EXPECT_EQ(failure(deck.play(2)), Kind::noDisk);
    // The last successful play() had selected clip 1, so the 2 comes from the refused call.
    EXPECT_EQ(deck.stand().transport.clipId, 2);
    EXPECT_TRUE(drainEvents(deck.updates()).empty());

    runTask(deck.setRemoteEnabled(false));
    EXPECT_EQ(failure(deck.stop()), Kind::remoteDisabled);
    EXPECT_EQ(failure(deck.identify(true)), Kind::remoteDisabled);
    // With remote control off, stop and identify are refused, but refresh still works, and so does
    // switching remote control on again below. Otherwise there would be no way back.
    runTask(deck.refresh());
    EXPECT_EQ(drainEvents(deck.updates()).size(), 2u); // the remote change and the refresh
    const std::size_t calls = rueckmeldungen.staende.size();
    runTask(deck.setRemoteEnabled(true));
    runTask(deck.identify(true));
    EXPECT_EQ(rueckmeldungen.staende.size(), calls + 1); // refresh and identify store nothing
}

TEST_F(SimuliertesHyperDeckTest, FormattingTakesTwoStepsWithTheRightToken)
{
    runTask(deck.record(QStringLiteral("Probe")));
    deck.clipsSetzen({{1, "A.mov", "", ""}, {2, "B.mov", "", ""}});
    HyperDeckSlot halbvoll = slot(1);
    // Almost no space left, so that a completed format can be told from a refused one.
    halbvoll.remainingSize = 1;
    deck.einschubSetzen(halbvoll);

    // Without a preparation the token is not even compared; the missing first step is reported.
    EXPECT_EQ(failure(deck.confirmFormat(QStringLiteral("00000000"))), Kind::formatNotPrepared);
    EXPECT_EQ(failure(deck.prepareFormat(2, HyperDeckFileSystem::exFAT, "X")), Kind::noDisk);
    const QString token = runTask(deck.prepareFormat(1, HyperDeckFileSystem::exFAT, QStringLiteral("Neu")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}$")).match(token).hasMatch()) << token.toStdString();
    EXPECT_NE(runTask(deck.prepareFormat(1, HyperDeckFileSystem::exFAT, QString())), token) << "drawn afresh";
    // Each preparation replaces the one before, so only this token is valid from here on.
    const QString aktuell = runTask(deck.prepareFormat(1, HyperDeckFileSystem::hfsPlus, QString()));

    // Tests that letter case counts. A token made of digits only, such as 12345678, is unchanged
    // by toUpper() and would be accepted, so "x" is sent in that case.
    EXPECT_EQ(failure(deck.confirmFormat(aktuell.toUpper() == aktuell ? "x" : aktuell.toUpper())), Kind::invalidToken);
    EXPECT_EQ(slot(1).remainingSize, 1);
    // The wrong token above did not use up the preparation: the right one still works afterwards.
    runTask(deck.confirmFormat(aktuell));
    EXPECT_EQ(slot(1).remainingSize, slot(1).totalSize);
    EXPECT_EQ(slot(1).recordingTime, 7200);
    // The name "Neu" belonged to the first preparation and was dropped with it; the last one gave
    // no name.
    EXPECT_EQ(slot(1).volumeName, "SSD 1");
    EXPECT_TRUE(deck.stand().clips.empty());
    // The slot has an entry with an empty list; at() would throw if the entry were missing.
    EXPECT_EQ(deck.stand().diskContents.at(1), std::vector<HyperDeckDiskEntry>{});
    // A token works once, since confirming it ends the preparation.
    EXPECT_EQ(failure(deck.confirmFormat(aktuell)), Kind::formatNotPrepared);

    // A disconnect drops a prepared step.
    const QString verworfen = runTask(deck.prepareFormat(1, HyperDeckFileSystem::exFAT, QString()));
    runTask(deck.disconnect());
    runTask(deck.connect(QString(), 0));
    EXPECT_EQ(failure(deck.confirmFormat(verworfen)), Kind::formatNotPrepared);
}

TEST_F(SimuliertesHyperDeckTest, TheUsbCDiskComesAndGoesAsTheLastSlot)
{
    deck.usbCPlatteSetzen(true);
    EXPECT_TRUE(deck.usbCPlatte());
    ASSERT_EQ(deck.stand().slotList.size(), 5u);
    EXPECT_EQ(slot(5).volumeName, "USB-C");
    EXPECT_EQ(slot(5).recordingTime, 7200);
    EXPECT_EQ(slot(5).totalSize, 1'000'000'000'000);
    EXPECT_EQ(deck.stand().device->slotCount, 5);

    runTask(deck.selectSlot(5));
    EXPECT_EQ(deck.stand().transport.slotId, 5);
    deck.usbCPlatteSetzen(false);
    EXPECT_EQ(deck.stand().slotList.size(), 4u);
    // The selected slot has just disappeared, so the transport returns to slot 1 instead of
    // pointing at a slot that no longer exists.
    EXPECT_EQ(deck.stand().transport.slotId, 1);
    EXPECT_EQ(deck.stand().device->slotCount, 4);
    // Attaching, selecting and detaching report one state each.
    EXPECT_EQ(rueckmeldungen.staende.size(), 3u);

    // A model with the port keeps the disk flag, but the slot starts empty.
    deck.usbCPlatteSetzen(true);
    deck.modellWechseln(modell("HyperDeck Studio HD Plus"));
    EXPECT_TRUE(deck.usbCPlatte());
    EXPECT_EQ(deck.stand().slotList.size(), 3u);
    // The flag and the slot's status are separate: changing the model rebuilds the slots from the
    // empty state, where the port counts but holds no disk.
    EXPECT_EQ(deck.stand().slotList.back().status, "empty");
    EXPECT_EQ(deck.stand().slotList.front().volumeName, "Karte 1");

    // A model without the port turns it off, and attaching does nothing at all.
    deck.modellWechseln(modell("HyperDeck Studio 12G"));
    EXPECT_FALSE(deck.usbCPlatte());
    // Clears the events of the model change, so that the attempt below has to leave both outputs
    // untouched.
    drainEvents(deck.updates());
    const std::size_t calls = rueckmeldungen.staende.size();
    deck.usbCPlatteSetzen(true);
    EXPECT_FALSE(deck.usbCPlatte());
    EXPECT_EQ(deck.stand().slotList.size(), 2u);
    EXPECT_TRUE(drainEvents(deck.updates()).empty());
    EXPECT_EQ(rueckmeldungen.staende.size(), calls);
    EXPECT_EQ(deck.aktuellesModell().name, "HyperDeck Studio 12G");
}

TEST(SimuliertesHyperDeckHandOverTest, AStoredUsbCSlotDoesNotAttachTheDisk)
{
    SimuliertesHyperDeck quelle(HyperDeckModelle::voreinstellung());
    quelle.usbCPlatteSetzen(true);
    SimuliertesHyperDeck deck(HyperDeckModelle::voreinstellung());
    // The state carries the five slots but not the flag, which the deck keeps for itself. After a
    // hand-over the slot count therefore does not tell whether the disk is attached.
    deck.uebernehmen(quelle.stand());
    EXPECT_EQ(deck.stand().slotList.size(), 5u);
    EXPECT_FALSE(deck.usbCPlatte());
}

} // namespace
} // namespace velvorn
