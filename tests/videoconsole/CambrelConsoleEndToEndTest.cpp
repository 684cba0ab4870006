// The remote control against the simulated video console over TCP on 127.0.0.1. The console
// decodes every message we send with liblo.
#include "support/MessageLoop.h"
#include "support/SimulatedVideoConsole.h"
#include "videoconsole/model/CambrelInfoLinks.h"
#include "videoconsole/remote/CambrelOscMetersClient.h"
#include "videoconsole/remote/CambrelOscRemoteControl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using tessiv::test::pumpUntil;
using tessiv::test::SimulatedVideoConsole;

namespace {

// Each test gets its own console, a remote control for it and a session copy linked to the
// remote's state. A write to the session travels through remote to the console, and a console
// report travels the other way. The tests open the connection themselves, so they can script the
// console further before that.
class CambrelConsoleEndToEnd : public ::testing::Test
{
protected:
    CambrelConsoleEndToEnd()
    {
        console.setDeviceName("Studio Desk");
        console.setShow("<ZblShow name=\"Concert\" frameRate=\"25\"><Scenes><Scene name=\"Wide\"/></Scenes>"
                        "<AudioMixer/></ZblShow>");
        console.setLayouts("<layouts><layout/></layouts>");
        chain(remote, session);
    }

    ~CambrelConsoleEndToEnd() override
    {
        // The members are destroyed in reverse order: session, then remote, then console. Taking
        // off the links and closing the connection here happens while the three still exist.
        unchain(remote, session);
        remote.connection.Disconnect(2000, false);
    }

    // What the console has received, as text, from message `from` on.
    std::vector<std::string> receivedTexts(std::size_t from = 0) const
    {
        // Works on one copy of the console's log, so messages arriving meanwhile do not disturb
        // the loop. A start past the end gives an empty list.
        std::vector<std::string> out;
        const auto all = console.received();
        for (std::size_t k = from; k < all.size(); ++k)
            out.push_back(all[k].text());
        return out;
    }

    // Sends one page write and waits for the console to have it: TCP keeps the order, so
    // whatever the console got before it was sent before it.
    std::string mark(const juce::String& name)
    {
        // The count is taken before the write, so the wait ends with the next message to arrive.
        // If an unwanted echo is still on its way, it arrives first and shows up in the returned
        // text or in the callers' message counts.
        const auto before = console.received().size();
        session.deviceName.set(name);
        EXPECT_TRUE(console.waitForMessages(before + 1));
        return console.received().back().text();
    }

    // Must stay ahead of remote, whose initializer asks the console for its port; members are
    // initialized in the order of their declaration.
    SimulatedVideoConsole console;
    CambrelOscRemoteControl remote { [this] {
        Osc::TcpConnection::Options o;
        o.port = console.port();
        return o;
    }() };
    CambrelInfo session;
};

} // namespace

TEST_F(CambrelConsoleEndToEnd, FullStateRequestReachesTheSessionCopyAndNothingIsEchoed)
{
    ASSERT_TRUE(remote.connection.Connect("127.0.0.1", false));
    remote.refreshRequest();
    remote.timeRequest();
    remote.showRequest();
    remote.pipLayoutsRequest();
    ASSERT_TRUE(console.waitForMessages(4));
    // A message reads as its address, the type letters and then the values. Without arguments the
    // address is followed by just a space.
    EXPECT_EQ(receivedTexts(), (std::vector<std::string> { "/device/refresh ", "/device/timeGet ", "/show ", "/pipLayouts " }));

    // The layouts text is the device copy's own; it is not linked.
    ASSERT_TRUE(pumpUntil([&] { return remote.pipLayoutsText.get() == "<layouts><layout/></layouts>"; }));
    EXPECT_EQ(session.deviceName.get(), "Studio Desk");
    EXPECT_EQ(session.showName.get(), "Concert");
    EXPECT_EQ(session.frameRate.get(), 25);
    EXPECT_EQ(session.scenes[0].name.get(), "Wide");
    EXPECT_EQ(session.wiredIpAddress.get(), "192.168.1.100");
    EXPECT_TRUE(remote.connection.sendEnabled.load());

    EXPECT_EQ(mark("First"), "/device/name s First") << "the answers were applied without sending anything back";
    EXPECT_EQ(console.undecodable(), 0);
    // Four requests and the mark. An answer sent back by mistake would raise the count.
    EXPECT_EQ(console.received().size(), 5u);

    // A page write goes out once; the console's confirmation comes back and is not sent again.
    session.frameRate.set(30);
    ASSERT_TRUE(console.waitForMessages(6));
    EXPECT_EQ(console.received().back().text(), "/show/frameRate i 30");
    // The console sent its confirmation before it recorded our message; a report sent after it
    // arrives after it.
    ASSERT_TRUE(console.send("/device/name", "s", { "Confirmed" }));
    ASSERT_TRUE(pumpUntil([&] { return session.deviceName.get() == "Confirmed"; }));
    EXPECT_EQ(mark("Second"), "/device/name s Second");
    // The five from before, the frame rate and the second mark.
    EXPECT_EQ(console.received().size(), 7u) << "the console's confirmations were not echoed";

    // A second connection asks for the whole state again.
    const auto before = console.received().size();
    // The console's log carries on across connections, which is why the requests are compared from
    // the count taken before.
    ASSERT_TRUE(remote.connection.Connect("127.0.0.1", false));
    remote.refreshRequest();
    remote.timeRequest();
    remote.showRequest();
    remote.pipLayoutsRequest();
    ASSERT_TRUE(console.waitForMessages(before + 4));
    EXPECT_EQ(receivedTexts(before), (std::vector<std::string> { "/device/refresh ", "/device/timeGet ", "/show ", "/pipLayouts " }));
}

TEST_F(CambrelConsoleEndToEnd, EverySenderWritesPacketsLibloDecodes)
{
    ASSERT_TRUE(remote.connection.Connect("127.0.0.1", false));
    // The links mask is expected as the very first message, so these two layer writes must not put
    // one ahead of it.
    session.scenes[2].layers[0].layerIndex.set(0);
    session.scenes[2].layers[0].transform.set({});
    // Bits 32 and 1. The mask travels as two 32-bit integers, low half first: 2 and then 1. Link 0
    // is number 1 in the address.
    session.autoSwitching.links[0].linksMask.set(0x100000002ull);
    session.wifiConnectRequest(std::pair<juce::String, juce::String> { "net", "pass phrase" });
    session.templateSceneRequest(2);
    session.logs.prepare();
    session.audioSources[5].compressor.ratio.set(3.5f);
    // Sent last on purpose. TCP keeps the order, so once the button message has arrived, the
    // others have too, and the log can be read in one go.
    remote.SendButton(4, 1);
    const auto expected = std::vector<std::string> {
        "/auto_switching/1/links_mask ii 2 1",
        "/wifiAPs/connect ss net pass phrase",
    };
    ASSERT_TRUE(console.waitForAddress("/device/button"));
    const auto texts = receivedTexts();
    // The first two messages are checked by position, the later ones only for being present.
    EXPECT_EQ(texts[0], expected[0]);
    EXPECT_EQ(texts[1], expected[1]);
    EXPECT_EQ(console.undecodable(), 0);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "/show/current si scene 3"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "/logs/prepare "), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "/device/button ii 4 1"), texts.end());
    ASSERT_TRUE(pumpUntil([&] { return session.logs.state.get() == CambrelInfo::LogsStateType::ready; }));
}

TEST_F(CambrelConsoleEndToEnd, MetersFollowTheSubscriptionAtTheConsolesRate)
{
    ASSERT_TRUE(remote.connection.Connect("127.0.0.1", false));
    CambrelOscMetersClient meters;
    meters.connection = &remote.connection;
    // The client does not react to its own switch here until this connection is made, so it has to
    // come before enabled is set.
    meters.enabled.changed.connect([&](bool on) { meters.OnEnabledChanged(on); });
    meters.enabled.set(true);
    meters.mix.set(2);
    // Bits 0 and 2 select two sources of mix 2. The input mask selects source 26 alone, whose
    // values arrive in row 11 of the meters.
    meters.mixSourceMask.set(0b101);
    meters.inputSourceMask.set(1ull << 26);
    ASSERT_TRUE(console.waitForMessages(3));
    EXPECT_EQ(console.received()[0].text(), "/meters/mask b 17 bytes");

    // A second of the console's clock at 30 values a second.
    console.streamMeters(30, 0.5f);
    EXPECT_EQ(console.metersSent(), 0) << "nothing goes out before the console's clock moves";
    console.clock().advance(1000);
    EXPECT_EQ(console.metersSent(), 30);
    ASSERT_TRUE(pumpUntil([&] { return meters.sources[11][26].peakRight.load() == 0.5f; }));
    EXPECT_EQ(meters.master.levelRight.load(), 0.5f);
    EXPECT_EQ(meters.sources[2][0].levelLeft.load(), 0.5f);
    EXPECT_EQ(meters.sources[2][2].levelLeft.load(), 0.5f);
    EXPECT_EQ(meters.sources[2][1].levelLeft.load(), 0.0f) << "a source outside the subscription gets no value";
    EXPECT_EQ(meters.sources[11][0].levelLeft.load(), 0.0f);

    // At a rate of 0 another second adds nothing, so the total stays at 30.
    console.streamMeters(0, 0.5f);
    console.clock().advance(1000);
    EXPECT_EQ(console.metersSent(), 30);
    meters.enabled.set(false);
}

TEST_F(CambrelConsoleEndToEnd, StreamProfilesComeFromTheConsolesList)
{
    ASSERT_TRUE(remote.connection.Connect("127.0.0.1", false));
    // Set before the profiles are added; the second one is later found to carry it as
    // "stream_high".
    session.streamBitRate.set(CambrelInfo::StreamQuality::high);
    session.addStreamRequest();
    // An unused place has index -1. The profile exists for the session only once the console has
    // listed it, so the test waits for that before renaming it.
    ASSERT_TRUE(pumpUntil([&] { return session.streams[0].index.get() == 0; }));
    EXPECT_EQ(session.streams[0].name.get(), "New Profile");
    // New profiles get the same name. Renaming the first tells the two apart after the deletion.
    session.streams[0].name.set("Main");
    session.addStreamRequest();
    ASSERT_TRUE(pumpUntil([&] { return session.streams[1].index.get() == 1; }));
    // Profile numbers in addresses start at 1, so this belongs to the second profile. Waiting for
    // it makes sure the console has the bit rate before its profiles are read.
    ASSERT_TRUE(console.waitForAddress("/show/stream/2/bit_rate"));
    ASSERT_EQ(console.profiles().size(), 2u);
    EXPECT_EQ(console.profiles()[0].name, "Main");
    EXPECT_EQ(console.profiles()[1].bitRate, "stream_high") << "the add command names the profile the console made";

    // The console lists what is left from the start again.
    session.deleteStreamRequest(0);
    // After the deletion the second profile moves to place 0 and place 1 becomes unused. Both are
    // waited for, as the new list arrives in several messages.
    ASSERT_TRUE(pumpUntil([&] { return session.streams[1].index.get() == -1; }));
    ASSERT_TRUE(pumpUntil([&] { return session.streams[0].index.get() == 0 && session.streams[0].name.get() == "New Profile"; }));
    EXPECT_EQ(mark("Marker"), "/device/name s Marker") << "the console's reports were not sent back";
    const auto texts = receivedTexts();
    // The rename went out once. Names the console reports when it lists the profiles again must
    // not be written back to it.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "/show/stream/1/name s Main"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "/show/stream/add s New Profile"), 2);
}

TEST_F(CambrelConsoleEndToEnd, MediaAndOverlayFilesFollowTheConsole)
{
    ASSERT_TRUE(remote.connection.Connect("127.0.0.1", false));
    // Places count from 0 here and from 1 in the message, so 1 becomes MediaFiles/2. The message
    // also carries a name, the file name without its extension.
    session.assignMediaFileRequest(std::pair<int, juce::String> { 1, "intro.mp4" });
    session.assignOverlayFileRequest(std::pair<int, juce::String> { 0, "logo.png" });
    session.moveMediaFileRequest(std::pair<int, int> { 1, 0 });
    ASSERT_TRUE(pumpUntil([&] { return session.mediaScenes[0].file_path.get() == "intro.mp4"; }));
    ASSERT_TRUE(pumpUntil([&] { return session.mediaScenes[1].file_path.get().isEmpty(); }));
    EXPECT_EQ(session.mediaScenes[0].name.get(), "intro");
    EXPECT_EQ(session.overlayScenes[0].name.get(), "logo");
    EXPECT_EQ(console.mediaFiles()[0].path, "intro.mp4");
    EXPECT_EQ(console.overlayFiles()[0].path, "logo.png");

    session.removeOverlayFileRequest(0);
    // This waits for the console's side. The mark that follows gives a fixed end to the list of
    // messages compared below, where the removal appears as two empty strings.
    ASSERT_TRUE(pumpUntil([&] { return console.overlayFiles()[0].path.empty(); }));
    EXPECT_EQ(mark("Marker"), "/device/name s Marker");
    EXPECT_EQ(receivedTexts(), (std::vector<std::string> { "/show/MediaFiles/2 ss intro.mp4 intro", "/show/OverlayFiles/1 ss logo.png logo",
                                                           "/show/moveMediaFile ii 2 1", "/show/OverlayFiles/1 ss  ",
                                                           "/device/name s Marker" }))
        << "the console's reports of its files were not sent back";
    EXPECT_EQ(session.overlayScenes[0].file_path.get(), "");
}

TEST_F(CambrelConsoleEndToEnd, ScriptedReportsReachTheSessionCopy)
{
    // Scripted before the refresh request, because the console reports these settings in answer to
    // it. The time format is listed last, so the language is already there when the wait ends.
    console.setDeviceSettings({ { "/device/language", "s", { "fr" }, {} }, { "/device/time24H", "i", { "1" }, {} } });
    console.setAccessPoints({ { "Studio", true, 80, true }, { "Guest", false, 35, false } });
    ASSERT_TRUE(remote.connection.Connect("127.0.0.1", false));
    remote.refreshRequest();
    ASSERT_TRUE(pumpUntil([&] { return session.time24H.get(); }));
    EXPECT_EQ(session.language.get(), CambrelInfo::LanguageType::fr);

    int scans = 0;
    // Connected before the scan is requested, so its completion cannot be missed.
    session.wifiScanComplete.connect([&] { ++scans; });
    session.wifiScanRequest();
    ASSERT_TRUE(pumpUntil([&] { return scans == 1; }));
    const auto points = session.wifiAccessPoints.get();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].ssid, "Studio");
    EXPECT_TRUE(points[0].connected);
    // The console reports the strength as 80 and the session holds it as a fraction, 0.8.
    EXPECT_FLOAT_EQ(points[0].level, 0.8f);
    EXPECT_FALSE(points[1].secured);

    ASSERT_TRUE(console.sendShowList({ { "Concert", "concert.zblx", "2024-01-02", "2024-03-04" }, { "Talk", "talk.zblx", "", "" } }));
    // Sent after the show list, so seeing the card in the session means the list has been handled
    // as well. The first size is beyond the 32-bit limit of about 4.29 billion and must arrive
    // uncut.
    ASSERT_TRUE(console.sendDiskStatus({ true, "CARD", 64000000000, 1000 }));
    ASSERT_TRUE(pumpUntil([&] { return session.sdCardPresent.get(); }));
    EXPECT_EQ(remote.showList.get(), "Concert(concert.zblx)[2024-01-02][2024-03-04]\nTalk(talk.zblx)[][]");
    EXPECT_EQ(session.sdCardName.get(), "CARD");
    EXPECT_EQ(session.sdCardSize1.get(), 64000000000u);
    EXPECT_EQ(session.sdCardSize2.get(), 1000u);

    ASSERT_TRUE(console.sendDiskStatus({ false, "", 0, 0 }));
    ASSERT_TRUE(pumpUntil([&] { return ! session.sdCardPresent.get(); }));
    EXPECT_EQ(mark("Marker"), "/device/name s Marker");
    EXPECT_EQ(receivedTexts(), (std::vector<std::string> { "/device/refresh ", "/wifiAPs/scan ", "/device/name s Marker" }))
        << "no report was sent back";
}

// While the message thread is busy elsewhere, the link keeps one waiting message per setting the
// console reports again and again, and every message of a list the console builds one by one.
TEST_F(CambrelConsoleEndToEnd, AFloodWhileTheWindowIsBusyKeepsEveryListEntryAndTheLatestOfEachSetting)
{
    ASSERT_TRUE(remote.connection.Connect("127.0.0.1", false));
    // Events left over from connecting are handled first; they would otherwise distort the count
    // of waiting events below.
    ASSERT_TRUE(pumpUntil([&] { return remote.connection.WaitingEvents() == 0; }));
    constexpr int rounds = 300;
    ASSERT_TRUE(console.send("/showlist/clear", "", {}));
    std::vector<juce::String> entries;
    for (int i = 0; i < rounds; ++i)
    {
        // The fan and the source switch are reported again in each round, while each show entry
        // has an address of its own. The former may replace their waiting message; the latter must
        // not.
        ASSERT_TRUE(console.send("/device/fan", "i", { std::to_string(i % 3) }));
        ASSERT_TRUE(console.send("/audioSource/0/on", "i", { std::to_string(i % 2) }));
        const auto name = "Show " + std::to_string(i);
        ASSERT_TRUE(console.send("/showlist/" + std::to_string(i + 1), "ssss", { name, "file", "c", "m" }));
        entries.push_back(juce::String(name) + "(file)[c][m]");
    }
    // Read by the link without the message thread: the list's messages, and one of each setting.
    const auto allRead = [&] { return remote.connection.WaitingEvents() == (std::size_t) rounds + 3; };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Yields instead of using pumpUntil, because running the message loop would handle the waiting
    // events and lower the count being measured. The time limit turns a wrong count into a failure
    // instead of an endless wait.
    while (! allRead() && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    ASSERT_TRUE(allRead()) << remote.connection.WaitingEvents();

    ASSERT_TRUE(pumpUntil([&] { return remote.connection.WaitingEvents() == 0; }));
    // The last round is 299, and 299 % 3 = 2, so the latest report has to win.
    EXPECT_EQ(remote.fan.get(), (rounds - 1) % 3);
    // Compares the lines in order, so a lost, doubled or misplaced entry fails the test.
    EXPECT_EQ(juce::StringArray::fromLines(remote.showList.get()), juce::StringArray(entries.data(), (int) entries.size()));
}
