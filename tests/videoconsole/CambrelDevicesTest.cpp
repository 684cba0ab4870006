// Network discovery of video consoles: the reply reader, and the discovery against simulated
// consoles on loopback addresses.
#include "videoconsole/discovery/CambrelDevices.h"

#include "support/MessageLoop.h"
#include "support/SimulatedConsoleDiscovery.h"

#include <gtest/gtest.h>

#include <algorithm>

using tessiv::test::pumpUntil;
using tessiv::test::loopbackInterface;
using tessiv::test::SimulatedConsoleDiscovery;

// ---- The reply reader ---------------------------------------------------------------------

namespace {

// Passes the length along with the data, so a NUL inside the text does not end it early.
std::optional<DiscoveredDevice> parse(const std::string& s)
{
    return DiscoveredDevice::parseReply(s.data(), s.size());
}

} // namespace

TEST(DiscoveryReply, ReadsEveryFieldOfAConsolesReply)
{
    // Beside the known attributes the reply has two that must leave no trace: an address and an
    // unknown colour. The two bytes C3 A9 are one accented letter in UTF-8.
    const auto d = parse("<?xml version=\"1.0\"?>\n<ZblDevice name=\"Studio \xC3\xA9\" serial_no=\"ZB-2304.001_a\" "
                         "sw_version=\"1.2.0.900\" updateMode=\"beta-version\" device_model=\"2\" simulator=\"\" "
                         "address=\"10.9.9.9\" colour=\"red\"/>");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name, juce::String::fromUTF8("Studio \xC3\xA9"));
    EXPECT_EQ(d->serialNo, "ZB-2304.001_a");
    EXPECT_EQ(d->swVersion, "1.2.0.900");
    EXPECT_EQ(d->updateMode, "beta-version");
    EXPECT_EQ(d->model, 2);
    // The attribute's presence is enough: its text is empty here, and a reply without it reads as
    // false.
    EXPECT_TRUE(d->simulator);
    EXPECT_TRUE(d->address.isEmpty()); // only ever the sender's
}

TEST(DiscoveryReply, FillsTheDefaultsOfAMinimalReply)
{
    const auto d = parse("<ZblDevice name=\"A\" serial_no=\"1\"/>");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->updateMode, "master-version");
    EXPECT_EQ(d->model, 0);
    EXPECT_FALSE(d->simulator);
    // An empty updateMode counts as a missing one. device_model is stricter: missing gives 0, but
    // empty refuses the whole reply.
    EXPECT_EQ(parse("<ZblDevice name=\"A\" serial_no=\"1\" updateMode=\"\"/>")->updateMode, "master-version");
}

TEST(DiscoveryReply, CutsLongTextsAtTheirCaps)
{
    const std::string longName(100, 'n');
    // The cap counts characters, not bytes. 63 letters and two accented ones make 65 characters in
    // 67 bytes; the expected name is the 63 letters and one whole accented letter, 64 characters
    // in 65 bytes.
    const std::string prefix(63, 'a');
    const std::string accented = prefix + "\xC3\xA9\xC3\xA9"; // cut inside no character
    const auto d = parse("<ZblDevice name=\"" + longName + "\" serial_no=\"S\" sw_version=\"" + std::string(40, '9')
                         + "\" updateMode=\"" + std::string(40, 'm') + "\"/>");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name.length(), DiscoveredDevice::maxNameLength);
    EXPECT_EQ(d->swVersion.length(), DiscoveredDevice::maxVersionLength);
    EXPECT_EQ(d->updateMode.length(), DiscoveredDevice::maxUpdateModeLength);
    EXPECT_EQ(parse("<ZblDevice name=\"" + accented + "\" serial_no=\"S\"/>")->name,
              juce::String::fromUTF8(prefix.c_str()) + juce::String::fromUTF8("\xC3\xA9"));
}

TEST(DiscoveryReply, RefusesWhatIsNoConsoleReply)
{
    const std::string ok = "<ZblDevice name=\"A\" serial_no=\"S1\"/>";
    // Over-long names are cut, but an over-long serial is refused: a shortened serial would be a
    // different one. A model has to be a number within range, so 1000 and -1 fail like "abc". The
    // last text is well formed and fails for its length alone, the trailing spaces taking it past
    // maxReplyBytes.
    const std::string cases[] {
        "",
        "not xml at all",
        "<ZblDevice name=\"A\" serial_no=\"S1\">",                     // not closed
        "<Other name=\"A\" serial_no=\"S1\"/>",                        // wrong root
        ok + ok,                                                         // two roots
        "<ZblDevice serial_no=\"S1\"/>",                                // no name
        "<ZblDevice name=\"  \" serial_no=\"S1\"/>",                   // blank name
        "<ZblDevice name=\"A\"/>",                                      // no serial
        "<ZblDevice name=\"A\" serial_no=\"S 1\"/>",                   // a serial that cannot key a pin
        "<ZblDevice name=\"A\" serial_no=\"../x\"/>",
        "<ZblDevice name=\"A\" serial_no=\"" + std::string(65, 's') + "\"/>",
        "<ZblDevice name=\"A\" serial_no=\"S1\" device_model=\"abc\"/>",
        "<ZblDevice name=\"A\" serial_no=\"S1\" device_model=\"1000\"/>",
        "<ZblDevice name=\"A\" serial_no=\"S1\" device_model=\"-1\"/>",
        "<ZblDevice name=\"A\" serial_no=\"S1\" device_model=\"\"/>",
        "<ZblDevice name=\"A&#10;B\" serial_no=\"S1\"/>",             // a control character
        "<ZblDevice name=\"A\x01\" serial_no=\"S1\"/>",
        "<ZblDevice name=\"\xff\xfe\" serial_no=\"S1\"/>",             // not UTF-8
        std::string("<ZblDevice name=\"A\0\" serial_no=\"S1\"/>", 36), // a NUL inside
        "<ZblDevice name=\"A\" serial_no=\"S1\"/>" + std::string(DiscoveredDevice::maxReplyBytes, ' '),
    };
    // The plain reply has to pass first; a reader that refused everything would also get through
    // the loop below.
    ASSERT_TRUE(parse(ok));
    for (const auto& c : cases)
        EXPECT_FALSE(parse(c)) << c.substr(0, 80);
    // A null pointer is refused even with a length that claims there are bytes to read.
    EXPECT_FALSE(DiscoveredDevice::parseReply(nullptr, 10));
}

TEST(DiscoveryReply, TransportTypeFollowsTheInterface)
{
    struct Case
    {
        platform::NetworkLinkKind kind;
        const char* address;
        CambrelTransportType expected;
    };
    const Case cases[] {
        { platform::NetworkLinkKind::wired, "192.168.1.20", CambrelTransportType::wired },
        { platform::NetworkLinkKind::wired, "169.254.7.1", CambrelTransportType::usb },
        { platform::NetworkLinkKind::wireless, "169.254.7.1", CambrelTransportType::wireless },
        { platform::NetworkLinkKind::wireless, "10.0.0.3", CambrelTransportType::wireless },
        { platform::NetworkLinkKind::other, "10.0.0.3", CambrelTransportType::other },
    };
    for (const auto& c : cases)
    {
        platform::NetworkInterface i;
        i.kind = c.kind;
        i.address = platform::parseIpv4(c.address);
        EXPECT_EQ(CambrelDevices::TransportOf(i), c.expected) << c.address;
    }
}

// ---- Discovery against simulated consoles ----------------------------------------------------

namespace {

// Gives the key under which discovery files a console that replies from this address, so the tests
// can look records up by address.
int keyOf(const char* address)
{
    return CambrelDevices::KeyOf(platform::parseIpv4(address));
}

// Discovery holds pointers to the fake clock and interfaces, which stand before it and so outlive
// it. Its handlers write to events, which stands after it, so the destructor ends discovery first,
// while that list still exists.
class CambrelDevicesTest : public ::testing::Test
{
protected:
    CambrelDevicesTest()
    {
        platform::NetworkInterface lo = loopbackInterface();
        // Marked wireless so that the transport type of a found console can be traced back to the
        // interface.
        lo.kind = platform::NetworkLinkKind::wireless;
        interfaces.interfaces = { lo };
    }

    ~CambrelDevicesTest() override { discovery.reset(); }

    // One port serves every target, so the simulated consoles differ by loopback address and share
    // the port. The handlers are connected before Start, so no early signal is missed.
    void start(std::vector<juce::String> targets, int port)
    {
        CambrelDevices::Options o;
        o.port = port;
        o.targets = std::move(targets);
        o.clock = &clock;
        o.interfaces = &interfaces;
        discovery = std::make_unique<CambrelDevices>(o);
        const auto record = [this](const char* what)
        {
            return [this, what](int key)
            { events.push_back(what + juce::String(" ") + platform::ipv4Text((std::uint32_t) key)); };
        };
        discovery->deviceFound.connect(record("found"));
        discovery->deviceChanged.connect(record("changed"));
        discovery->deviceLost.connect(record("lost"));
        discovery->Start();
    }

    // Moves the clock to the next query and waits until each responder has answered it (or,
    // when silent, heard it).
    void nextRound(std::initializer_list<SimulatedConsoleDiscovery*> consoles)
    {
        // The counts are taken before the clock moves, so a query sent by the move is certain to
        // raise them.
        std::vector<int> before;
        for (auto* c : consoles)
            before.push_back(c->queriesHeard());
        clock.advance(1000);
        ASSERT_TRUE(pumpUntil(
            [&]
            {
                // k walks through the counts in step with the consoles and starts at 0 on every
                // evaluation, so leaving the loop early does no harm to the next one.
                size_t k = 0;
                for (auto* c : consoles)
                    if (c->queriesHeard() <= before[k++])
                        return false;
                return true;
            }));
    }

    platform::FakeClock clock;
    platform::FakeNetworkInterfaces interfaces;
    std::unique_ptr<CambrelDevices> discovery;
    std::vector<juce::String> events;
};

} // namespace

TEST_F(CambrelDevicesTest, TwoLoopbackConsolesAreFoundChangedAndLostInOrder)
{
    SimulatedConsoleDiscovery a("127.0.0.2");
    ASSERT_TRUE(a.isReady());
    // The first console's port is reused here, since discovery is given a single port for all its
    // targets.
    SimulatedConsoleDiscovery b("127.0.0.3", a.port());
    ASSERT_TRUE(b.isReady());
    a.setReply(SimulatedConsoleDiscovery::reply("Desk A", "ZB1", "1.2.0.900", "device_model=\"1\""));
    b.setReply(SimulatedConsoleDiscovery::reply("Desk B", "ZB2"));

    start({ "127.0.0.2", "127.0.0.3" }, a.port());
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= 2; }));
    // Which of the two replies is read first is left open, so the first two events are sorted. The
    // later ones are compared in the order they came.
    std::sort(events.begin(), events.begin() + 2);
    EXPECT_EQ(events, (std::vector<juce::String> { "found 127.0.0.2", "found 127.0.0.3" }));
    EXPECT_EQ(a.lastQuery(), DiscoveredDevice::query);
    EXPECT_EQ(discovery->GetDeviceIds(), (std::vector<int> { keyOf("127.0.0.2"), keyOf("127.0.0.3") }));

    const auto desk = discovery->GetDeviceInfo(keyOf("127.0.0.2"));
    ASSERT_TRUE(desk);
    EXPECT_EQ(desk->name, "Desk A");
    EXPECT_EQ(desk->address, "127.0.0.2");
    EXPECT_EQ(desk->serialNo, "ZB1");
    EXPECT_EQ(desk->model, 1);
    EXPECT_EQ(desk->transportType, CambrelTransportType::wireless);

    // Only the name differs from the first reply. The new text is repeated in each of the
    // following rounds but must be announced as a change once.
    a.setReply(SimulatedConsoleDiscovery::reply("Desk A2", "ZB1", "1.2.0.900", "device_model=\"1\""));
    b.setMode(SimulatedConsoleDiscovery::Mode::silent);
    // Six queries, 1000 ms apart on the fake clock, go unanswered by b, which is enough for it to
    // be given up. a answers throughout and stays. b can be waited for although it is silent,
    // because queries heard are counted and not replies.
    for (int round = 1; round <= 6; ++round)
        nextRound({ &a, &b });
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= 4; }));
    // Pumps once more so that a surplus event would be in the list before it is compared as a
    // whole.
    tessiv::test::pumpMessages();

    EXPECT_EQ(events, (std::vector<juce::String> { "found 127.0.0.2", "found 127.0.0.3", "changed 127.0.0.2",
                                                   "lost 127.0.0.3" }));
    EXPECT_EQ(discovery->GetDeviceInfo(keyOf("127.0.0.2"))->name, "Desk A2");
    EXPECT_FALSE(discovery->GetDeviceInfo(keyOf("127.0.0.3")));
    EXPECT_EQ(discovery->GetDeviceIds(), std::vector<int> { keyOf("127.0.0.2") });
}

TEST_F(CambrelDevicesTest, RepliesThatAreNoConsolesAnswerAreDropped)
{
    SimulatedConsoleDiscovery garbage("127.0.0.2");
    ASSERT_TRUE(garbage.isReady());
    const int port = garbage.port();
    // Its reply is well formed but is sent from a port other than the one queried, which is reason
    // enough to drop it.
    SimulatedConsoleDiscovery otherPort("127.0.0.3", port);
    SimulatedConsoleDiscovery badSerial("127.0.0.4", port);
    SimulatedConsoleDiscovery spoofing("127.0.0.5", port);
    ASSERT_TRUE(otherPort.isReady() && badSerial.isReady() && spoofing.isReady());
    garbage.setMode(SimulatedConsoleDiscovery::Mode::garbage);
    otherPort.setReply(SimulatedConsoleDiscovery::reply("Elsewhere", "ZB3"));
    otherPort.setMode(SimulatedConsoleDiscovery::Mode::otherPort);
    badSerial.setReply(SimulatedConsoleDiscovery::reply("Bad", "ZB 4"));
    // Claims another address in its text; it is known by the address it sent from.
    spoofing.setReply(SimulatedConsoleDiscovery::reply("Spoof", "ZB5", "1.0.0", "address=\"10.1.2.3\""));
    // Kept silent in the first round so that its reply comes after the bad ones. Once it has been
    // found, the others have been read as well, and their absence from events means they were
    // dropped.
    spoofing.setMode(SimulatedConsoleDiscovery::Mode::silent);

    start({ "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5" }, port);
    ASSERT_TRUE(pumpUntil([&]
                          { return garbage.repliesSent() > 0 && otherPort.repliesSent() > 0 && badSerial.repliesSent() > 0
                                   && spoofing.queriesHeard() > 0; }));
    // The bad replies are queued before the next query goes out, so they are read first.
    spoofing.setMode(SimulatedConsoleDiscovery::Mode::answer);
    nextRound({ &spoofing });
    ASSERT_TRUE(pumpUntil([&] { return ! events.empty(); }));
    tessiv::test::pumpMessages();

    EXPECT_EQ(events, std::vector<juce::String> { "found 127.0.0.5" });
    EXPECT_EQ(discovery->GetDeviceIds(), std::vector<int> { keyOf("127.0.0.5") });
    EXPECT_EQ(discovery->GetDeviceInfo(keyOf("127.0.0.5"))->address, "127.0.0.5");
    // The address claimed in the text must not have made a record of its own.
    EXPECT_FALSE(discovery->GetDeviceInfo(keyOf("10.1.2.3")));
}

TEST_F(CambrelDevicesTest, RecordsSetByHandAreAnnouncedLikeReplies)
{
    CambrelDevices::Options o;
    o.clock = &clock;
    o.interfaces = &interfaces;
    CambrelDevices d(o); // never started: nothing goes on the network
    std::vector<juce::String> seen;
    d.deviceFound.connect([&](int k) { seen.push_back("found " + juce::String(k)); });
    d.deviceChanged.connect([&](int k) { seen.push_back("changed " + juce::String(k)); });
    d.deviceLost.connect([&](int k) { seen.push_back("lost " + juce::String(k)); });

    DiscoveredDevice r;
    r.name = "One";
    // Negative keys are as good as positive ones; a record set by hand may use any number that is
    // free.
    d.SetDeviceInfo(-5, r);
    d.SetDeviceInfo(3, r);
    d.SetDeviceInfo(3, r); // unchanged: nothing
    r.swVersion = "2.0";
    d.SetDeviceInfo(3, r);
    d.RemoveDevice(-5);
    d.RemoveDevice(99); // unknown: nothing
    // The list is checked before any pumping, so it has to be up to date when the calls return;
    // the signals are waited for afterwards.
    EXPECT_EQ(d.GetDeviceIds(), std::vector<int> { 3 });
    ASSERT_TRUE(pumpUntil([&] { return seen.size() >= 4; }));
    tessiv::test::pumpMessages();
    // Seven calls give four signals, in the order of the calls: the repeated record and the
    // unknown key add nothing.
    EXPECT_EQ(seen, (std::vector<juce::String> { "found -5", "found 3", "changed 3", "lost -5" }));
}
