// The video console device object against a simulated console on 127.0.0.1.
#include "videoconsole/Cambrel.h"

#include "platform/FakeHidBackend.h"
#include "support/HttpsTestServer.h"
#include "support/MessageLoop.h"
#include "support/SimulatedOscPeer.h"
#include "support/Tools.h"
#include "transport/HidDevices.h"
#include "transport/OscCodec.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using tessiv::test::encodeOsc;
using tessiv::test::pumpMessages;
using tessiv::test::pumpUntil;

// Reads each recorded packet back through the codec and keeps the address patterns in the order of
// arrival. Packets that do not hold a single message are skipped, so the result can be shorter
// than the input and its indices need not match the packets'.
juce::StringArray addressesOf(const std::vector<juce::MemoryBlock>& packets)
{
    juce::StringArray out;
    for (const auto& p : packets)
    {
        const auto e = Osc::readPacket(p.getData(), p.getSize());
        if (e.isMessage())
            out.add(e.getMessage().getAddressPattern().toString());
    }
    return out;
}

// The second rectangle supplies the numbers the handshake test looks for: left 1300 and top 700
// become the default layer position, and scale 30 becomes 0.3, so the scale is read as a
// percentage.
const char* const twoRectangles =
    "<PipLayouts><LayoutGroup name=\"PiP\"><Layout>"
    "<Rectangle name=\"Back\"/><Rectangle name=\"Corner\" left=\"1300\" top=\"700\" scale=\"30\"/>"
    "</Layout></LayoutGroup></PipLayouts>";

// The order of the members matters: the console is built from hid, devices and the peer's port, so
// those stand before it and outlive it. Its error handler writes to errors, which stands after it
// and would be destroyed first, hence the explicit reset in the destructor.
class CambrelDeviceTest : public ::testing::Test
{
protected:
    CambrelDeviceTest() : hid(backend, false)
    {
        // 7 is the key that deviceIndex later selects. The console copies name and address from
        // this record, so both turn up again in the tests' expectations.
        devices.SetDeviceInfo(7, { .name = "Studio Desk", .address = "127.0.0.1", .serialNo = "S1", .swVersion = "2.0", .simulator = true });
        Osc::TcpConnection::Options options;
        // The port is known because the simulated peer is a member and already exists when the
        // constructor's body runs.
        options.port = peer.port();
        console = std::make_unique<Cambrel>(hid, devices, options);
        console->error.connect([this](const juce::String& e) { errors.add(e); });
    }

    ~CambrelDeviceTest() override { console.reset(); }

    // Selects the console, connects and pumps messages until the four opening requests have
    // reached the peer. The ASSERT macros return from this helper alone, so after a failure here
    // the calling test still runs on with its own checks.
    void connectAndWaitForRequests()
    {
        console->deviceIndex.set(7);
        console->connectRequest();
        ASSERT_TRUE(peer.waitForClient());
        ASSERT_TRUE(pumpUntil([this] { return peer.packets().size() >= 4; }));
    }

    // Plays the console's side of the handshake by sending the text as the single string argument
    // of a layouts message. The text goes out as given, so an empty or meaningless one can be sent
    // too. It returns once the packet is sent; the caller has to pump until the console has taken
    // it in.
    void answerLayouts(const juce::String& text)
    {
        juce::OSCMessage m(juce::OSCAddressPattern("/pipLayouts"));
        m.addString(text);
        ASSERT_TRUE(peer.sendPacket(encodeOsc(m)));
    }

    platform::FakeHidBackend backend;
    HidDevices hid;
    CambrelDevices devices;
    tessiv::test::SimulatedOscPeer peer;
    std::unique_ptr<Cambrel> console;
    juce::StringArray errors;
};

} // namespace

TEST_F(CambrelDeviceTest, HandshakeAsksForTheWholeStateAndBecomesReadyWithTheLayouts)
{
    int nameHeard = 0;
    // Connected before the device is chosen, so a change signal sent at any point of the handshake
    // would be counted.
    console->deviceName.changed.connect([&](const juce::String&) { ++nameHeard; });
    connectAndWaitForRequests();
    EXPECT_EQ(console->deviceName.get(), "Studio Desk");
    EXPECT_EQ(nameHeard, 0); // stored without a signal; the session copy takes it when linked
    EXPECT_EQ(console->hostAddress, "127.0.0.1");
    EXPECT_EQ(console->host.get(), "127.0.0.1");
    EXPECT_EQ(console->accountName.get(), "velmo");
    EXPECT_EQ(addressesOf(peer.packets()),
              juce::StringArray({ "/device/refresh", "/device/timeGet", "/show", "/pipLayouts" }));
    // The requests are out but the layouts have not come: the console waits, the watchdog runs and
    // ready is still off. The layouts text is what turns all three round.
    EXPECT_TRUE(console->isWaitingForLayouts());
    EXPECT_TRUE(console->isWatchdogRunning());
    EXPECT_FALSE(console->ready.get());

    int heard = 0;
    // The scoped connection ends with the test body, while the console lives on until the fixture
    // is destroyed; without it the handler could be called after heard is gone.
    sigslot::scoped_connection hearing =
        console->CambrelOscRemoteControl::connection.messageReceived.connect([&](const juce::OSCMessage&) { ++heard; });
    answerLayouts(twoRectangles);
    ASSERT_TRUE(pumpUntil([this] { return console->ready.get(); }));
    EXPECT_FALSE(console->isWaitingForLayouts());
    EXPECT_FALSE(console->isWatchdogRunning());
    EXPECT_TRUE(console->CambrelSFTPClient::enabled.get());
    EXPECT_TRUE(console->CambrelOscMetersClient::enabled.get());
    ASSERT_EQ(console->layoutGroups.size(), 1u);
    EXPECT_FLOAT_EQ(console->defaultLayerScale, 0.3f);
    EXPECT_EQ(console->defaultLayerX, 1300);
    EXPECT_EQ(console->defaultLayerY, 700);
    EXPECT_TRUE(errors.isEmpty());

    // A second layouts text while ready is ignored.
    answerLayouts("<X/>");
    // An ignored message leaves nothing to wait for, so the received messages are counted instead:
    // the first layouts text made it 1, this one makes it 2. Without the wait the size check could
    // pass merely because the text had not arrived yet.
    ASSERT_TRUE(pumpUntil([&] { return heard == 2; }));
    EXPECT_EQ(console->layoutGroups.size(), 1u);

    // Pressing an on-screen pad goes out as the button's number and state.
    console->panelButtons[17].pressed.set(true);
    // Four requests came from the handshake, so the fifth packet is the button's.
    ASSERT_TRUE(pumpUntil([this] { return peer.packets().size() >= 5; }));
    // The message is copied out with auto, since what readPacket returns ends with this statement.
    const auto last = Osc::readPacket(peer.packets().back().getData(), peer.packets().back().getSize()).getMessage();
    EXPECT_EQ(last.getAddressPattern().toString(), "/device/button");
    ASSERT_EQ(last.size(), 2);
    EXPECT_EQ(last[0].getInt32(), 17);
    EXPECT_EQ(last[1].getInt32(), 1);
}

TEST_F(CambrelDeviceTest, WatchdogReportsOneTimeOutPerConnection)
{
    connectAndWaitForRequests();
    int heard = 0;
    sigslot::scoped_connection hearing =
        console->CambrelOscRemoteControl::connection.messageReceived.connect([&](const juce::OSCMessage&) { ++heard; });
    answerLayouts(""); // an empty text does not end the wait
    // Waits for the arrival first; otherwise the console would still be waiting simply because
    // nothing had reached it.
    ASSERT_TRUE(pumpUntil([&] { return heard == 1; }));
    EXPECT_TRUE(console->isWaitingForLayouts());

    // The callback is called by hand, so the test does not sit through the watchdog's interval.
    // The first call reports and ends the wait; the second finds no wait to report, which leaves
    // one entry in errors.
    console->timerCallback();
    console->timerCallback();
    EXPECT_EQ(errors, juce::StringArray({ "Operation timed out" }));
    EXPECT_FALSE(console->isWaitingForLayouts());
    EXPECT_FALSE(console->ready.get());
    EXPECT_TRUE(console->isWatchdogRunning()); // keeps running, silently

    // A layouts text after the time-out finds nobody waiting.
    answerLayouts(twoRectangles);
    // The empty text was message 1 and this is message 2. It was a usable layouts text, so the
    // empty layoutGroups shows that it was turned away for coming too late.
    ASSERT_TRUE(pumpUntil([&] { return heard == 2; }));
    EXPECT_TRUE(console->layoutGroups.empty());

    // The next connection may report again.
    console->connectRequest();
    console->timerCallback();
    EXPECT_EQ(errors.size(), 2);
}

TEST_F(CambrelDeviceTest, DisconnectingEndsTheWaitWithoutATimeOut)
{
    connectAndWaitForRequests();
    console->disconnectRequest();
    EXPECT_FALSE(console->isWatchdogRunning());
    EXPECT_FALSE(console->isWaitingForLayouts());
    // A tick that comes after the disconnect must stay silent: the wait it would report has
    // already been ended.
    console->timerCallback();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(console->ready.get());
}

TEST_F(CambrelDeviceTest, AConsoleLeftBehindStopsBeingDiscoverableBeforeTheLinkCloses)
{
    connectAndWaitForRequests();
    answerLayouts(twoRectangles);
    ASSERT_TRUE(pumpUntil([this] { return console->ready.get(); }));
    console->btDiscover.set(true);
    // The switch-on packet has to arrive before the packets are counted, or it would be taken
    // below for the one sent on leaving.
    ASSERT_TRUE(pumpUntil([this] { return addressesOf(peer.packets()).contains("/device/bt/discover"); }));
    const auto before = peer.packets().size();
    console->disconnectRequest();
    // The flag is already off when disconnectRequest returns, before any message has been pumped.
    EXPECT_FALSE(console->btDiscover.get());
    ASSERT_TRUE(pumpUntil([&] { return peer.packets().size() > before; }));
    // One snapshot serves both the index and the data. The old count is the index of the first
    // packet sent after the disconnect: with 5 packets before, that is packets[5]. It must be the
    // switch-off, which could not arrive if the link were closed first.
    const auto packets = peer.packets();
    const auto last = Osc::readPacket(packets[before].getData(), packets[before].getSize());
    ASSERT_TRUE(last.isMessage());
    const auto& message = last.getMessage();
    EXPECT_EQ(message.getAddressPattern().toString(), "/device/bt/discover");
    ASSERT_EQ(message.size(), 1);
    // The type is checked before the value is read as an integer; 0 stands for off, as 1 does for
    // a pressed button.
    ASSERT_TRUE(message[0].isInt32());
    EXPECT_EQ(message[0].getInt32(), 0);
}

TEST_F(CambrelDeviceTest, AConsoleThatWasNotDiscoverableIsToldNothingOnLeaving)
{
    connectAndWaitForRequests();
    answerLayouts(twoRectangles);
    ASSERT_TRUE(pumpUntil([this] { return console->ready.get(); }));
    console->disconnectRequest();
    // There is no condition to wait for when nothing should come, so a short spell of pumping
    // gives an unwanted packet the chance to arrive.
    pumpMessages(50);
    EXPECT_FALSE(addressesOf(peer.packets()).contains("/device/bt/discover"));
}

TEST_F(CambrelDeviceTest, ARefusedConnectionFailsWhenTheWatchdogsTimeIsUp)
{
    console->connectRequest(); // no address yet
    EXPECT_FALSE(console->isWatchdogRunning());
    EXPECT_FALSE(console->isConnecting());

    // The address is the loopback one but the port below has no listener, so the kernel refuses
    // the connection promptly instead of letting it run into a time-out.
    DiscoveredDevice gone;
    gone.name = "Gone";
    gone.address = "127.0.0.1";
    devices.SetDeviceInfo(8, gone);
    Osc::TcpConnection::Options closed;
    closed.port = tessiv::test::closedPort();
    Cambrel refusing(hid, devices, closed);
    juce::StringArray failures;
    refusing.error.connect([&](const juce::String& e) { failures.add(e); });
    refusing.deviceIndex.set(8);

    // The request waits as for the layouts; the refusal itself says nothing yet.
    refusing.connectRequest();
    EXPECT_TRUE(refusing.isWatchdogRunning());
    EXPECT_TRUE(refusing.isWaitingForLayouts());
    // Connecting and waiting are separate states: the refused attempt ends the first, while the
    // second lasts until the watchdog's callback.
    ASSERT_TRUE(pumpUntil([&] { return ! refusing.isConnecting(); }));
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_TRUE(refusing.isWaitingForLayouts());

    // When the watchdog's time is up the request has failed, as any other, and says that the
    // console refused it.
    refusing.timerCallback();
    EXPECT_EQ(failures, juce::StringArray({ "Connection refused" }));
    EXPECT_FALSE(refusing.isWaitingForLayouts());
    EXPECT_FALSE(refusing.ready.get());

    // A retry tries again, and fails again.
    refusing.connectRequest();
    // Holds straight after the request because the connection is opened in the background; the
    // refusal is taken in when messages are pumped.
    EXPECT_TRUE(refusing.isConnecting());
    ASSERT_TRUE(pumpUntil([&] { return ! refusing.isConnecting(); }));
    refusing.timerCallback();
    EXPECT_EQ(failures, juce::StringArray({ "Connection refused", "Connection refused" }));
    EXPECT_FALSE(refusing.CambrelOscRemoteControl::connection.IsConnected());
}

TEST_F(CambrelDeviceTest, AConsoleThatDoesNotAnswerHoldsNothingUp)
{
    // A listener whose one-place queue is taken: the kernel drops further connection requests,
    // so a connect to it waits for its time-out.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // The address is zeroed, so bind is asked for port 0 and the kernel picks a free one.
    // getsockname then writes that port back into the same structure, which the connect below and
    // options.port both use.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int first = ::socket(AF_INET, SOCK_STREAM, 0);
    // This connection is never accepted, so it keeps the queue's one place taken. Its socket has
    // to stay open until the end of the test.
    ASSERT_EQ(::connect(first, reinterpret_cast<sockaddr*>(&address), length), 0);

    DiscoveredDevice mute;
    mute.name = "Mute";
    mute.address = "127.0.0.1";
    devices.SetDeviceInfo(9, mute);
    Osc::TcpConnection::Options options;
    options.port = ntohs(address.sin_port);
    // Long enough that the attempt is still pending at the checks below, so they see a connection
    // being opened and not one that has given up.
    options.connectTimeoutMs = 10000;
    // Held by pointer so that the test can end the object in the middle of a connection attempt.
    auto silent = std::make_unique<Cambrel>(hid, devices, options);
    silent->deviceIndex.set(9);

    // The request returns while the connection is still being opened.
    silent->connectRequest();
    EXPECT_TRUE(silent->isConnecting());
    EXPECT_TRUE(silent->isWatchdogRunning());

    // Neither a disconnect nor the object's end waits for it; what it brings later is dropped.
    // Its failure, when the connect gives up before the watchdog, is a time-out: nothing
    // refused it.
    {
        // Same port, but the connect gives up after 200 ms. The watchdog's callback then has a
        // finished attempt to report, and its text differs from that of a refusal.
        Osc::TcpConnection::Options brief = options;
        brief.connectTimeoutMs = 200;
        juce::StringArray failures;
        Cambrel quiet(hid, devices, brief);
        quiet.error.connect([&](const juce::String& e) { failures.add(e); });
        quiet.deviceIndex.set(9);
        quiet.connectRequest();
        ASSERT_TRUE(pumpUntil([&] { return ! quiet.isConnecting(); }));
        quiet.timerCallback();
        EXPECT_EQ(failures, juce::StringArray({ "Operation timed out" }));
    }
    silent->disconnectRequest();
    EXPECT_FALSE(silent->isConnecting());
    EXPECT_FALSE(silent->isWatchdogRunning());
    // Opens another attempt so that the reset below meets one in progress. The pumping afterwards
    // gives anything the abandoned attempts left queued its chance to run with the object gone.
    silent->connectRequest();
    EXPECT_TRUE(silent->isConnecting());
    silent.reset();
    pumpMessages();

    ::close(first);
    ::close(listener);
}

TEST_F(CambrelDeviceTest, DeviceIndexResetsTheButtonsAndTakesOnlyKnownConsoles)
{
    console->deviceIndex.set(7);
    console->panelButtons[3].colour.set(5);
    console->panelButtons[3].flash.set(true);
    console->deviceIndex.set(-1); // buttons cleared, nothing else
    EXPECT_EQ(console->panelButtons[3].colour.get(), 0);
    EXPECT_FALSE(console->panelButtons[3].flash.get());
    EXPECT_EQ(console->hostAddress, "127.0.0.1");

    // The colour is set again because the step before cleared it; otherwise the check for 0 after
    // the unknown index would prove nothing.
    console->panelButtons[3].colour.set(5);
    console->deviceIndex.set(99); // unknown: buttons reset, the rest stays
    EXPECT_EQ(console->panelButtons[3].colour.get(), 0);
    EXPECT_EQ(console->hostAddress, "127.0.0.1");
    EXPECT_EQ(console->deviceName.get(), "Studio Desk");
}

TEST_F(CambrelDeviceTest, AudioSourceNamesFallBackToTheirDefaults)
{
    struct Case
    {
        int source;
        std::string set;
        std::string expected;
    };
    // An empty name gives way to the source's default, and a set one is kept. Source 26 has an
    // empty default, so there an empty name stays empty.
    const Case cases[] {
        { 0, "", "COMBO 1" }, { 3, "", "WIRELESS 1" }, { 25, "", "CAPTURE APP" },
        { 26, "", "" }, { 5, "Clips", "Clips" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(console->audioSources[(size_t) c.source].name.get(), Cambrel::defaultSourceName(c.source).toStdString())
            << "at construction, source " << c.source;
    for (const auto& c : cases)
    {
        // Starts from a text that is no default, so the result must come from the second set.
        // Source 0 goes from "COMBO 1" to "x", and setting "" brings "COMBO 1" back.
        console->audioSources[(size_t) c.source].name.set("x");
        console->audioSources[(size_t) c.source].name.set(c.set);
        EXPECT_EQ(console->audioSources[(size_t) c.source].name.get(), c.expected) << "source " << c.source;
    }
}

TEST_F(CambrelDeviceTest, ShowFolderFollowsTheMediaPath)
{
    // Before the console reports a media path, its default show folder is the one listed.
    EXPECT_EQ(console->showFolder.get(), Cambrel::defaultShowFolder);
    console->mediaPath.set("/media/show1/");
    EXPECT_EQ(console->showFolder.get(), "/media/show1/");
    console->mediaPath.set("");
    EXPECT_EQ(console->showFolder.get(), Cambrel::defaultShowFolder);
}

TEST_F(CambrelDeviceTest, ProgramSceneFollowsTheTransitionStatus)
{
    // With the status { 4, 2, 0, 0 } the initial mode takes the second number, 2, as the program
    // scene and studioLeft takes the first, 4. Changing the mode alone is enough to work the scene
    // out anew from the stored status.
    console->sceneTransitionStatus.set({ 4, 2, 0, 0 });
    EXPECT_EQ(console->pgmScene.get(), 2);
    console->switchingMode.set(CambrelInfo::SwitchingModeType::studioLeft);
    EXPECT_EQ(console->pgmScene.get(), 4);
    // 9 is in neither place of the status, so it survives only if setting an equal status does not
    // work the scene out again; otherwise 4 would return.
    console->pgmScene.set(9);
    console->sceneTransitionStatus.set({ 4, 2, 0, 0 }); // unchanged status: nothing happens
    EXPECT_EQ(console->pgmScene.get(), 9);
}

TEST_F(CambrelDeviceTest, DestroyingAReadyConsoleSwitchesTransferAndMetersOffFirst)
{
    connectAndWaitForRequests();
    answerLayouts(twoRectangles);
    ASSERT_TRUE(pumpUntil([this] { return console->ready.get(); }));
    // The handlers are connected once the console is ready, so the switching on is not recorded.
    // The console is reset inside the test, while order still exists; the fixture's own reset then
    // finds an empty pointer.
    std::vector<std::string> order;
    console->CambrelSFTPClient::enabled.changed.connect([&](bool on) { order.push_back(on ? "sftp on" : "sftp off"); });
    console->CambrelOscMetersClient::enabled.changed.connect([&](bool on) { order.push_back(on ? "meters on" : "meters off"); });
    console.reset();
    EXPECT_EQ(order, (std::vector<std::string> { "sftp off", "meters off" }));
}

// A live link that the console ends is a failure the user is told of, with the same signal as a
// refused connection, so the page can offer to try again; one the user ends is not.
TEST_F(CambrelDeviceTest, ALiveLinkTheConsoleEndsIsReportedAsLostAndOneTheUserEndsIsNot)
{
    connectAndWaitForRequests();
    answerLayouts(twoRectangles);
    ASSERT_TRUE(pumpUntil([this] { return console->ready.get(); }));

    peer.closeClient();
    ASSERT_TRUE(pumpUntil([this] { return ! console->ready.get(); }));
    EXPECT_EQ(errors, juce::StringArray({ Cambrel::linkLostText }));
    EXPECT_FALSE(console->CambrelSFTPClient::enabled.get());

    // Trying again connects anew.
    console->connectRequest();
    // The peer's packets add up over its connections: four requests from the first and four from
    // the second make 8.
    ASSERT_TRUE(pumpUntil([this] { return peer.connections() == 2 && peer.packets().size() >= 8; }));
    answerLayouts(twoRectangles);
    ASSERT_TRUE(pumpUntil([this] { return console->ready.get(); }));

    console->disconnectRequest();
    // Lets a late report of the closed link come through before the errors are counted; the one
    // entry is from the loss above.
    pumpMessages();
    EXPECT_EQ(errors.size(), 1) << "the user's own disconnect is no failure";
}
