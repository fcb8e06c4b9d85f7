/*
 * Checks the connection side of the bridge: loading the library, connecting and its failure texts,
 * notifications, the loss of a switcher and the order of queued work. The tests for a missing
 * library do their checks in death-test children, because the loader makes one attempt per
 * process. The others use the fixture: they install a fake device, connect, raise events or start
 * operations, and wait for completions or notifications before comparing. Where notifications race
 * with teardown, the order in which delegate, connection and device are let go is part of the
 * test.
 */
#include "BridgeTestSupport.h"
#include "Concurrency/SerialQueue.h"
#include "Support/AsyncTest.h"

#include <dlfcn.h>

#include <filesystem>
#include <exception>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

using namespace velvorn;
using namespace velvorn::test;

namespace {

// Runs in a fresh process: the loader's one attempt must not have been made yet.
// Without the library every connect fails with code 1; a bundle chosen later is ignored.
[[noreturn]] void connectWithoutTheLibraryAndExit()
{
    // A failed check is printed and remembered but does not stop the run, so one child reports
    // every broken expectation before its exit code tells the parent.
    bool ok = true;
    const auto check = [&ok](bool condition, const char* what) {
        if (!condition) {
            std::fprintf(stderr, "failed: %s\n", what);
            ok = false;
        }
    };
    {
        // The enclosing block ends the connection's life before _Exit, which runs no destructors.
        ATEMBridgeConnection connection;
        const auto connectOnce = [&connection] {
            // The completion captures this local by reference. That holds because get() blocks
            // until the completion has set the value.
            std::promise<std::optional<ATEMBridgeError>> result;
            connection.connectToHost(QStringLiteral("fake-switcher"),
                                     [&result](std::optional<QString>, std::optional<ATEMBridgeError> error) {
                                         result.set_value(error);
                                     });
            return result.get_future().get();
        };
        const QString missing = QStringLiteral("Die ATEM-Switcher-Treiber (Desktop Video) sind auf diesem Mac nicht installiert.");

        const auto first = connectOnce();
        check(first && first->code() == ATEMBridgeErrorCodeSDKMissing && first->message() == missing,
              "first connect fails with code 1");
        check(first && first->domain() == QStringLiteral("ATEMBridgeErrorDomain"), "error domain");
        // This bundle is the one the other tests load, so accepting it here could let the second
        // connect succeed. The refusal and the repeated code 1 belong together.
        check(!setBMDSwitcherBundlePath(VELVORN_FAKE_SWITCHER_BUNDLE), "the path cannot change after the attempt");
        const auto second = connectOnce();
        check(second && second->code() == ATEMBridgeErrorCodeSDKMissing, "the load is not repeated");
        check(CreateBMDSwitcherDiscoveryInstance() == nullptr, "no discovery object without the library");

        std::promise<std::optional<ATEMBridgeError>> fetched;
        // After two failed connects the connection still answers: the operation completes with an
        // error instead of leaving the caller waiting.
        connection.fetchInputsWithCompletion([&fetched](auto, std::optional<ATEMBridgeError> error) { fetched.set_value(error); });
        const auto fetchError = fetched.get_future().get();
        check(fetchError && fetchError->code() == ATEMBridgeErrorCodeNotConnected, "operations fail with code 3");
    }
    // _Exit is not bound to flush stdio buffers, so the messages are pushed out first.
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}

} // namespace

TEST(SwitcherLibraryMissing, EveryConnectFailsWithCode1AndTheFailedLoadIsNotRepeated)
{
    // The threadsafe style starts the test binary again for the child, so the loader there is
    // untouched even if earlier tests in this process have loaded the fake library.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The build's default bundle does not exist on this machine.
    EXPECT_EXIT(connectWithoutTheLibraryAndExit(), testing::ExitedWithCode(0), "");
}

TEST(SwitcherLibraryMissing, ALibraryWithoutTheEntryGivesNoDiscovery)
{
    // With this style the child runs the test body from its start, so the lines before EXPECT_EXIT
    // are executed in both processes and must bear repetition.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A bundle whose library is some other shared library.
    const std::filesystem::path bundle = std::filesystem::path(testing::TempDir())
        / "velvorn-no-entry.bundle";  // the death test's child lays it out again
    std::filesystem::create_directories(bundle);
    Dl_info info{};
    // dladdr names the loaded file that contains the given address. That gives the path of a real
    // library on any machine without naming one here.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&std::terminate), &info), 0);
    // create_symlink fails when the name exists, and the parent has already made the link when the
    // child gets here. Removing a missing file is no error, so the first run passes too.
    std::filesystem::remove(bundle / kBMDSwitcherLibraryFileName);
    std::filesystem::create_symlink(info.dli_fname, bundle / kBMDSwitcherLibraryFileName);
    // Asks twice, because the first call makes the load attempt and the second meets its
    // remembered outcome. The child exits with 0 only if both gave no discovery object.
    EXPECT_EXIT(
        {
            setBMDSwitcherBundlePath(bundle.string());
            const bool none = CreateBMDSwitcherDiscoveryInstance() == nullptr;
            const bool stillNone = CreateBMDSwitcherDiscoveryInstance() == nullptr;
            std::_Exit(none && stillNone ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // Runs in the parent once the child has ended; the child leaves through _Exit before it gets
    // here.
    std::filesystem::remove_all(bundle);
}

// Counts discovery objects instead of loads: two connects on one connection make one, and a second
// connection raises the count to two. The refused path change at the end shows that a successful
// load fixes the path as well.
TEST_F(BridgeTest, TheLibraryIsLoadedOnceAndItsEntryCalledForEveryDiscovery)
{
    connectTo();
    connectTo();  // the same connection keeps its discovery object
    EXPECT_EQ(FakeSwitcherSDK::discoveryInstancesCreated(), 1);
    ATEMBridgeConnection other;
    std::promise<bool> connected;
    const std::string address = nextAddress();
    FakeSwitcherSDK::install(address, studioModel());
    other.connectToHost(QString::fromStdString(address),
                        [&connected](auto name, auto error) { connected.set_value(name && !error); });
    EXPECT_TRUE(connected.get_future().get());
    EXPECT_EQ(FakeSwitcherSDK::discoveryInstancesCreated(), 2);
    EXPECT_FALSE(setBMDSwitcherBundlePath("/elsewhere"));
}

TEST_F(BridgeTest, ConnectFailureReasonsBecomeCode2Texts)
{
    struct Case {
        fake::FakeConnectRefusal refusal;
        const char* text;
    };
    // Pairs the result and reason of a refused connect with the text expected for it. The text
    // follows the reason and not the result. A reason the bridge does not know, such as zzzz, gets
    // the general text, while an absent one reads the same as cfnr.
    const Case cases[] = {
        {{E_FAIL, bmdFourCC("cfnr")}, "Keine Antwort vom Switcher"},
        {{E_FAIL, bmdFourCC("cfif")}, "Inkompatible Firmware"},
        {{E_FAIL, bmdFourCC("cfcd")}, "Beschädigte Daten empfangen"},
        {{E_FAIL, bmdFourCC("cfss")}, "Zustandsabgleich fehlgeschlagen"},
        {{E_FAIL, bmdFourCC("cfst")}, "Zustandsabgleich hat zu lange gedauert"},
        {{E_FAIL, bmdFourCC("zzzz")}, "Unbekannter Fehler"},
        {{E_FAIL, std::nullopt}, "Keine Antwort vom Switcher"},           // the library names no reason
        {{S_OK, bmdFourCC("cfif")}, "Inkompatible Firmware"},             // success without a switcher
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        connectTo();  // a failed connect also drops what was connected before
        const std::string address = nextAddress();
        FakeSwitcherSDK::refuse(address, c.refusal);
        const auto outcome = connect(address);
        EXPECT_FALSE(outcome.value);
        // An assertion and not an expectation, because the following lines dereference the error.
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->code(), ATEMBridgeErrorCodeConnectFailed);
        EXPECT_EQ(outcome.error->message(), QString::fromUtf8(c.text));
        EXPECT_EQ(outcome.error->userInfo().value(ATEMBridgeConnectFailureReasonKey).toString(), QString::fromUtf8(c.text));
        // connectTo had just succeeded on this same connection, so code 3 here shows that the
        // refused connect let go of the earlier switcher.
        const auto fetch = awaitRead<std::vector<ATEMBridgeInput>>([&](auto done) { connection->fetchInputsWithCompletion(done); });
        EXPECT_EQ(codeAndText(fetch.error), std::pair(3, QStringLiteral("Nicht mit dem Switcher verbunden.")));
    }
}

TEST_F(BridgeTest, ProductNameReadsAsGivenAsATEMWhenUnreadableAndEmptyWhenMissing)
{
    auto model = studioModel();
    // The comma expression installs the device first, drops the returned pointer and passes only
    // the address on to connect.
    EXPECT_EQ(connect((FakeSwitcherSDK::install("named", model), "named")).value, QStringLiteral("ATEM Fake Studio"));

    FakeSwitcherSDK::install("unreadable", model)->failCall("Switcher.GetProductName", E_FAIL);
    EXPECT_EQ(connect("unreadable").value, QStringLiteral("ATEM"));

    model.productNameMissing = true;
    FakeSwitcherSDK::install("missing", model);
    const auto missing = connect("missing");
    // An absent name still counts as a successful connect: the value is present but empty, unlike
    // the unreadable name above, which is replaced by a general one.
    ASSERT_TRUE(missing.value);
    EXPECT_TRUE(missing.value->isEmpty());
    EXPECT_FALSE(missing.error);
}

TEST_F(BridgeTest, ConnectWhileConnectedDropsTheOldSwitcherFirst)
{
    auto first = connectTo();
    const std::size_t registered = first->registeredCallbackCount();
    // With five inputs and two multiviews in the studio model this makes 1 + 5 + 2 = 8
    // registrations.
    EXPECT_EQ(registered, 1u + 5u + 2u);  // switcher, every input, every multiview

    auto model = studioModel();
    model.inputs.resize(1);
    model.inputs[0].longName = "Nur einer";
    auto second = connectTo(model);
    // connectTo returns after the completion, so the old device must have lost all its callbacks
    // by then. The new one has 1 + 1 + 2 = 4, as its model was cut to a single input.
    EXPECT_EQ(first->registeredCallbackCount(), 0u);
    EXPECT_EQ(second->registeredCallbackCount(), 1u + 1u + 2u);

    const auto inputs = awaitRead<std::vector<ATEMBridgeInput>>([&](auto done) { connection->fetchInputsWithCompletion(done); });
    ASSERT_EQ(inputs.value->size(), 1u);
    EXPECT_EQ(inputs.value->front().longName, QStringLiteral("Nur einer"));

    disconnect();
    EXPECT_EQ(second->registeredCallbackCount(), 0u);
    const auto after = awaitRead<std::vector<ATEMBridgeInput>>([&](auto done) { connection->fetchInputsWithCompletion(done); });
    EXPECT_EQ(codeAndText(after.error).first, ATEMBridgeErrorCodeNotConnected);
    disconnect();  // works in every state
}

TEST_F(BridgeTest, NotificationsReachTheDelegateWithTheInputIdAndMultiviewIndex)
{
    RecordingDelegate delegate;
    connection->setDelegate(&delegate);
    EXPECT_EQ(connection->delegate(), &delegate);
    auto device = connectTo();

    // Events are raised by an input's position, but the delegate hears its id: positions 0 to 3
    // arrive as 1, 2, 1000 and 8001. The four codes differ, so each kind of change is seen to be
    // passed on.
    device->raiseInputEvent(0, bmdFourCC("lgnm"));
    device->raiseInputEvent(1, bmdFourCC("shnm"));
    device->raiseInputEvent(2, bmdFourCC("iprt"));
    device->raiseInputEvent(3, bmdFourCC("ipgt"));
    device->raiseInputEvent(0, bmdFourCC("xxxx"));  // not a change the bridge passes on
    device->raiseMultiviewEvent(1, bmdFourCC("mvlc"));
    device->raiseSwitcherEvent(bmdFourCC("vmch"));  // only the disconnected event counts
    // Delivery happens on other threads, so the test waits for it before reading what the delegate
    // recorded.
    device->waitForNotifications();

    EXPECT_EQ(delegate.inputs(), (std::vector<std::int64_t>{1, 2, 1000, 8001}));
    EXPECT_EQ(delegate.multiviews(), (std::vector<std::uint64_t>{1}));
    EXPECT_TRUE(delegate.failures().empty());

    // A delegate that overrides nothing simply hears nothing.
    ATEMBridgeConnectionDelegate silent;
    connection->setDelegate(&silent);
    device->raiseInputEvent(0, bmdFourCC("lgnm"));
    device->raiseSwitcherEvent(bmdSwitcherEventDisconnected);
    device->waitForNotifications();
    // Four inputs and one multiview make five. The count has not moved, so the replaced delegate
    // heard neither of the later events.
    EXPECT_EQ(delegate.heard(), 5u);
}

TEST_F(BridgeTest, AnInputWhoseIdCannotBeReadIsListedButNotAddressedOrForwarded)
{
    RecordingDelegate delegate;
    connection->setDelegate(&delegate);
    const std::string address = nextAddress();
    auto device = FakeSwitcherSDK::install(address, studioModel());
    device->failCall("Input.GetInputId", E_FAIL, 1);
    ASSERT_FALSE(connect(address).error);

    const auto inputs = awaitRead<std::vector<ATEMBridgeInput>>([&](auto done) { connection->fetchInputsWithCompletion(done); });
    ASSERT_EQ(inputs.value->size(), 5u);
    // The failed read leaves the id at 0, while the name is still read and the input keeps its
    // place in the list.
    EXPECT_EQ((*inputs.value)[1].inputId, 0);
    EXPECT_EQ((*inputs.value)[1].longName, QStringLiteral("Camera 2"));

    // Id 2 is what this input has in the studio model when it can be read. The rename finds no
    // input under it and ends with code 5.
    const auto rename = awaitCommand([&](auto done) { connection->setLongName(QStringLiteral("X"), 2, done); });
    EXPECT_EQ(codeAndText(rename), std::pair(5, QStringLiteral("Unbekannter Eingang.")));

    // The event of the input without an id is raised first, then one for a readable input. Only
    // the second arrives, which shows that the first was dropped and that forwarding goes on after
    // it.
    device->raiseInputEvent(1, bmdFourCC("lgnm"));
    device->raiseInputEvent(0, bmdFourCC("lgnm"));
    device->waitForNotifications();
    EXPECT_EQ(delegate.inputs(), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(device->registeredCallbackCount(), 1u + 5u + 2u);  // still monitored
}

TEST_F(BridgeTest, TheDelegateHearsOfTheLossBeforeTheTeardownWhileEarlierTasksFindTheOldSwitcher)
{
    RecordingDelegate delegate;
    connection->setDelegate(&delegate);
    // The fixture allows 300 ms for an upload's waits, less than the 400 ms lock delay set below.
    // The upload needs the longer limit to succeed.
    connection->setStillUploadWaits(5s, 5s);
    auto device = connectTo();
    fake::FakeMediaPoolBehaviour slowLock;
    slowLock.lockDelay = 400ms;
    device->setMediaPoolBehaviour(slowLock);

    // The upload occupies the queue; the teardown queues behind it.
    CompletionProbe<std::optional<ATEMBridgeError>> upload;
    // One pixel of four bytes, all with the same value, so the comparison further down does not
    // depend on the order of the colour channels.
    connection->uploadStillAtIndex(0, QStringLiteral("Logo"), 1, 1, QByteArray(4, '\x7f'),
                                   [upload](std::optional<ATEMBridgeError> error) { upload.deliver(error); });
    // Atomic because the hook writes it on the notifying thread while the test reads it on its
    // own.
    std::atomic<bool> stillRegisteredWhenTold = false;
    // The hook samples the registrations at the moment the delegate is told. A count above zero
    // means that the teardown had not yet run.
    delegate.onFail([&] { stillRegisteredWhenTold = device->registeredCallbackCount() > 0; });
    device->raiseSwitcherEvent(bmdSwitcherEventDisconnected);
    device->waitForNotifications();

    EXPECT_EQ(delegate.failures(), std::vector<bool>{false});  // told, without an error
    EXPECT_TRUE(stillRegisteredWhenTold);
    // The upload is still waiting for its lock here, so the delegate was told without waiting for
    // the connection's queue.
    EXPECT_FALSE(upload.delivered());
    EXPECT_FALSE(upload.wait()) << "the upload queued before the loss ran against the old switcher";
    EXPECT_EQ(device->model().mediaPool->at(0).argb, std::vector<std::uint8_t>(4, 0x7f));

    // This fetch is queued behind the teardown. Once it completes with code 3 the teardown is
    // over, and the count below can be compared without a further wait.
    const auto after = awaitRead<std::vector<ATEMBridgeInput>>([&](auto done) { connection->fetchInputsWithCompletion(done); });
    EXPECT_EQ(codeAndText(after.error).first, ATEMBridgeErrorCodeNotConnected);
    EXPECT_EQ(device->registeredCallbackCount(), 0u);
}

// Notifications keep arriving from the library's threads while the connection is
// disconnected, torn down by the switcher's own disconnected event, or destroyed. None
// may reach a delegate or connection that is gone (the sanitizers watch).
TEST_F(BridgeTest, NotificationsRacingTeardownAndDestructionNeverReachAnythingGone)
{
    auto model = studioModel();
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        // Takes three ways in turn, ten rounds each: remainder 0 disconnects before destroying the
        // connection, 1 only destroys it, and 2 lets the storm include the switcher's own
        // disconnected event.
        const bool viaDisconnectedEvent = round % 3 == 2;
        auto delegate = std::make_unique<RecordingDelegate>();
        connection = std::make_unique<ATEMBridgeConnection>();
        connection->setDelegate(delegate.get());
        auto device = connectTo(model);
        device->startNotificationStorm(3, viaDisconnectedEvent);
        // Without this wait the connection could be gone before any notification arrived, and the
        // round would race against nothing.
        ASSERT_TRUE(waitUntil([&] { return delegate->heard() > 20; }));

        if (round % 3 == 0)
            disconnect();
        connection.reset();  // detaches the delegate; the queue runs out and tears down by itself
        // Read while the delegate still exists; the next line frees it with the storm still
        // running, so a late call would touch freed memory.
        const std::size_t heardAtDestruction = delegate->heard();
        delegate.reset();
        // The device's count further down is settled only when the queue's thread has ended,
        // because the teardown runs on that queue.
        ASSERT_TRUE(SerialQueue::waitUntilAllEnded(10s));
        std::this_thread::sleep_for(5ms);  // the storm goes on against the unregistered monitors
        device->stopNotificationStorm();
        EXPECT_EQ(device->registeredCallbackCount(), 0u);
        EXPECT_GT(heardAtDestruction, 0u);
    }
    // The loop leaves the pointer empty, so the fixture gets a connection back before the test
    // ends.
    connection = std::make_unique<ATEMBridgeConnection>();
}

// The count is read right after setDelegate returns and must hold for 30 ms of continuing storm.
// This works only if setDelegate waits for a delegate call already under way; otherwise that call
// could still raise the count after it was read.
TEST_F(BridgeTest, ADetachedDelegateIsNoLongerCalledOnceSetDelegateReturns)
{
    RecordingDelegate delegate;
    connection->setDelegate(&delegate);
    auto device = connectTo();
    device->startNotificationStorm(2, false);
    ASSERT_TRUE(waitUntil([&] { return delegate.heard() > 10; }));
    connection->setDelegate(nullptr);
    const std::size_t heard = delegate.heard();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(delegate.heard(), heard);
    device->stopNotificationStorm();
}

TEST_F(BridgeTest, EveryOperationButConnectAndDisconnectNeedsAConnection)
{
    using Starter = std::function<std::optional<ATEMBridgeError>(ATEMBridgeConnection&)>;
    // Each entry starts one operation, waits for its completion and returns just the error. Reads
    // drop their value, so reads and commands can share one loop.
    const std::vector<std::pair<const char*, Starter>> operations = {
        {"fetchInputs", [](auto& c) { return awaitRead<std::vector<ATEMBridgeInput>>([&](auto d) { c.fetchInputsWithCompletion(d); }).error; }},
        {"setLongName", [](auto& c) { return awaitCommand([&](auto d) { c.setLongName(QStringLiteral("A"), 1, d); }); }},
        {"setShortName", [](auto& c) { return awaitCommand([&](auto d) { c.setShortName(QStringLiteral("A"), 1, d); }); }},
        {"fetchAuxOutputs", [](auto& c) { return awaitRead<std::vector<ATEMBridgeAuxOutput>>([&](auto d) { c.fetchAuxOutputsWithCompletion(d); }).error; }},
        {"setAuxSource", [](auto& c) { return awaitCommand([&](auto d) { c.setAuxSource(1, 8001, d); }); }},
        {"fetchMacros", [](auto& c) { return awaitRead<std::vector<ATEMBridgeMacro>>([&](auto d) { c.fetchMacrosWithCompletion(d); }).error; }},
        {"fetchMacroRunStatus", [](auto& c) { return awaitRead<ATEMBridgeMacroRunStatus>([&](auto d) { c.fetchMacroRunStatusWithCompletion(d); }).error; }},
        {"runMacro", [](auto& c) { return awaitCommand([&](auto d) { c.runMacroAtIndex(0, d); }); }},
        {"stopMacro", [](auto& c) { return awaitCommand([&](auto d) { c.stopMacroWithCompletion(d); }); }},
        {"setMacroLoop", [](auto& c) { return awaitCommand([&](auto d) { c.setMacroLoop(true, d); }); }},
        {"fetchMultiviews", [](auto& c) { return awaitRead<std::vector<ATEMBridgeMultiviewInfo>>([&](auto d) { c.fetchMultiviewsWithCompletion(d); }).error; }},
        {"fetchMultiviewWindows", [](auto& c) { return awaitRead<std::vector<ATEMBridgeMultiviewWindow>>([&](auto d) { c.fetchMultiviewWindowsAtIndex(0, d); }).error; }},
        {"setMultiviewLayout", [](auto& c) { return awaitCommand([&](auto d) { c.setMultiviewLayout(1, 0, d); }); }},
        {"setMultiviewOverlays", [](auto& c) { return awaitCommand([&](auto d) { c.setMultiviewOverlaysAtIndex(0, 0, true, true, true, d); }); }},
        {"fetchStreamSettings", [](auto& c) { return awaitRead<ATEMBridgeStreamSettings>([&](auto d) { c.fetchStreamSettingsWithCompletion(d); }).error; }},
        {"startStreaming", [](auto& c) { return awaitCommand([&](auto d) { c.startStreamingWithCompletion(d); }); }},
        {"fetchRecordFilename", [](auto& c) { return awaitRead<QString>([&](auto d) { c.fetchRecordFilenameWithCompletion(d); }).error; }},
        {"fetchRecordStatus", [](auto& c) { return awaitRead<ATEMBridgeRecordStatus>([&](auto d) { c.fetchRecordStatusWithCompletion(d); }).error; }},
        {"fetchMediaPool", [](auto& c) { return awaitRead<ATEMBridgeMediaPoolInfo>([&](auto d) { c.fetchMediaPoolWithCompletion(d); }).error; }},
        {"uploadStill", [](auto& c) { return awaitCommand([&](auto d) { c.uploadStillAtIndex(0, QStringLiteral("A"), 1, 1, QByteArray(4, 0), d); }); }},
        {"setMediaPlayer", [](auto& c) { return awaitCommand([&](auto d) { c.setMediaPlayer(0, 0, d); }); }},
        {"fetchSuperSources", [](auto& c) { return awaitRead<std::vector<ATEMBridgeSuperSourceInfo>>([&](auto d) { c.fetchSuperSourcesWithCompletion(d); }).error; }},
        {"applySuperSourceBoxes", [](auto& c) { return awaitCommand([&](auto d) { c.applySuperSourceBoxes({}, 1, 0, d); }); }},
        {"setSuperSourceArtFill", [](auto& c) { return awaitCommand([&](auto d) { c.setSuperSourceArtFill(1, 2, true, false, 0, d); }); }},
        {"recordSuperSourceMacro", [](auto& c) { return awaitCommand([&](auto d) { c.recordSuperSourceMacroAtIndex(0, QStringLiteral("M"), QString(), 0, {}, d); }); }},
    };
    // Connects and disconnects instead of starting unconnected, so that there is a device which
    // could record a stray call. Clearing its list removes the calls made by the connect and
    // disconnect themselves.
    auto device = connectTo();
    disconnect();
    device->clearCalls();
    for (const auto& [name, start] : operations) {
        SCOPED_TRACE(name);
        EXPECT_EQ(codeAndText(start(*connection)), std::pair(3, QStringLiteral("Nicht mit dem Switcher verbunden.")));
    }
    // Code 3 alone would not show that the switcher was left alone; the empty list does.
    EXPECT_TRUE(device->calls().empty());

    // This completion carries a count next to the error and so fits neither helper. It gets its
    // own probe, and the count must be 0 because no name was reset.
    CompletionProbe<std::pair<std::uint64_t, std::optional<ATEMBridgeError>>> reset;
    connection->resetAllInputNamesWithCompletion([reset](std::uint64_t count, auto error) { reset.deliver({count, error}); });
    const auto [count, error] = reset.wait();
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(codeAndText(error).first, 3);
}

TEST_F(BridgeTest, TasksRunInSubmissionOrderAndArgumentsAreCopiedAtTheCall)
{
    auto device = connectTo();
    std::mutex mutex;
    std::vector<int> order;
    QString name = QStringLiteral("Erster");
    // The completions capture the locals by reference and are not waited for one by one. The fetch
    // below is queued last and awaited, so both have run before the locals go away.
    connection->setLongName(name, 1, [&](auto) { std::lock_guard lock(mutex); order.push_back(1); });
    // Changed straight after the call, perhaps before the task has run. The device must still end
    // up with the first text, which shows that the argument was taken at the call.
    name = QStringLiteral("Verändert");
    connection->setShortName(QStringLiteral("K2"), 2, [&](auto) { std::lock_guard lock(mutex); order.push_back(2); });
    const auto inputs = awaitRead<std::vector<ATEMBridgeInput>>([&](auto done) {
        // Wraps the helper's completion to note its turn first. done wakes the test, which then
        // reads the order without the mutex, so the entry must be in place and the lock released
        // before done is called.
        connection->fetchInputsWithCompletion([&, done](auto value, auto error) {
            {
                std::lock_guard lock(mutex);
                order.push_back(3);
            }
            done(value, error);
        });
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ((*inputs.value)[0].longName, QStringLiteral("Erster"));
    EXPECT_EQ((*inputs.value)[1].shortName, QStringLiteral("K2"));
}
