/*
 * Plays a disk recorder on a snapshot held in m_kern. Client commands that act on the recorder
 * first demand a connection and, apart from refresh() and setRemoteEnabled(), remote control as
 * well; then they check their target, write through inhalt() and report with geaendert(). The
 * setters for model, disks and clips skip the connection check, so the simulated hardware can be
 * altered while disconnected. Formatting takes two calls, joined by a token that prepareFormat()
 * hands out and confirmFormat() uses up.
 */
#include "Simulator/SimuliertesHyperDeck.h"

#include "HyperDeck/HyperDeckFileName.h"
#include "Models/IdSortedList.h"

#include <QUuid>

#include <algorithm>

namespace velvorn {

namespace {

QString nullTimecode()
{
    return QStringLiteral("00:00:00:00");
}

HyperDeckSlot emptySlot(std::int64_t id)
{
    HyperDeckSlot slot = HyperDeckSlot::withId(id);
    slot.status = QStringLiteral("empty");
    return slot;
}

HyperDeckSlot usbCDisk(std::int64_t id)
{
    // Starts from the empty slot so that fields not set here keep the same defaults as in other
    // slots.
    HyperDeckSlot slot = emptySlot(id);
    slot.status = QStringLiteral("mounted");
    slot.volumeName = QStringLiteral("USB-C");
    slot.recordingTime = 7200;
    slot.remainingSize = 900'000'000'000;
    slot.totalSize = 1'000'000'000'000;
    return slot;
}

// Eight lower-case hexadecimal digits, drawn afresh each time.
QString newFormatToken()
{
    // The first group of a UUID has exactly eight hexadecimal digits, so the cut falls just before
    // the first hyphen.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower();
}

} // namespace

// The base is initialised before m_modell, so the start state is built from the parameter; reading
// the member there would be too early.
SimuliertesHyperDeck::SimuliertesHyperDeck(const HyperDeckModell& modell)
    : SimulatorBasis(leererStand(modell, false), &schnappschussAnkuendigung<HyperDeckClientEvent, HyperDeckSnapshot>)
    , m_modell(modell)
{
}

HyperDeckSnapshot SimuliertesHyperDeck::leererStand(const HyperDeckModell& modell, bool usbC)
{
    // A model with two built-in slots gets ids 1 and 2, and id 3 only if `usbC` is set and the
    // model has the port. This must agree with usbCSlotId().
    const std::int64_t count = modell.einschuebe() + (usbC && modell.hatUsbC ? 1 : 0);
    HyperDeckSnapshot snapshot;
    snapshot.device = HyperDeckDevice{QStringLiteral("1.11"), modell.name,  QString(),
                                      QStringLiteral("8.2"),  modell.name, count};
    for (std::int64_t id = 1; id <= count; ++id)
        snapshot.slotList.push_back(emptySlot(id));
    // A model without slots leaves the list empty. The transport still names slot 1 then, and
    // mountedActiveSlot() answers with noDisk.
    if (!snapshot.slotList.empty()) {
        HyperDeckSlot& first = snapshot.slotList.front();
        first.status = QStringLiteral("mounted");
        first.volumeName = modell.ssdEinschuebe >= 1 ? QStringLiteral("SSD 1") : QStringLiteral("Karte 1");
        first.videoFormat = QStringLiteral("1080p25");
        first.recordingTime = 3600;
        first.remainingSize = 250'000'000'000;
        first.totalSize = 500'000'000'000;
    }
    snapshot.transport.status = QStringLiteral("preview");
    snapshot.transport.speed = 0;
    snapshot.transport.slotId = 1;
    snapshot.transport.clipId = std::nullopt;
    snapshot.transport.displayTimecode = nullTimecode();
    snapshot.transport.videoFormat = QStringLiteral("1080p25");
    snapshot.remoteEnabled = true;
    return snapshot;
}

void SimuliertesHyperDeck::modellWechseln(const HyperDeckModell& modell)
{
    m_modell = modell;
    // Forgetting the disk here keeps it from reappearing when a later switch leads back to a model
    // with the port.
    if (!modell.hatUsbC)
        m_usbCBelegt = false;
    m_kern.ersetzen(leererStand(modell, m_usbCBelegt));
}

void SimuliertesHyperDeck::usbCPlatteSetzen(bool belegt)
{
    if (!m_modell.hatUsbC)
        return;
    m_usbCBelegt = belegt;
    const std::int64_t u = usbCSlotId();
    HyperDeckSnapshot& snapshot = m_kern.inhalt();
    // Removing the slot first makes repeated calls harmless: attaching twice still leaves one
    // USB-C slot, with its values reset.
    erase_if(snapshot.slotList, [u](const HyperDeckSlot& slot) { return slot.id == u; });
    if (belegt) {
        snapshot.slotList.push_back(usbCDisk(u));
        // Slots put in by a stored snapshot may be in another order, so sorting restores ascending
        // ids.
        IdSortedList::sortStably(snapshot.slotList, [](const HyperDeckSlot& slot) { return slot.id; });
    } else if (snapshot.transport.slotId == u) {
        // The transport must not stay on a slot that has just gone, so it falls back to slot 1.
        snapshot.transport.slotId = 1;
    }
    // The device repeats the number of slots and has to follow the list.
    if (snapshot.device)
        snapshot.device->slotCount = std::int64_t(snapshot.slotList.size());
    m_kern.geaendert();
}

void SimuliertesHyperDeck::einschubSetzen(const HyperDeckSlot& einschub)
{
    HyperDeckSlot* existing = slot(einschub.id);
    if (!existing)
        return;
    *existing = einschub;
    m_kern.geaendert();
}

void SimuliertesHyperDeck::clipsSetzen(std::vector<HyperDeckClip> clips)
{
    m_kern.inhalt().clips = std::move(clips);
    m_kern.geaendert();
}

QCoro::Task<HyperDeckDevice> SimuliertesHyperDeck::connect(QString, quint16)
{
    // Host and port play no part. A missing device is passed to verbinden() as the reason for
    // failure, and the dereference below relies on that call not returning in this case.
    const std::optional<HyperDeckDevice> device = m_kern.stand().device;
    m_kern.verbinden(device ? std::nullopt : std::optional(m_kern.fehlendesModellText()),
                     [](const QString& grund) { return HyperDeckClientError::connectionFailed(grund); });
    co_return HyperDeckDevice(*device);
}

QCoro::Task<> SimuliertesHyperDeck::disconnect()
{
    // A token from before the disconnect is worthless afterwards: confirmFormat() then answers
    // formatNotPrepared.
    m_formatSchritt.reset();
    m_kern.trennen();
    co_return;
}

QCoro::Task<HyperDeckSnapshot> SimuliertesHyperDeck::currentSnapshot()
{
    // Needs no connection and hands out a copy, so later changes do not reach the caller's
    // snapshot.
    co_return HyperDeckSnapshot(m_kern.stand());
}

QCoro::Task<> SimuliertesHyperDeck::refresh()
{
    requireConnected();
    // Announces the present state again although nothing in it has changed.
    m_kern.ankuendigen();
    co_return;
}

QCoro::Task<> SimuliertesHyperDeck::setRemoteEnabled(bool enabled)
{
    // Remote control is not demanded here, since otherwise it could not be switched back on by
    // this command once it was off.
    requireConnected();
    m_kern.inhalt().remoteEnabled = enabled;
    m_kern.geaendert();
    co_return;
}

QCoro::Task<> SimuliertesHyperDeck::play(std::optional<std::int64_t> clipId, std::optional<bool> loop,
                                         std::optional<bool> singleClip)
{
    requireConnected();
    requireRemote();
    HyperDeckTransport& transport = m_kern.inhalt().transport;
    if (clipId) {
        if (!clip(*clipId))
            throw HyperDeckClientError::clipNotFound();
        // Taken over before the disk check, and kept when that check fails.
        transport.clipId = clipId;
    }
    // Called for its check alone: it throws noDisk unless the transport's slot holds a mounted
    // disk.
    mountedActiveSlot();
    transport.status = QStringLiteral("play");
    // An omitted option keeps its value from the previous playback instead of falling back to
    // false.
    if (loop)
        transport.loop = *loop;
    if (singleClip)
        transport.singleClip = *singleClip;
    m_kern.geaendert();
    co_return;
}

QCoro::Task<> SimuliertesHyperDeck::stop()
{
    requireConnected();
    requireRemote();
    m_kern.inhalt().transport.status = QStringLiteral("stopped");
    m_kern.geaendert();
    co_return;
}

QCoro::Task<> SimuliertesHyperDeck::gotoClip(std::int64_t clipId)
{
    requireConnected();
    requireRemote();
    const std::optional<HyperDeckClip> target = clip(clipId);
    if (!target)
        throw HyperDeckClientError::clipNotFound();
    HyperDeckTransport& transport = m_kern.inhalt().transport;
    transport.clipId = clipId;
    // A clip without a start timecode is shown at 00:00:00:00 rather than with an empty display.
    transport.displayTimecode = target->startTimecode.isEmpty() ? nullTimecode() : target->startTimecode;
    transport.status = QStringLiteral("stopped");
    m_kern.geaendert();
    co_return;
}

QCoro::Task<> SimuliertesHyperDeck::record(std::optional<QString> name)
{
    requireConnected();
    requireRemote();
    // The checks for a missing disk, a blocked disk and a full disk run in this order and before
    // the first write, so a refused recording leaves the snapshot as it was.
    const HyperDeckSlot& active = mountedActiveSlot();
    if (active.blocked)
        throw HyperDeckClientError::diskError();
    if (active.recordingTime < 1)
        throw HyperDeckClientError::diskFull();
    HyperDeckSnapshot& snapshot = m_kern.inhalt();
    snapshot.transport.status = QStringLiteral("record");
    // A name of blanks only counts as given: only an empty one means "no name".
    if (name && !name->isEmpty()) {
        // The new id is the clip count plus one, and the name shows it with at least four digits.
        // With two clips present and a cleaned name of "Show" the result is id 3 and
        // "Show_0003.mov". Without a name the recording starts but adds no clip.
        const std::int64_t id = std::int64_t(snapshot.clips.size()) + 1;
        const QString clipName = HyperDeckFileName::clean(*name) + QLatin1Char('_')
            + QStringLiteral("%1").arg(id, 4, 10, QLatin1Char('0')) + QStringLiteral(".mov");
        snapshot.clips.push_back({id, clipName, nullTimecode(), nullTimecode()});
    }
    m_kern.geaendert();
    co_return;
}

QCoro::Task<> SimuliertesHyperDeck::selectSlot(std::int64_t slotId)
{
    requireConnected();
    requireRemote();
    // Selecting demands a mounted disk, so an empty slot is refused and the transport stays where
    // it was.
    const HyperDeckSlot* target = slot(slotId);
    if (!target || !target->isMounted())
        throw HyperDeckClientError::noDisk();
    m_kern.inhalt().transport.slotId = slotId;
    m_kern.geaendert();
    co_return;
}

QCoro::Task<> SimuliertesHyperDeck::identify(bool)
{
    // There is nothing to light up: the command only passes the two checks and leaves the snapshot
    // alone.
    requireConnected();
    requireRemote();
    co_return;
}

QCoro::Task<QString> SimuliertesHyperDeck::prepareFormat(std::int64_t slotId, HyperDeckFileSystem, QString)
{
    requireConnected();
    requireRemote();
    const HyperDeckSlot* target = slot(slotId);
    if (!target || !target->isMounted())
        throw HyperDeckClientError::noDisk();
    // Only one format can be pending, so a second call replaces the first token. The disk is
    // untouched until confirmFormat(), hence no change is reported.
    m_formatSchritt = FormatSchritt{newFormatToken(), slotId};
    co_return QString(m_formatSchritt->token);
}

QCoro::Task<> SimuliertesHyperDeck::confirmFormat(QString token)
{
    requireConnected();
    requireRemote();
    if (!m_formatSchritt)
        throw HyperDeckClientError::formatNotPrepared();
    // A wrong token leaves the step pending, and the right one can still be sent.
    if (token != m_formatSchritt->token)
        throw HyperDeckClientError::invalidToken();
    HyperDeckSlot* target = slot(m_formatSchritt->slot);
    if (!target)
        throw HyperDeckClientError::noDisk();
    target->remainingSize = target->totalSize;
    target->recordingTime = 7200;
    HyperDeckSnapshot& snapshot = m_kern.inhalt();
    snapshot.clips.clear();
    snapshot.diskContents[m_formatSchritt->slot] = {};
    // Ends the step so that the token works once. It must come after the last use of the stored
    // slot id above.
    m_formatSchritt.reset();
    m_kern.geaendert();
    co_return;
}

void SimuliertesHyperDeck::requireConnected() const
{
    m_kern.verbindungVerlangen([] { return HyperDeckClientError::notConnected(); });
}

void SimuliertesHyperDeck::requireRemote() const
{
    if (!m_kern.stand().remoteEnabled)
        throw HyperDeckClientError::remoteDisabled();
}

// Returns a pointer into the live slot list, or null for an unknown id. Adding, removing or
// sorting slots can invalidate it, so do not keep it across such a step.
HyperDeckSlot* SimuliertesHyperDeck::slot(std::int64_t id)
{
    auto& list = m_kern.inhalt().slotList;
    const auto found = std::find_if(list.begin(), list.end(), [id](const HyperDeckSlot& s) { return s.id == id; });
    return found == list.end() ? nullptr : &*found;
}

std::optional<HyperDeckClip> SimuliertesHyperDeck::clip(std::int64_t id) const
{
    const HyperDeckClipList& clips = m_kern.stand().clips;
    for (std::size_t at = 0; at < clips.size(); ++at) {
        if (clips.id(at) == id)
            return clips[at];
    }
    return std::nullopt;
}

HyperDeckSlot& SimuliertesHyperDeck::mountedActiveSlot()
{
    // A transport without a slot is treated like one whose slot is missing or not mounted.
    const std::optional<std::int64_t> slotId = m_kern.stand().transport.slotId;
    HyperDeckSlot* active = slotId ? slot(*slotId) : nullptr;
    if (!active || !active->isMounted())
        throw HyperDeckClientError::noDisk();
    return *active;
}

// The USB-C slot comes right after the built-in ones, for example id 3 on a model with two.
std::int64_t SimuliertesHyperDeck::usbCSlotId() const
{
    return m_modell.einschuebe() + 1;
}

} // namespace velvorn
