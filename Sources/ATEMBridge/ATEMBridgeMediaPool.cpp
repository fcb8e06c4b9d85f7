// Media pool, still upload and media players.

#include "ATEMBridgeConnection.h"
#include "ATEMBridgeTasks.h"
#include "ATEMSDKReads.h"
#include "ATEMStillsCallbacks.h"

#include <QScopeGuard>

#include <cstring>
#include <utility>

namespace velvorn {

namespace {

// Maps a video mode to its frame width and height; rate and scan type make no difference to the
// result. A mode that is not listed, including one this switch has never heard of, counts as 1920
// × 1080, so a new mode with another frame size needs its own case here.
std::pair<std::uint64_t, std::uint64_t> frameSizeOf(BMDSwitcherVideoMode mode)
{
    switch (mode) {
    case bmdFourCC("ntsc"):
    case bmdFourCC("ntsA"):
        return {720, 486};
    case bmdFourCC("pall"):
    case bmdFourCC("palA"):
        return {720, 576};
    case bmdFourCC("72p0"):
    case bmdFourCC("72p6"):
    case bmdFourCC("72p9"):
        return {1280, 720};
    case bmdFourCC("4H23"):
    case bmdFourCC("4H24"):
    case bmdFourCC("4H25"):
    case bmdFourCC("4H29"):
    case bmdFourCC("4H30"):
    case bmdFourCC("4H50"):
    case bmdFourCC("4H59"):
    case bmdFourCC("4H60"):
        return {3840, 2160};
    case bmdFourCC("8H23"):
    case bmdFourCC("8H24"):
    case bmdFourCC("8H25"):
    case bmdFourCC("8H29"):
    case bmdFourCC("8H30"):
    case bmdFourCC("8H50"):
    case bmdFourCC("8H59"):
    case bmdFourCC("8H60"):
        return {7680, 4320};
    default:
        return {1920, 1080};
    }
}

// The media pool is queried from the switcher on each call rather than kept in the state, so there
// is no reference to drop at teardown. A switcher without this interface yields null, which
// becomes a feature error instead of a null pointer for the caller.
BMDRef<IBMDSwitcherMediaPool> mediaPoolOf(const ATEMBridgeState& state)
{
    auto pool = bmdQueryInterface<IBMDSwitcherMediaPool>(state.switcher.get());
    if (!pool)
        throw ATEMErrorWithCode(ATEMBridgeErrorCodeFeatureUnavailable, QStringLiteral("Dieser Mischer hat keinen Media Pool."));
    return pool;
}

// `operation` is the text the thrown error carries, so reading and uploading can share this helper
// and still report which of them failed. The returned reference is non-null.
BMDRef<IBMDSwitcherStills> stillsOf(IBMDSwitcherMediaPool* pool, const char* operation)
{
    BMDRef<IBMDSwitcherStills> stills;
    const HRESULT result = pool->GetStills(stills.put());
    if (result != S_OK || !stills)
        throw ATEMErrorFromHRESULT(result, QString::fromUtf8(operation));
    return stills;
}

ATEMBridgeError uploadFailure(const char* text)
{
    return ATEMErrorWithCode(ATEMBridgeErrorCodeOperationFailed, QString::fromUtf8(text));
}

// `expected` is text rather than a number because one caller has no number to give: when the
// product overflows 64 bits it passes the factors instead.
ATEMBridgeError pictureMismatch(const QByteArray& argb, const QString& expected)
{
    return ATEMErrorWithCode(ATEMBridgeErrorCodeOperationFailed,
                             Message(QStringLiteral("Das Bild passt nicht: %1$@ Bytes statt %2$@."),
                                     {QString::number(argb.size()), expected}));
}

// Runs the whole upload on the connection's queue and blocks it until the switcher reports an end,
// a limit passes or the connection is released. The order is fixed: check the size, register the
// transfer callback, obtain the lock, fill a frame, upload, wait. The scope guards undo lock and
// registration on every way out, including the throws.
void uploadStill(ATEMBridgeState& state, std::uint32_t index, const QString& name, std::uint32_t width,
                 std::uint32_t height, const QByteArray& argb)
{
    // A row of 32-bit width times 4 fits in 64 bits; the whole picture need not.
    const std::uint64_t rowLength = std::uint64_t(width) * 4;
    std::uint64_t expected = 0;
    if (__builtin_mul_overflow(rowLength, std::uint64_t(height), &expected))
        throw pictureMismatch(argb, QStringLiteral("%1 × %2 × 4").arg(width).arg(height));
    // The data must be tightly packed, four bytes per pixel with no row padding. For 1920 × 1080,
    // rowLength is 7680 and expected is 8294400. This equality also keeps the row copy below from
    // reading past the end of `argb`.
    if (std::uint64_t(argb.size()) != expected)
        throw pictureMismatch(argb, QString::number(expected));

    const BMDRef<IBMDSwitcherMediaPool> pool = mediaPoolOf(state);
    const BMDRef<IBMDSwitcherStills> stills = stillsOf(pool.get(), "Media Pool oeffnen");

    // Both semaphores start at 0, so a wait on them blocks until a callback object releases one.
    // They are passed as shared pointers, since a callback object can be referenced by the
    // switcher library beyond the end of this function.
    auto lockSignal = std::make_shared<QSemaphore>(0);
    auto transferSignal = std::make_shared<QSemaphore>(0);
    const auto lock = BMDRef<ATEMStillsLock>::adopt(new ATEMStillsLock(lockSignal));
    const auto transfer = BMDRef<ATEMStillsTransfer>::adopt(new ATEMStillsTransfer(transferSignal));

    // Registered before the lock is requested and the upload begins, so that no transfer event can
    // arrive before there is a listener for it.
    stills->AddCallback(transfer.get());
    const auto unregister = qScopeGuard([&] { stills->RemoveCallback(transfer.get()); });

    throwIfFailed(stills->Lock(lock.get()), "Media Pool sperren");
    using WaitEnd = ATEMBridgeRelease::WaitEnd;
    // Lock() only asks for the lock; whether it was granted shows in the semaphore. `released`
    // wins over `signalled` in the wait, so a lock granted at the moment of a release also takes
    // this branch. The unlock guard does not exist yet here, which is why the lock object is told
    // to abandon instead.
    if (const WaitEnd end = state.release.wait(*lockSignal, state.stillLockWait); end != WaitEnd::signalled) {
        lock->abandon(stills);
        if (end == WaitEnd::released)
            throw ATEMErrorNotConnected();
        throw uploadFailure("Der Media Pool bleibt gesperrt — arbeitet jemand anderes gerade daran?");
    }
    // Declared after `unregister`, so it runs first: unlock, then unregister.
    const auto unlock = qScopeGuard([&] { stills->Unlock(lock.get()); });

    BMDRef<IBMDSwitcherFrame> frame;
    const HRESULT frameResult = pool->CreateFrame(bmdPixelFormatARGB, width, height, frame.put());
    if (frameResult != S_OK || !frame)
        throw ATEMErrorFromHRESULT(frameResult, QStringLiteral("Bildspeicher anlegen"));

    void* memory = nullptr;
    if (frame->GetBytes(&memory) != S_OK || !memory)
        throw uploadFailure("Der Bildspeicher liess sich nicht beschreiben.");

    // A row length the image's rows do not fit into would make the copy write past the
    // frame's memory.
    std::int32_t rowBytes = 0;
    // The frame chooses its own row length, which may be longer than the image's. The test for <=
    // 0 has to come before the cast, because a negative value would turn into a huge unsigned one
    // and pass. E_UNEXPECTED stands in when the call itself succeeded, as S_OK would make no sense
    // as an error.
    const HRESULT rowResult = frame->GetRowBytes(&rowBytes);
    if (rowResult != S_OK || rowBytes <= 0 || std::uint64_t(rowBytes) < rowLength)
        throw ATEMErrorFromHRESULT(rowResult != S_OK ? rowResult : E_UNEXPECTED, QStringLiteral("Bildspeicher anlegen"));

    auto* target = static_cast<unsigned char*>(memory);
    const auto* source = reinterpret_cast<const unsigned char*>(argb.constData());
    // Copied row by row because the two strides can differ. With rowLength 7680 and rowBytes 8192,
    // row 2 is read at offset 15360 and written at 16384; the padding at the end of each target
    // row is left as it is.
    for (std::uint64_t row = 0; row < height; ++row)
        std::memcpy(target + row * std::uint64_t(rowBytes), source + row * rowLength, rowLength);

    // The UTF-8 buffer is a temporary that lives until the end of this statement, so its pointer
    // is good for the duration of the call only.
    throwIfFailed(stills->Upload(index, name.toUtf8().constData(), frame.get()), "Bild uebertragen");

    // A release stops the wait; the guards above then hand the lock back and unregister.
    const WaitEnd end = state.release.wait(*transferSignal, state.stillTransferWait);
    // The semaphore says only that the transfer ended, not how; the event kept by the callback
    // object tells. It is judged after the released and timed-out cases, and anything other than
    // completed or cancelled counts as a failure.
    const BMDSwitcherMediaPoolEventType event = transfer->lastEvent();
    if (end == WaitEnd::released)
        throw ATEMErrorNotConnected();
    if (end == WaitEnd::timedOut)
        throw uploadFailure("Die Uebertragung kam nicht zum Ende.");
    if (event == bmdStillsEventTransferCancelled)
        throw uploadFailure("Die Uebertragung wurde abgebrochen.");
    if (event != bmdStillsEventTransferCompleted)
        throw uploadFailure("Die Uebertragung ist fehlgeschlagen.");
}

} // namespace

void ATEMBridgeConnection::fetchMediaPoolWithCompletion(ATEMBridgeCompletion<ATEMBridgeMediaPoolInfo> completion)
{
    submit(readTask(std::move(completion), [](ATEMBridgeState& state) {
        const BMDRef<IBMDSwitcherMediaPool> pool = mediaPoolOf(state);
        const BMDRef<IBMDSwitcherStills> stills = stillsOf(pool.get(), "Media Pool lesen");
        using S = IBMDSwitcherStills;
        ATEMBridgeMediaPoolInfo info;
        // If the count falls back to 0 the loop is skipped, and the caller gets an empty list
        // along with the frame size instead of an error. Slots without a valid still stay in the
        // list, so an entry's position equals its still index.
        const std::uint32_t count = sdkValueOr<std::uint32_t>(0, stills.get(), &S::GetCount);
        for (std::uint32_t i = 0; i < count; ++i) {
            info.stills.push_back(ATEMBridgeStill{i, sdkValueOr(false, stills.get(), &S::IsValid, i),
                                                  sdkText(stills.get(), &S::GetName, i)});
        }
        // The fallback mode leads to 1920 × 1080 in frameSizeOf, the same answer as for an
        // unlisted mode.
        const auto mode = sdkValueOr<BMDSwitcherVideoMode>(bmdVideoMode1080p50, state.switcher.get(), &IBMDSwitcher::GetVideoMode);
        const auto [width, height] = frameSizeOf(mode);
        info.frameWidth = width;
        info.frameHeight = height;
        return info;
    }));
}

void ATEMBridgeConnection::uploadStillAtIndex(std::uint32_t index, QString name, std::uint32_t width,
                                              std::uint32_t height, QByteArray argbData,
                                              ATEMBridgeCommandCompletion completion)
{
    // The task runs later on the queue, so it has to own the name and the pixels; moving them in
    // avoids copying a whole picture.
    submit(commandTask(std::move(completion),
                       [index, name = std::move(name), width, height, argb = std::move(argbData)](ATEMBridgeState& state) {
                           uploadStill(state, index, name, width, height, argb);
                       }));
}

void ATEMBridgeConnection::setMediaPlayer(std::uint64_t player, std::uint32_t stillIndex,
                                          ATEMBridgeCommandCompletion completion)
{
    submit(commandTask(std::move(completion), [player, stillIndex](ATEMBridgeState& state) {
        // Receives the reason when no iterator can be had. That case is an error of the call, kept
        // apart from the later one where the list is readable but too short.
        HRESULT result = S_OK;
        const auto players = sdkIterator<IBMDSwitcherMediaPlayerIterator>(state.switcher.get(), &result);
        if (!players)
            throw ATEMErrorFromHRESULT(result, QStringLiteral("Media Player auflisten"));
        BMDRef<IBMDSwitcherMediaPlayer> chosen;
        // Players have no lookup by number here, so they are counted from 0 in iterator order. For
        // player 1 the first turn is passed over and the second matches. `next` lives for one
        // turn, which gives back each player that is not chosen.
        for (std::uint64_t number = 0;; ++number) {
            BMDRef<IBMDSwitcherMediaPlayer> next;
            if (players->Next(next.put()) != S_OK || !next)
                break;
            if (number == player) {
                chosen = std::move(next);
                break;
            }
        }
        if (!chosen)
            throw ATEMErrorWithCode(ATEMBridgeErrorCodeFeatureUnavailable,
                                    QStringLiteral("Diesen Media Player gibt es an diesem Mischer nicht."));
        // The source type is fixed to a still, and stillIndex goes to the switcher unchecked, so a
        // bad index shows up only as a failed call.
        throwIfFailed(chosen->SetSource(bmdMediaPlayerSourceStill, stillIndex), "Media Player setzen");
    }));
}

} // namespace velvorn
