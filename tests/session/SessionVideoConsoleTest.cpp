// Video consoles in the session: found by the discovery, kept out by the version gate, bound to
// their entries, connected against a simulated console on 127.0.0.1, lost and renamed.
#include "session/CambrelBinding.h"
#include "session/Session.h"
#include "update/UpdateTables.h"
#include "videoconsole/Cambrel.h"

#include "support/MessageLoop.h"
#include "support/SessionRig.h"
#include "support/SimulatedOscPeer.h"
#include "support/SimulatedVideoConsole.h"
#include "support/ToolProcess.h"
#include "transport/OscCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

namespace {

std::uint32_t keyOfAddress(const char* dotted)
{
    const juce::IPAddress a(dotted);
    return (std::uint32_t) a.address[0] << 24 | (std::uint32_t) a.address[1] << 16 | (std::uint32_t) a.address[2] << 8
           | (std::uint32_t) a.address[3];
}

// The expectations below write this type as the plain number 29, so a change of the enumerator's
// value would show up in them.
UID cambrelUid(const char* dotted)
{
    return UID(BaseSessionInfo::Cambrel, keyOfAddress(dotted));
}

DiscoveredDevice consoleReply(const char* dotted, const char* version, const char* name = "Studio Desk")
{
    DiscoveredDevice d;
    d.name = name;
    d.address = dotted;
    d.serialNo = juce::String("ZB-") + dotted;
    d.swVersion = version;
    d.transportType = CambrelTransportType::wired;
    d.model = 2;
    return d;
}

// Keeps the program-wide minimum version as it was before the test.
struct MinimumVersionScope
{
    // saved has its own initializer, which runs before this constructor's body, so it holds the
    // old value by the time the global is overwritten.
    explicit MinimumVersionScope(const juce::String& minimum) { minimumCambrelVersion = minimum; }
    ~MinimumVersionScope() { minimumCambrelVersion = saved; }
    juce::String saved = minimumCambrelVersion;
};

// A session whose discovery the test drives; consoles' control links go to `oscPort`.
class SessionVideoConsoleTest : public ::testing::Test
{
protected:
    // The control port has to be in the options before the session is made. Tests that never open
    // a link leave it at 1, while the handshake fixtures pass the port of their simulated peer.
    explicit SessionVideoConsoleTest(int oscPort = 1)
    {
        auto o = rig.options();
        o.cambrelOsc.port = oscPort;
        session = rig.make(std::move(o));
        // Both signals are recorded in order of arrival: an attached or lost console lands in
        // changed, one stopped by the version gate in updateRequired.
        session->deviceChanged.connect([this](UID uid) { changed.push_back(uid); });
        session->firmwareUpdateRequired.connect([this](UID uid) { updateRequired.push_back(uid); });
    }

    // Announces a console as a discovery reply would and lets the session take it.
    void find(const DiscoveredDevice& reply)
    {
        // Counts both lists together, since a reply ends in one or the other. A console that is
        // silently ignored raises neither signal, so this helper would run into its time-out; the
        // full-registry test therefore announces its console directly.
        const auto before = changed.size() + updateRequired.size();
        session->cambrelDevices->SetDeviceInfo((int) keyOfAddress(reply.address.toRawUTF8()), reply);
        ASSERT_TRUE(pumpUntil([&] { return changed.size() + updateRequired.size() > before; }));
    }

    // Waits for deviceChanged alone, so it suits only a console that holds an entry; losing an
    // unknown key raises nothing.
    void lose(const char* dotted)
    {
        const auto before = changed.size();
        session->cambrelDevices->RemoveDevice((int) keyOfAddress(dotted));
        ASSERT_TRUE(pumpUntil([&] { return changed.size() > before; }));
    }

    Session::Device& entryOf(const char* dotted) { return session->FindDevice(cambrelUid(dotted)); }
    // Gives null both for an entry without a model and for a model of another class, so callers
    // check the result before using it.
    Cambrel* consoleOf(const char* dotted) { return dynamic_cast<Cambrel*>(entryOf(dotted).model.get()); }

    // The order of these members matters. The minimum version is in place before the session
    // exists, and as destruction runs backwards, the session goes before the rig it was made from.
    MinimumVersionScope minimum { "1.1.00.836" };
    SessionRig rig;
    std::unique_ptr<TessivSession> session;
    std::vector<UID> changed;
    std::vector<UID> updateRequired;
};

} // namespace

// ---- Attachment ------------------------------------------------------------------------------

TEST_F(SessionVideoConsoleTest, ConsolesTakeEntriesKeyedByTheirAddresses)
{
    auto usb = consoleReply("169.254.3.7", "1.2.0", "Desk over USB");
    usb.transportType = CambrelTransportType::usb;
    find(consoleReply("192.168.1.10", "1.2.0"));
    find(consoleReply("192.168.1.11", "1.2.0.900", "Second Desk"));
    find(usb);

    EXPECT_EQ(changed, (std::vector<UID> { UID(29, 0xC0A8010Au), UID(29, 0xC0A8010Bu), UID(29, 0xA9FE0307u) }));
    EXPECT_TRUE(updateRequired.empty());
    // Consoles fill the free entries from the front, whatever their addresses.
    EXPECT_EQ(session->devices[0].info.uid, UID(29, 0xC0A8010Au));
    EXPECT_EQ(session->devices[1].info.uid, UID(29, 0xC0A8010Bu));

    auto& entry = entryOf("192.168.1.11");
    EXPECT_TRUE(entry.info.connected.get());
    EXPECT_EQ(entry.info.name.get(), "Second Desk");
    EXPECT_EQ(entry.info.serialNumber, "ZB-192.168.1.11");
    EXPECT_EQ(entry.info.cambrelInfo.address.get(), "192.168.1.11");
    EXPECT_EQ(entry.info.cambrelInfo.swVersion.get(), "1.2.0.900");
    EXPECT_EQ(entry.info.cambrelInfo.transportType.get(), CambrelTransportType::wired);
    EXPECT_EQ(entry.info.cambrelInfo.model.get(), CambrelInfo::Model::pro);
    EXPECT_FALSE(entry.info.cambrelInfo.linkConnected.get());
    EXPECT_EQ(entryOf("169.254.3.7").info.cambrelInfo.transportType.get(), CambrelTransportType::usb);

    // The console object talks to its key, took the discovered name and address, and hands its
    // parts to the session's look-ups.
    auto* console = consoleOf("192.168.1.11");
    ASSERT_NE(console, nullptr);
    // The key is stored as a signed int: 0xC0A8010B becomes -1062731509.
    EXPECT_EQ(console->deviceIndex.get(), (int) 0xC0A8010Bu);
    EXPECT_EQ(console->deviceName.get(), "Second Desk");
    EXPECT_EQ(entry.info.cambrelInfo.cambrel.deviceName.get(), "Second Desk");
    EXPECT_EQ(console->host.get(), "192.168.1.11");
    EXPECT_EQ(console->accountName.get(), "velmo");
    auto& devices = session->devices;
    // Compares addresses, not values: the look-up must hand out the console's own connection and
    // not a copy. The qualified name picks the member of that particular base class.
    EXPECT_EQ(&Session::GetCambrelOSC(devices.begin(), devices.end(), entry.info.uid),
              &console->CambrelOscRemoteControl::connection);
    // The cast moves the pointer to the console's SFTP base part, which is the address the look-up
    // has to return.
    EXPECT_EQ(&session->GetCambrelSFTPClient(entry.info.uid), static_cast<CambrelSFTPClient*>(console));

    // Signed order: 192.x and 169.254.x keys are negative, so they come before 10.0.0.5.
    find(consoleReply("10.0.0.5", "1.2.0"));
    // As signed numbers the keys are -1442970873, -1062731510, -1062731509 and 167772165, so the
    // list is neither in the order of discovery nor in that of the unsigned addresses.
    EXPECT_EQ(session->GetActiveDeviceUids(),
              (std::vector<UID> { UID(29, 0xA9FE0307u), UID(29, 0xC0A8010Au), UID(29, 0xC0A8010Bu), UID(29, 0x0A000005u) }));
}

// An unfamiliar code must not keep the console out: it is attached as usual, with unknown in place
// of a model.
TEST_F(SessionVideoConsoleTest, ModelCodesWithoutANameCountAsUnknown)
{
    auto reply = consoleReply("192.168.1.30", "1.2.0");
    reply.model = 7;
    find(reply);
    EXPECT_EQ(entryOf("192.168.1.30").info.cambrelInfo.model.get(), CambrelInfo::Model::unknown);
}

TEST_F(SessionVideoConsoleTest, VersionGateKeepsOldConsolesOut)
{
    struct Case
    {
        const char* minimum;
        const char* version;
        bool simulator;
        const char* address;
        bool attached;
    };
    const Case cases[] {
        { "1.1.00.836", "1.1.0.835", false, "192.168.2.1", false },
        { "1.1.00.836", "1.0.9", false, "192.168.2.2", false },
        { "1.1.00.836", "1.1.0", false, "192.168.2.3", true },
        { "1.1.00.836", "1.1.0.836", false, "192.168.2.4", true },
        { "1.1.00.836", "1.2.0", false, "192.168.2.5", true },
        { "1.2.3.5", "1.2.2", false, "192.168.2.6", false },
        { "1.2.3.5", "1.2.3.4", false, "192.168.2.7", false },
        { "1.2.3.5", "1.2.3", false, "192.168.2.8", true },
        { "1.2.3.5", "1.2", false, "192.168.2.9", true },
        // A manifest without a minimum leaves none: every console passes.
        { "", "0.0.1", false, "192.168.2.10", true },
        // Only a simulator on this machine skips the gate; elsewhere the claim counts for nothing.
        { "1.1.00.836", "0.0.1", true, "127.0.0.1", true },
        { "1.1.00.836", "0.0.1", true, "192.168.2.11", false },
    };
    for (const auto& c : cases)
    {
        // The session already exists, so the gate has to read the minimum at each announcement.
        // Every case has an address of its own, so that no entry of an earlier case can be
        // mistaken for its result.
        minimumCambrelVersion = c.minimum;
        changed.clear();
        updateRequired.clear();
        auto reply = consoleReply(c.address, c.version);
        reply.simulator = c.simulator;
        find(reply);
        const auto uid = cambrelUid(c.address);
        const auto& entry = session->FindDevice(uid);
        const auto trace = juce::String(c.version) + " against " + c.minimum + " at " + c.address;
        // For a console kept out, FindDevice returns an entry with a different uid, and the model
        // of that entry must be null as well.
        EXPECT_EQ(entry.info.uid == uid, c.attached) << trace;
        EXPECT_EQ(entry.model != nullptr, c.attached) << trace;
        // Exactly one of the two signals is expected per case, and exactly once.
        EXPECT_EQ(changed, c.attached ? std::vector<UID> { uid } : std::vector<UID> {}) << trace;
        EXPECT_EQ(updateRequired, c.attached ? std::vector<UID> {} : std::vector<UID> { uid }) << trace;
    }
}

TEST_F(SessionVideoConsoleTest, AFullRegistryIgnoresAConsoleAndDoesNotTakeItLater)
{
    // Gives each entry a made-up uid, so that none is free when the console is announced.
    for (int k = 0; k < Session::deviceCount; ++k)
        session->devices[(size_t) k].info.uid = UID(7, (std::uint32_t) k + 100);
    int announced = 0;
    // No session signal tells that a console was ignored, so the test listens to the discovery
    // itself. The scoped connection is declared after the counter and is cut before the counter
    // goes.
    sigslot::scoped_connection hearing = session->cambrelDevices->deviceFound.connect([&](int) { ++announced; });
    session->cambrelDevices->SetDeviceInfo((int) keyOfAddress("192.168.1.10"), consoleReply("192.168.1.10", "1.2.0"));
    ASSERT_TRUE(pumpUntil([&] { return announced == 1; }));

    // Frees one entry after the announcement has been handled. A session that remembered the
    // console would now put it here, which the checks after the pump rule out.
    session->devices[5].info.uid = UID {};
    pumpMessages();
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(session->FindDevice(cambrelUid("192.168.1.10")).info.uid, UID {});
    EXPECT_EQ(session->devices[5].model, nullptr);
}

// ---- Names -----------------------------------------------------------------------------------

TEST_F(SessionVideoConsoleTest, NameChangesTravelBetweenDiscoveryEntryAndConsole)
{
    find(consoleReply("192.168.1.10", "1.2.0", "Old Name"));
    auto& entry = entryOf("192.168.1.10");
    auto* console = consoleOf("192.168.1.10");
    ASSERT_NE(console, nullptr);

    // Announcing a known key again updates the entry in place: the console pointer fetched above
    // stays valid and shows the new name too.
    session->cambrelDevices->SetDeviceInfo((int) keyOfAddress("192.168.1.10"), consoleReply("192.168.1.10", "1.2.0", "New Name"));
    ASSERT_TRUE(pumpUntil([&] { return entry.info.name.get() == "New Name"; }));
    EXPECT_EQ(console->deviceName.get(), "New Name");

    // A page renaming the entry renames the console's copy (which sends it to the console).
    entry.info.name.set("Page Name");
    // No messages are pumped here, so the new name has to reach the console and the session's copy
    // within the call to set().
    EXPECT_EQ(console->deviceName.get(), "Page Name");
    EXPECT_EQ(entry.info.cambrelInfo.cambrel.deviceName.get(), "Page Name");
}

// ---- Loss ------------------------------------------------------------------------------------

TEST_F(SessionVideoConsoleTest, LossFreesTheEntryAndDropsEveryLink)
{
    // Taken by index because no console is attached yet. The first one found gets the first free
    // entry, which is this one.
    auto& entry = session->devices[0];
    auto& copy = entry.info.cambrelInfo.cambrel;
    // Slot counts from before the attachment are the yardstick: after the loss each must be back
    // at its old number, or a link to the deleted console would remain.
    const auto nameSlots = entry.info.name.changed.slot_count();
    const auto frameRateSlots = copy.frameRate.changed.slot_count();
    const auto requestSlots = copy.refreshRequest.slot_count();

    find(consoleReply("192.168.1.10", "1.2.0"));
    auto* console = consoleOf("192.168.1.10");
    ASSERT_NE(console, nullptr);
    int pageHeard = 0;
    entry.info.cambrelInfo.linkConnected.changed.connect([&](bool) { ++pageHeard; });
    juce::StringArray failuresHeard;
    entry.info.cambrelInfo.connectionFailed.connect([&](const juce::String& why) { failuresHeard.add(why); });
    // Drives the console's own state by hand, with no network involved; the entry's linkConnected
    // must follow it at once.
    console->ready.set(true);
    EXPECT_TRUE(entry.info.cambrelInfo.linkConnected.get());
    EXPECT_EQ(pageHeard, 1);
    copy.frameRate.set(50);
    EXPECT_EQ(console->frameRate.get(), 50) << "linked both ways while attached";

    changed.clear();
    lose("192.168.1.10");
    EXPECT_EQ(changed, (std::vector<UID> { cambrelUid("192.168.1.10") }));
    EXPECT_EQ(entry.info.uid, UID {});
    EXPECT_FALSE(entry.info.connected.get());
    EXPECT_EQ(entry.model, nullptr);
    EXPECT_TRUE(session->GetActiveDeviceUids().empty());
    // The last mirrored link state stays until the next console; the page is no longer bound.
    EXPECT_TRUE(entry.info.cambrelInfo.linkConnected.get());
    // The value was still true, so this is a real change that a connected slot would hear.
    // pageHeard staying at 1 shows that the loss cut the page off from this property.
    entry.info.cambrelInfo.linkConnected.set(false);
    EXPECT_EQ(pageHeard, 1);
    EXPECT_EQ(entry.info.name.changed.slot_count(), nameSlots);
    EXPECT_EQ(copy.frameRate.changed.slot_count(), frameRateSlots);
    EXPECT_EQ(copy.refreshRequest.slot_count(), requestSlots);
    EXPECT_EQ(entry.info.cambrelInfo.requestConnect.slot_count(), 0u);
    // Nothing reaches the deleted object any more.
    entry.info.cambrelInfo.requestConnect();
    // Written while no console is attached, both to show that nothing is called and to leave a
    // stale 25 that the next attachment has to replace with the console's 30.
    copy.frameRate.set(25);
    entry.info.name.set("Renamed after loss");

    // Found again: the first free entry, and the session copy takes the new object's values.
    find(consoleReply("192.168.1.10", "1.2.0"));
    EXPECT_EQ(session->devices[0].info.uid, cambrelUid("192.168.1.10"));
    EXPECT_EQ(copy.frameRate.get(), 30);
    EXPECT_EQ(entry.info.name.get(), "Studio Desk");
    EXPECT_FALSE(entry.info.cambrelInfo.linkConnected.get());
    // A page's slot on one of the entry's plain signals stays, and hears the new console.
    auto* again = consoleOf("192.168.1.10");
    ASSERT_NE(again, nullptr);
    // Unlike the property slot above, the one on connectionFailed was connected before the loss
    // and never again, yet it hears the new object's error.
    again->error(juce::String("Operation timed out"));
    EXPECT_EQ(failuresHeard, juce::StringArray({ "Operation timed out" }));

    changed.clear();
    // Calls the handler directly with a key that no entry holds; it must return without announcing
    // a change.
    session->OnCambrelLost((int) keyOfAddress("192.168.9.9")); // no entry holds it
    EXPECT_TRUE(changed.empty());
}

// Exercises the binding on its own, with a bare SessionInfo and a console on the stack, so no
// session code can tidy up after it.
TEST_F(SessionVideoConsoleTest, UnchainRemovesWhatChainMadeAndTheObjectMayThenGo)
{
    SessionInfo info;
    int failures = 0;
    info.cambrelInfo.connectionFailed.connect([&](const juce::String&) { ++failures; });
    const auto nameSlots = info.name.changed.slot_count();
    {
        // The inner block ends the console's life before info does, which the last steps of the
        // test depend on.
        Cambrel console(rig.hid, *session->cambrelDevices);
        console.deviceName.set("Bench Desk");
        console.frameRate.set(60);
        // Chaining copies at once from the console into the info, so the name and the 60 set
        // beforehand are there without a further change.
        ChainCambrel(info, console);
        EXPECT_EQ(info.name.get(), "Bench Desk");
        EXPECT_EQ(info.cambrelInfo.cambrel.frameRate.get(), 60);
        console.error(juce::String("Operation timed out"));
        EXPECT_EQ(failures, 1);

        UnchainCambrel(info, console);
        console.error(juce::String("Operation timed out"));
        // Both sides held 60 before the links were cut; 24 must stay on the console's side only.
        console.frameRate.set(24);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(info.cambrelInfo.cambrel.frameRate.get(), 60);
        EXPECT_EQ(info.name.changed.slot_count(), nameSlots);
        EXPECT_EQ(console.error.slot_count(), 1u) << "the object's own failure handler stays";
    }
    // The console is destroyed by now. A slot left behind by UnchainCambrel would be called on a
    // dead object here.
    info.name.set("after");
    info.cambrelInfo.requestDisconnect();
    EXPECT_EQ(failures, 1);
}

TEST_F(SessionVideoConsoleTest, ASessionGoesWithAConsoleAttached)
{
    find(consoleReply("192.168.1.10", "1.2.0"));
    // Makes sure a console really is attached; otherwise the reset below would prove nothing. The
    // test passes if the destruction simply completes.
    ASSERT_NE(consoleOf("192.168.1.10"), nullptr);
    session.reset();
}

// ---- The link handshake against simulated consoles on 127.0.0.1 ---------------------------

namespace {

// What a console received, as addresses read by our own decoder.
juce::StringArray addressesDecodedByUs(const std::vector<juce::MemoryBlock>& packets)
{
    juce::StringArray out;
    for (const auto& p : packets)
    {
        const auto e = Osc::readPacket(p.getData(), p.getSize());
        // A packet that is not a plain message becomes "?" and is not skipped, so it upsets the
        // comparison with the expected list.
        out.add(e.isMessage() ? e.getMessage().getAddressPattern().toString() : juce::String("?"));
    }
    return out;
}

// Holds a single group, which is why the handshake test expects one layout group once the reply
// has been read.
const char* const handshakeLayouts =
    "<PipLayouts><LayoutGroup name=\"PiP\"><Layout>"
    "<Rectangle name=\"Back\"/><Rectangle name=\"Corner\" left=\"1300\" top=\"700\" scale=\"30\"/>"
    "</Layout></LayoutGroup></PipLayouts>";

// The peers are built before the session that is handed their ports.
struct AnsweringConsole
{
    SimulatedVideoConsole console;
};

struct SilentConsole
{
    SimulatedOscPeer peer;
};

// Bases are built in the order listed, so the console exists when its port is passed on to the
// session's fixture. With the two swapped, port() would be called on an object not yet
// constructed.
class SimulatedConsoleSessionTest : protected AnsweringConsole, public SessionVideoConsoleTest
{
protected:
    SimulatedConsoleSessionTest() : SessionVideoConsoleTest(console.port())
    {
        // Name and layouts are set before any link is requested, so the console can answer the
        // very first requests with them.
        console.setDeviceName("Studio Desk");
        console.setLayouts(handshakeLayouts);
        auto reply = consoleReply("127.0.0.1", "0.0.1");
        reply.simulator = true;
        find(reply);
        auto& info = link();
        // Notes the link state at the moment of the signal, which lets a test check the order of
        // the two and not just that both happened.
        info.connectionEstablished.connect([this, &info] {
            events.add("established, link " + juce::String(info.linkConnected.get() ? "up" : "down"));
        });
        info.connectionFailed.connect([this](const juce::String& why) { events.add("failed: " + why); });
        info.linkConnected.changed.connect([this](bool up) { events.add(up ? "link up" : "link down"); });
    }

    // The slots write to events, a member of this class that is destroyed before the base class's
    // session. Ending the session here means no slot can run after events has gone.
    ~SimulatedConsoleSessionTest() override { session.reset(); }

    CambrelSessionInfo& link() { return entryOf("127.0.0.1").info.cambrelInfo; }

    juce::StringArray events;
};

class SilentConsoleSessionTest : protected SilentConsole, public SessionVideoConsoleTest
{
protected:
    SilentConsoleSessionTest() : SessionVideoConsoleTest(peer.port())
    {
        auto reply = consoleReply("127.0.0.1", "0.0.1");
        reply.simulator = true;
        find(reply);
        entryOf("127.0.0.1").info.cambrelInfo.connectionFailed.connect([this](const juce::String& why) { failures.add(why); });
    }

    // Same reason as in the answering fixture: failures must outlive the session whose signal
    // fills it.
    ~SilentConsoleSessionTest() override { session.reset(); }

    // The total counts from the start of the test, as the peer's packets are not cleared in
    // between: 4 for the first request and 8 for the second.
    void connectAndWaitForRequests(std::size_t total)
    {
        entryOf("127.0.0.1").info.cambrelInfo.requestConnect();
        ASSERT_TRUE(peer.waitForClient());
        ASSERT_TRUE(pumpUntil([&] { return peer.packets().size() >= total; }));
    }

    juce::StringArray failures;
};

} // namespace

TEST_F(SimulatedConsoleSessionTest, AConnectRequestAsksForTheWholeStateAndTheLayoutsBringTheLinkUp)
{
    link().requestConnect();
    ASSERT_TRUE(console.waitForMessages(4));
    ASSERT_TRUE(pumpUntil([&] { return link().linkConnected.get(); }));

    const juce::StringArray requests { "/device/refresh", "/device/timeGet", "/show", "/pipLayouts" };
    // The same four requests are checked twice, with our own decoder and with liblo, so an error
    // shared by our encoder and decoder cannot hide.
    EXPECT_EQ(addressesDecodedByUs(console.link().packets()), requests);
    juce::StringArray decodedByLiblo;
    for (const auto& m : console.received())
        decodedByLiblo.add(m.text());
    // The text of a message is its address, a space and its arguments; these requests have none,
    // hence the trailing spaces.
    EXPECT_EQ(decodedByLiblo, juce::StringArray({ "/device/refresh ", "/device/timeGet ", "/show ", "/pipLayouts " }));

    // The object's link state is mirrored first, so a page hearing the news finds the link up.
    EXPECT_EQ(events, juce::StringArray({ "link up", "established, link up" }));
    EXPECT_EQ(link().cambrel.deviceName.get(), "Studio Desk");
    auto& devices = session->devices;
    EXPECT_EQ(Session::GetCambrelLayouts(devices.begin(), devices.end(), cambrelUid("127.0.0.1")).layoutGroups.size(), 1u);
    auto* device = consoleOf("127.0.0.1");
    ASSERT_NE(device, nullptr);
    // With the link up, the meters are switched on and the watchdog that guarded the wait is off.
    EXPECT_TRUE(device->CambrelOscMetersClient::enabled.get());
    EXPECT_FALSE(device->isWatchdogRunning());

    // The user's disconnect takes the link down and never reads as a time-out.
    link().requestDisconnect();
    // Plays a late watchdog tick after the disconnect. It must add nothing, so "link down" stays
    // the last event and no failure follows.
    device->timerCallback();
    EXPECT_EQ(events, juce::StringArray({ "link up", "established, link up", "link down" }));
    EXPECT_FALSE(link().linkConnected.get());
}

TEST_F(SimulatedConsoleSessionTest, OscdumpReadsTheFourRequestsAsWeSentThem)
{
    if (! ToolProcess::installed("/usr/bin/oscdump"))
        GTEST_SKIP() << "liblo-tools is not installed";
    link().requestConnect();
    ASSERT_TRUE(console.waitForMessages(4));
    // Takes the bytes exactly as the console received them in a real handshake, so oscdump judges
    // what was sent and not something rebuilt for the test.
    const auto packets = console.link().packets();

    const int port = ToolProcess::freeUdpPort();
    // -L has oscdump flush line by line, so the lines can be read while it is still running.
    ToolProcess dump({ "/usr/bin/oscdump", "-L", std::to_string(port) });
    ASSERT_TRUE(dump.started());
    juce::DatagramSocket sender;
    std::string printed;
    // Each line is the message's address and type tags (none here), after a time stamp.
    const auto fourInOrder = [&] {
        // Cuts each line at its first slash to drop the time stamp. The sequence is looked for
        // inside the joined text, because resending repeats it and the first packets may be lost,
        // which leaves a partial run at the front.
        juce::StringArray lines;
        lines.addLines(juce::String(printed));
        for (auto& line : lines)
            line = line.fromFirstOccurrenceOf("/", true, false).trim();
        lines.removeEmptyStrings();
        return lines.joinIntoString("|").contains("/device/refresh|/device/timeGet|/show|/pipLayouts");
    };
    // oscdump may bind its port late on a busy machine: resend until it has printed all four.
    for (int attempt = 0; attempt < 300 && ! fourInOrder(); ++attempt)
    {
        for (const auto& p : packets)
            sender.write("127.0.0.1", port, p.getData(), (int) p.getSize());
        // Output is appended, so a sequence split over two reads is still recognised as one.
        printed += dump.read(100);
    }
    EXPECT_TRUE(fourInOrder()) << printed;
}

TEST_F(SilentConsoleSessionTest, SilenceAndAWatchdogTickGiveOneTimeOutPerRequest)
{
    connectAndWaitForRequests(4);
    auto* device = consoleOf("127.0.0.1");
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->isWatchdogRunning());
    // The first tick reports the time-out and ends the wait; the second finds nothing pending,
    // which is why a single failure is expected.
    device->timerCallback();
    device->timerCallback();
    EXPECT_EQ(failures, juce::StringArray({ "Operation timed out" }));
    EXPECT_FALSE(entryOf("127.0.0.1").info.cambrelInfo.linkConnected.get());

    // The next request may time out again.
    connectAndWaitForRequests(8);
    device->timerCallback();
    // One failure from each request: the earlier time-out must not have used up the right to
    // report another.
    EXPECT_EQ(failures.size(), 2);
}

TEST_F(SilentConsoleSessionTest, DisconnectingWhileWaitingStopsTheWatchdog)
{
    connectAndWaitForRequests(4);
    auto* device = consoleOf("127.0.0.1");
    ASSERT_NE(device, nullptr);
    // The disconnect has to stop the watchdog within the call, as nothing is pumped before the
    // check. The tick played afterwards must not turn the user's own disconnect into a failure.
    entryOf("127.0.0.1").info.cambrelInfo.requestDisconnect();
    EXPECT_FALSE(device->isWatchdogRunning());
    device->timerCallback();
    EXPECT_TRUE(failures.isEmpty());
    // The peer notices the closing on its own side and a little later, so this one is waited for.
    ASSERT_TRUE(pumpUntil([&] { return peer.clientClosed(); }));
}
