/*
 * Covers reading the media pool, uploading a still and pointing a media player at one, against a
 * fake switcher whose locks, frames and transfers can be delayed or made to fail. An upload first
 * checks the picture size, then gets the stills, takes the lock, creates a frame, copies the rows,
 * starts the transfer and waits for its end. From the moment the lock is held, each way out has to
 * give it back and remove the transfer callback. The tests check this through the unlock count and
 * the number of callbacks left registered.
 */
#include "BridgeTestSupport.h"
#include "FakeSwitcherObjects.h"
#include "Support/AsyncTest.h"

using namespace velvorn;
using namespace velvorn::test;

namespace {

// Begins with a space, so the operation names in front of it are written without one at their end.
const QString kFailed = QStringLiteral(" fehlgeschlagen (HRESULT 0x80000008).");

// A 3 x 2 picture whose every byte tells where it belongs.
QByteArray testPicture()
{
    QByteArray bytes;
    // Gives the values 1 to 24: row 0 holds 1 to 12 and row 1 holds 13 to 24, so a swapped row, a
    // shifted byte or a changed channel order shows up.
    for (int i = 0; i < 3 * 2 * 4; ++i)
        bytes.append(char(i + 1));
    return bytes;
}

// Uploads into slot 2 and waits for the result; an empty optional means the still was transferred.
// The default size fits the default picture: 3 x 2 x 4 is 24 bytes.
std::optional<ATEMBridgeError> upload(ATEMBridgeConnection& connection, QByteArray picture = testPicture(),
                                      std::uint32_t width = 3, std::uint32_t height = 2)
{
    return awaitCommand([&](auto done) {
        connection.uploadStillAtIndex(2, QStringLiteral("Maske 1"), width, height, picture, done);
    });
}

// After every upload the media pool is free again and the transfer callback is gone.
void expectReleased(const FakeSwitcherDevice& device)
{
    EXPECT_FALSE(device.mediaPoolLocked());
    // Eight in all, so a transfer callback that was left registered would make it nine. The number
    // belongs to the studio model with its default contents.
    EXPECT_EQ(device.registeredCallbackCount(), 1u + 5u + 2u);  // only the connection's monitors
}

} // namespace

// An unreadable video mode or still only costs its own value, whereas a failure to get the stills,
// or a switcher without a media pool, ends the read with an error.
TEST_F(BridgeTest, TheMediaPoolListsItsStillsAndTheFrameSizeOfTheVideoMode)
{
    // The last row is a mode the bridge does not know; it falls back to 1920 x 1080.
    const std::tuple<const char*, std::uint64_t, std::uint64_t> modes[] = {
        {"ntsc", 720, 486},   {"ntsA", 720, 486},   {"pall", 720, 576},   {"palA", 720, 576},
        {"72p0", 1280, 720},  {"72p9", 1280, 720},  {"4H23", 3840, 2160}, {"4H60", 3840, 2160},
        {"8H25", 7680, 4320}, {"8H59", 7680, 4320}, {"10p5", 1920, 1080}, {"zzzz", 1920, 1080},
    };
    auto device = connectTo();
    for (const auto& [mode, width, height] : modes) {
        SCOPED_TRACE(mode);
        // The mode changes while the connection stands, so the frame size has to be worked out
        // anew with each read.
        device->update([&](auto& m) { m.videoMode = fourCC(mode); });
        const auto pool = awaitRead<ATEMBridgeMediaPoolInfo>([&](auto d) { connection->fetchMediaPoolWithCompletion(d); });
        ASSERT_TRUE(pool.value);
        EXPECT_EQ(pool.value->frameWidth, width);
        EXPECT_EQ(pool.value->frameHeight, height);
    }
    // A mode of the 4H family, which gives 3840 above. The 1920 expected below therefore comes
    // from the failed mode read and not from the mode.
    device->update([](auto& m) { m.videoMode = bmdFourCC("4H50"); });
    device->failCall("Switcher.GetVideoMode", E_FAIL);
    device->failCall("Stills.IsValid", E_FAIL);
    const auto pool = awaitRead<ATEMBridgeMediaPoolInfo>([&](auto d) { connection->fetchMediaPoolWithCompletion(d); });
    EXPECT_EQ(pool.value->frameWidth, 1920u);
    ASSERT_EQ(pool.value->stills.size(), 3u);
    EXPECT_EQ(pool.value->stills[2].index, 2u);
    EXPECT_EQ(pool.value->stills[2].name, QStringLiteral("Maske"));
    EXPECT_FALSE(pool.value->stills[0].isValid);  // unreadable: false

    device->failCall("MediaPool.GetStills", E_INVALIDARG);
    EXPECT_EQ(codeAndText(awaitRead<ATEMBridgeMediaPoolInfo>([&](auto d) { connection->fetchMediaPoolWithCompletion(d); }).error),
              std::pair(7, QStringLiteral("Media Pool lesen fehlgeschlagen (HRESULT 0x80000003).")));

    auto model = studioModel();
    model.mediaPool.reset();
    connectTo(model);
    EXPECT_EQ(codeAndText(awaitRead<ATEMBridgeMediaPoolInfo>([&](auto d) { connection->fetchMediaPoolWithCompletion(d); }).error),
              std::pair(4, QStringLiteral("Dieser Mischer hat keinen Media Pool.")));
}

TEST_F(BridgeTest, AStillIsCopiedRowByRowIntoTheFrameAndTransferred)
{
    auto device = connectTo();
    fake::FakeMediaPoolBehaviour padded;
    // Each frame row is 20 bytes long: 12 of picture and 8 of padding. Copying all 24 bytes in one
    // go would put the first 8 bytes of row 1 into the padding of row 0.
    padded.extraRowBytes = 8;  // the frame's rows are longer than the picture's
    // With both delays the upload has to wait for the lock and then for the end of the transfer,
    // instead of finding them done when the calls return.
    padded.lockDelay = 20ms;
    padded.transferDelay = 20ms;
    device->setMediaPoolBehaviour(padded);

    EXPECT_FALSE(upload(*connection));

    const fake::FakeStill still = device->model().mediaPool->at(2);
    EXPECT_EQ(still.name, "Maske 1");
    const QByteArray picture = testPicture();
    EXPECT_EQ(still.argb, std::vector<std::uint8_t>(picture.begin(), picture.end()));
    const std::vector<std::uint8_t> memory = device->lastUploadedFrameMemory();
    ASSERT_EQ(memory.size(), 2u * (12 + 8));
    // Bytes 12 to 19 and 32 to 39 must still hold the fake's fill value: the copy may write only
    // the picture's width in each row.
    for (std::size_t row = 0; row < 2; ++row) {
        for (std::size_t i = 12; i < 20; ++i)
            EXPECT_EQ(memory[row * 20 + i], fake::FakeFrame::kUntouched) << "padding of row " << row;
    }
    EXPECT_EQ(device->lockRequests(), 1);
    EXPECT_EQ(device->unlockRequests(), 1);
    expectReleased(*device);
}

TEST_F(BridgeTest, StillUploadFailuresUnlockAndUnregisterOnEveryPath)
{
    struct Case {
        const char* what;
        std::function<void(FakeSwitcherDevice&)> arrange;
        QString text;
        bool unlockExpected;
    };
    // Turns a change to the default behaviour into an arrange step. The change is captured by
    // value because the returned lambda outlives this call.
    const auto behave = [](auto change) {
        return [change](FakeSwitcherDevice& device) {
            fake::FakeMediaPoolBehaviour behaviour;
            change(behaviour);
            device.setMediaPoolBehaviour(behaviour);
        };
    };
    // The first two cases fail before the lock is held, so no unlock may follow; the others fail
    // while it is held and need exactly one. A row takes 3 x 4 = 12 bytes, so a reported length of
    // 11 is one short. The length has to be compared as a signed number: -12 read as unsigned
    // would look large enough.
    const Case cases[] = {
        {"stills refused", [](auto& d) { d.failCall("MediaPool.GetStills", E_FAIL); }, QStringLiteral("Media Pool oeffnen") + kFailed, false},
        {"lock refused", [](auto& d) { d.failCall("Stills.Lock", E_FAIL); }, QStringLiteral("Media Pool sperren") + kFailed, false},
        {"no frame", [](auto& d) { d.failCall("MediaPool.CreateFrame", E_FAIL); }, QStringLiteral("Bildspeicher anlegen") + kFailed, true},
        {"no pixel memory", behave([](auto& b) { b.frameWithoutMemory = true; }),
         QStringLiteral("Der Bildspeicher liess sich nicht beschreiben."), true},
        {"rows too short", behave([](auto& b) { b.reportedRowBytes = 11; }),
         QStringLiteral("Bildspeicher anlegen fehlgeschlagen (HRESULT 0x8000FFFF)."), true},
        {"row length zero", behave([](auto& b) { b.reportedRowBytes = 0; }),
         QStringLiteral("Bildspeicher anlegen fehlgeschlagen (HRESULT 0x8000FFFF)."), true},
        {"row length negative", behave([](auto& b) { b.reportedRowBytes = -12; }),
         QStringLiteral("Bildspeicher anlegen fehlgeschlagen (HRESULT 0x8000FFFF)."), true},
        {"upload refused", [](auto& d) { d.failCall("Stills.Upload", E_FAIL); }, QStringLiteral("Bild uebertragen") + kFailed, true},
        {"transfer cancelled", behave([](auto& b) { b.transferEvent = bmdStillsEventTransferCancelled; }),
         QStringLiteral("Die Uebertragung wurde abgebrochen."), true},
        {"transfer failed", behave([](auto& b) { b.transferEvent = bmdStillsEventTransferFailed; }),
         QStringLiteral("Die Uebertragung ist fehlgeschlagen."), true},
        {"transfer silent", behave([](auto& b) { b.transferReported = false; }),
         QStringLiteral("Die Uebertragung kam nicht zum Ende."), true},
        {"transfer too late", behave([](auto& b) { b.transferDelay = 2s; }),
         QStringLiteral("Die Uebertragung kam nicht zum Ende."), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new device for each case, so that failures, behaviour and the unlock count do not
        // carry over.
        auto device = connectTo();
        c.arrange(*device);
        EXPECT_EQ(codeAndText(upload(*connection)), std::pair(7, c.text));
        EXPECT_EQ(device->unlockRequests(), c.unlockExpected ? 1 : 0);
        expectReleased(*device);
    }
}

TEST_F(BridgeTest, APictureOfTheWrongSizeIsRefusedBeforeTheSwitcherIsTouched)
{
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        qsizetype bytes;
        const char* expected;
    };
    // The text names the bytes given and the bytes needed, width x height x 4. 65536 x 16384 x 4
    // is 2^32, which is 0 in 32 bits and would match the empty picture; 2^31 x 2^31 x 4 is 2^64
    // and does the same in 64 bits. Where the product no longer fits, the text shows the factors
    // instead.
    const Case cases[] = {
        {3, 2, 23, "23 Bytes statt 24."},
        {0, 5, 1, "1 Bytes statt 0."},
        {65536, 16384, 0, "0 Bytes statt 4294967296."},                 // past 32 bits
        {4294967295, 1, 0, "0 Bytes statt 17179869180."},
        {1073741824, 4294967295, 0, "0 Bytes statt 18446744069414584320."},  // just below 2^64
        {2147483648, 2147483648, 0, "0 Bytes statt 2147483648 × 2147483648 × 4."},  // exactly 2^64
        {4294967295, 4294967295, 0, "0 Bytes statt 4294967295 × 4294967295 × 4."},
    };
    auto device = connectTo();
    device->clearCalls();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(codeAndText(upload(*connection, QByteArray(c.bytes, '\x7f'), c.width, c.height)),
                  std::pair(7, QStringLiteral("Das Bild passt nicht: ") + QString::fromUtf8(c.expected)));
    }
    EXPECT_TRUE(device->calls().empty());
    EXPECT_EQ(device->lockRequests(), 0);

    // The picture has the right size here, so the size check passes and the missing pool is what
    // gets reported.
    auto model = studioModel();
    model.mediaPool.reset();
    connectTo(model);
    EXPECT_EQ(codeAndText(upload(*connection)), std::pair(4, QStringLiteral("Dieser Mischer hat keinen Media Pool.")));
}

// A request that timed out may still be granted later. Nobody waits for that lock any more, so it
// must be given back or the pool would stay locked for everyone.
TEST_F(BridgeTest, ALockHeldElsewhereTimesOutAndALateLockIsHandedBackAtOnce)
{
    auto device = connectTo();
    fake::FakeMediaPoolBehaviour heldElsewhere;
    heldElsewhere.lockGranted = false;
    device->setMediaPoolBehaviour(heldElsewhere);
    const QString timeout = QStringLiteral("Der Media Pool bleibt gesperrt — arbeitet jemand anderes gerade daran?");
    EXPECT_EQ(codeAndText(upload(*connection)), std::pair(7, timeout));
    EXPECT_EQ(device->unlockRequests(), 0);
    expectReleased(*device);

    fake::FakeMediaPoolBehaviour late;
    late.lockDelay = 600ms;  // after the 300 ms the fixture waits
    device->setMediaPoolBehaviour(late);
    EXPECT_EQ(codeAndText(upload(*connection)), std::pair(7, timeout));
    // The upload has already completed by now and the grant comes about 300 ms later, so the
    // unlock has to be waited for. The count is still 0 from the first part, which makes this the
    // only unlock.
    ASSERT_TRUE(waitUntil([&] { return device->unlockRequests() == 1; }));
    EXPECT_FALSE(device->mediaPoolLocked());
    EXPECT_EQ(device->calls().back(), "Stills.Unlock()");
}

TEST_F(BridgeTest, AMediaPlayerIsFoundByItsNumberAndShowsTheStill)
{
    auto device = connectTo();
    EXPECT_FALSE(awaitCommand([&](auto d) { connection->setMediaPlayer(1, 2, d); }));
    EXPECT_EQ(device->model().mediaPlayers[1].sourceType, bmdFourCC("smps"));
    EXPECT_EQ(device->model().mediaPlayers[1].sourceIndex, 2u);

    // Numbers start at 0 and the model has two players, so 2 is the first that does not exist.
    EXPECT_EQ(codeAndText(awaitCommand([&](auto d) { connection->setMediaPlayer(2, 0, d); })),
              std::pair(4, QStringLiteral("Diesen Media Player gibt es an diesem Mischer nicht.")));
    device->failCall("MediaPlayer.SetSource", E_FAIL);
    EXPECT_EQ(codeAndText(awaitCommand([&](auto d) { connection->setMediaPlayer(0, 0, d); })),
              std::pair(7, QStringLiteral("Media Player setzen") + kFailed));
    // SetSource is still set to fail, but the players are listed first, so the listing error is
    // the one reported.
    device->failCall("Switcher.CreateMediaPlayerIterator", E_FAIL);
    EXPECT_EQ(codeAndText(awaitCommand([&](auto d) { connection->setMediaPlayer(0, 0, d); })),
              std::pair(7, QStringLiteral("Media Player auflisten") + kFailed));
}
