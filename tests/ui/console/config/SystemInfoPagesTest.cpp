// The MIDI, information and network pages on the console's tree with the HID fake: the MIDI
// sentence for each kind of current device, the switch and what a click asks for, its
// announcements while on show; the console's texts in the information and network rows (as
// text on one line, the defaults where the console has sent nothing, never another console's),
// "Reset Device" and the pages' accessibility flag; and the look.
#include "ui/console/config/DeviceInfo.h"
#include "ui/console/config/MidiConfig.h"
#include "ui/console/config/NetworkInfo.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace tessiv::test;

namespace systemInfoTests {

// Sets up a console with the given nodes, connects the application to it and keeps what the pages
// under test need. The nodes go in first, so a page built afterwards finds their values at once,
// and several tests read it without waiting.
struct InfoRig
{
    // The console holds `nodes` below its root when the application connects.
    explicit InfoRig(std::initializer_list<juce::ValueTree> nodes = {})
    {
        // A ValueTree node has one parent at a time, so a node handed to one rig cannot serve a
        // second. Tests that build several rigs make a new node for each.
        for (const auto& n : nodes)
            rig.console.state.appendChild(n, nullptr);
        synced = rig.syncConsole();
    }
    // Lets a test with one node pass it without braces.
    explicit InfoRig(juce::ValueTree node) : InfoRig({ node }) {}

    BaseSessionInfo::UID plug(std::uint16_t productId, const std::string& serial)
    {
        return rig.plugHidDevice(productId, serial);
    }

    // Creates the node if the console has none, so even a look through this function can add an
    // empty node to the console's state. The result shares the console's data, and setting a
    // property on it is a change made by the console.
    juce::ValueTree consoleNode(const char* type) { return rig.console.state.getOrCreateChildWithName(type, nullptr); }

    PageRig rig;
    bool synced = false;
    // Initialised from `rig`, so it has to be declared after it. It is bound before the
    // constructor's body connects the console.
    SyncMultiClient& client = *rig.session->syncClient;
    // Starts with no console chosen. The MIDI page follows this property, so a test changes the
    // device by setting it.
    Property_Base<BaseSessionInfo::UID> currentDevice { BaseSessionInfo::UID() };
};

// Ends in a space, so that a test can append the model's name and the full stop.
const juce::String midiSentence = "Allow bi-directional MIDI communication between your computer and ";

} // namespace systemInfoTests

using namespace systemInfoTests;

// ---- MIDI ---------------------------------------------------------------------------------------

TEST(MidiPage, TheSentenceNamesTheCurrentConsolesModelAndOtherDevicesKeepIt)
{
    InfoRig r(juce::ValueTree("SYSTEM").setProperty("systemMidiControl", false, nullptr));
    ASSERT_TRUE(r.synced);
    // All four devices are plugged before the page is built, and none is current. The change of
    // currentDevice is then the one thing that varies from case to case.
    const auto large = r.plug(0x30, "LARGE1");
    const auto largeToo = r.plug(0x78, "LARGE2");
    const auto compact = r.plug(0x50, "COMPACT1");
    // This product id is decimal, unlike the hexadecimal ones above.
    const auto microphone = r.plug(35, "OTHER1");
    MidiConfig page(r.client, r.currentDevice, r.rig.sessionHid);
    EXPECT_EQ(page.info->text, "") << "a fresh page without a console";

    struct Case
    {
        const char* what;
        BaseSessionInfo::UID uid;
        juce::String text;
    };
    // The cases run in order on one page, and each starts from the text the one before left. The
    // microphone gives an empty text at first but keeps "Bravix." after the large console, so the
    // rows cannot be reordered. The UID with id 4711 has the Bravix type but no device behind it:
    // the type alone must not change the sentence.
    const Case cases[] = {
        { "another device first", microphone, "" },
        { "the large console", large, midiSentence + "Bravix." },
        { "another device", microphone, midiSentence + "Bravix." },
        { "the compact console", compact, midiSentence + "Tamlo." },
        { "no device", BaseSessionInfo::noDevice, midiSentence + "Tamlo." },
        { "a device the registry does not know", BaseSessionInfo::UID(BaseSessionInfo::Bravix, 4711), midiSentence + "Tamlo." },
        { "another large console", largeToo, midiSentence + "Bravix." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Nothing is pumped after this, so the text has to be in place when set() returns.
        r.currentDevice.set(c.uid);
        EXPECT_EQ(page.info->text, c.text);
        EXPECT_EQ(page.info->getDescription(), c.text);
        if (c.text.isNotEmpty())
        {
            EXPECT_EQ(page.midiButton->getDescription(), "MIDI Control. " + c.text);
        }
    }
    // The button's description already carries the label and the sentence. Left accessible, the
    // two would be read out a second time.
    EXPECT_FALSE(page.info->isAccessible());
    EXPECT_FALSE(page.label.isAccessible());
}

TEST(MidiPage, TheSwitchShowsTheConsolesValueAndAClickAsksForTheOpposite)
{
    InfoRig r(juce::ValueTree("SYSTEM").setProperty("systemMidiControl", true, nullptr));
    ASSERT_TRUE(r.synced);
    MidiConfig page(r.client, r.currentDevice, r.rig.sessionHid);
    // Reads the console's side afresh on each call, so a wait on it ends when the click's request
    // has reached the console.
    auto midi = [&] { return r.consoleNode("SYSTEM")["systemMidiControl"]; };
    // Checked straight after construction: the page takes the value that is already in the tree
    // and does not wait for a change.
    EXPECT_TRUE(page.midiButton->active);

    page.midiButton->triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return ! (bool) midi(); }));
    // The switch is read without a wait of its own, so it must show the new value by the time the
    // console holds it.
    EXPECT_FALSE(page.midiButton->active);

    // Two clicks before the change is written both ask for what the switch does not show.
    page.midiButton->triggerClick();
    // The switch shows off at both clicks, so both ask for on. If each click reversed the last
    // request instead, the second would ask for off and the setting would end where it began.
    page.midiButton->triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return (bool) midi(); }));
    // The wait above ends with the first request. This gives the second one time to arrive before
    // the value is checked again.
    pumpMessages(20);
    EXPECT_TRUE((bool) midi());
    EXPECT_TRUE(page.midiButton->active);

    // A change made by the console, with no click before it, moves the switch as well.
    r.consoleNode("SYSTEM").setProperty("systemMidiControl", false, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return ! page.midiButton->active; }));
}

TEST(MidiPage, AConsoleWithoutTheSettingHasMidiControlOff)
{
    // The SYSTEM node is there but lacks systemMidiControl, so what is tested is the missing
    // property and not a missing node.
    InfoRig r(juce::ValueTree("SYSTEM").setProperty("systemFirmwareVersion", "1.0.0", nullptr));
    ASSERT_TRUE(r.synced);
    MidiConfig page(r.client, r.currentDevice, r.rig.sessionHid);
    EXPECT_FALSE(page.midiButton->active);
}

TEST(MidiPage, AnnouncesTheConsolesChangeOnlyWhileShowing)
{
    InfoRig r(juce::ValueTree("SYSTEM").setProperty("systemMidiControl", false, nullptr));
    ASSERT_TRUE(r.synced);
    MidiConfig page(r.client, r.currentDevice, r.rig.sessionHid);
    page.setSize(760, 447);
    auto system = r.consoleNode("SYSTEM");

    // The page is on no desktop yet, so JUCE does not count it as showing. The switch still has to
    // follow the console, and just the announcement is left out.
    system.setProperty("systemMidiControl", true, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page.midiButton->active; }));
    EXPECT_TRUE(r.rig.announcer->said.empty()) << "not showing";

    // A component shows in JUCE's sense once it is visible and has a window, so both calls are
    // needed before the next change.
    page.addToDesktop(0);
    page.setVisible(true);
    // Each change is waited for before the next is made. Without that, off and on again could
    // reach the page as one state, and there would be nothing to announce.
    system.setProperty("systemMidiControl", false, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return ! page.midiButton->active; }));
    system.setProperty("systemMidiControl", true, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page.midiButton->active; }));
    page.removeFromDesktop();

    std::vector<juce::String> said;
    for (const auto& a : r.rig.announcer->said)
    {
        said.push_back(a.text);
        EXPECT_EQ(a.priority, platform::Announcer::Priority::medium);
    }
    // Two texts for three changes: the first, made before the page was showing, is neither
    // announced nor made up for later.
    EXPECT_EQ(said, (std::vector<juce::String> { "MIDI Control inactive", "MIDI Control active" }));
}

TEST(MidiPage, LayoutAndLook)
{
    InfoRig r(juce::ValueTree("SYSTEM").setProperty("systemMidiControl", true, nullptr));
    ASSERT_TRUE(r.synced);
    // The device is current before the page is built, so the snapshot has the sentence in it.
    r.currentDevice.set(r.plug(0x4F, "COMPACT2"));
    MidiConfig page(r.client, r.currentDevice, r.rig.sessionHid);
    page.setSize(760, 447);
    // The label and the sentence together are as tall as the button: 25 + 65 = 90, from 71 down to
    // 161. The label runs to the page's right edge, while the sentence keeps a width of 400 and
    // wraps to two lines at most.
    EXPECT_EQ(page.midiButton->getBounds(), juce::Rectangle<int>(43, 71, 62, 90));
    EXPECT_EQ(page.label.getBounds(), juce::Rectangle<int>(127, 71, 760 - 127, 25));
    EXPECT_EQ(page.info->getBounds(), juce::Rectangle<int>(127, 96, 400, 65));
    EXPECT_EQ(page.info->maxLines, 2);

    // The round part is 62 across in a height of 90, so it starts 14 below the button's top. The
    // pixel at (74, 86) is on its middle line, one row inside the ring.
    const auto image = r.rig.snapshot(page, "midi");
    // The switch, on: a white ring at the top of the round button (centred in 62 x 90).
    EXPECT_TRUE(pixelIs(image, 43 + 31, 71 + 14 + 1, 0xffffffffu, "midi", 8));
    // Set on the button itself. The console's value stays on, and no wait is needed.
    page.midiButton->active = false;
    const auto off = r.rig.snapshot(page, "midi-off", juce::Colours::blue);
    EXPECT_TRUE(pixelIs(off, 43 + 31, 71 + 14 + 1, 0xff000000u, "midi-off", 8));
}

// ---- Information --------------------------------------------------------------------------------

TEST(InformationPage, RowsShowTheConsolesTextsAsOneLineOfText)
{
    struct Case
    {
        const char* what;
        juce::var firmware, serial; // void: the console has not sent it
        juce::String shownFirmware, shownSerial;
    };
    // Each line break or tab becomes one space, so "A\tB\rC" is shown as "A B C". Markup stays as
    // plain characters, and a text of 4000 characters is cut to 128.
    const Case cases[] = {
        { "both sent", "1.4.2", "SN-00042", "1.4.2", "SN-00042" },
        { "none sent", {}, {}, "", "" },
        { "empty texts", "", "", "", "" },
        { "line breaks and tabs", "1.0\n<b>2</b>", "A\tB\rC", "1.0 <b>2</b>", "A B C" },
        { "a text longer than any field", juce::String::repeatedString("9", 4000), "x", juce::String::repeatedString("9", 128),
          "x" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        juce::ValueTree system("SYSTEM");
        // A void value leaves the property out altogether, so the page meets a node without it, as
        // opposed to the empty text of the third case.
        if (! c.firmware.isVoid())
            system.setProperty("systemFirmwareVersion", c.firmware, nullptr);
        if (! c.serial.isVoid())
            system.setProperty("systemSerialNumber", c.serial, nullptr);
        // Keeps a property in the SYSTEM node in every case, "none sent" included.
        system.setProperty("systemMidiControl", false, nullptr);
        InfoRig r(system);
        ASSERT_TRUE(r.synced);
        // The page works on this signal and the property below, so they are declared before it and
        // outlive it.
        sigslot::signal_st<bool> reset;
        Property_Base<bool> accessible { true };
        DeviceInfo page(r.client, reset, accessible);
        page.setSize(760, 447);
        auto& rows = *page.content;
        EXPECT_EQ(rows.firmwareTitle.getText(), "Firmware Version :");
        EXPECT_EQ(rows.serialTitle.getText(), "Serial Number :");
        EXPECT_EQ(rows.firmwareValue.getText(), c.shownFirmware);
        EXPECT_EQ(rows.serialValue.getText(), c.shownSerial);
        // The value is the description of its title, and the value's own label is not accessible.
        // A screen reader so meets one element per row that carries both.
        EXPECT_EQ(rows.firmwareTitle.getDescription(), c.shownFirmware);
        EXPECT_EQ(rows.serialTitle.getDescription(), c.shownSerial);
        EXPECT_FALSE(rows.firmwareValue.isAccessible());
        EXPECT_FALSE(rows.serialValue.isAccessible());
    }
}

TEST(InformationPage, AnotherConsolesTreeLeavesNothingOfTheFirst)
{
    InfoRig r({ juce::ValueTree("SYSTEM")
                    .setProperty("systemFirmwareVersion", "2.0.1", nullptr)
                    .setProperty("systemSerialNumber", "FIRST", nullptr),
                juce::ValueTree("NETWORK").setProperty("ipAddress", "10.0.0.5", nullptr).setProperty("wifiDHCP", true, nullptr) });
    ASSERT_TRUE(r.synced);
    // The network page reads the console through this object, which therefore has to be there
    // before the page and stay until after it.
    BravixNetworkData network { r.client };
    sigslot::signal_st<bool> reset;
    Property_Base<bool> accessible { true };
    DeviceInfo page(r.client, reset, accessible);
    NetworkInfoBravix networkPage(network);
    // The first console's values are checked first, so that the empty texts at the end prove a
    // change and not a page that never showed anything.
    EXPECT_EQ(networkPage.values[0].getText(), "10.0.0.5");
    EXPECT_EQ(page.content->serialValue.getText(), "FIRST");
    EXPECT_EQ(networkPage.values[NetworkInfo::dhcpRow].getText(), "On");

    // Another console answers with a tree of its own that has no information or network yet.
    r.rig.console.state.removeAllChildren(nullptr);
    r.rig.console.state.appendChild(juce::ValueTree("SYSTEM").setProperty("systemSerialNumber", "SECOND", nullptr), nullptr);
    // The whole tree goes out at once, without the NETWORK node and with a SYSTEM node that is
    // new. What the pages had bound belongs to the first console and no longer counts.
    r.rig.console.sendFullSync();
    ASSERT_TRUE(pumpUntil([&] { return page.content->serialValue.getText() == "SECOND"; }));
    // All of this comes from the same sync as the serial, so it is read without further waits. The
    // missing values have to fall back to their defaults: an empty text, and Off where the first
    // console had On.
    EXPECT_EQ(page.content->firmwareValue.getText(), "");
    EXPECT_EQ(networkPage.values[0].getText(), "");
    EXPECT_EQ(networkPage.values[NetworkInfo::dhcpRow].getText(), "Off");
}

TEST(InformationPage, ResetDeviceOnlyAsksForTheWarning)
{
    InfoRig r(juce::ValueTree("SYSTEM").setProperty("systemFirmwareVersion", "1.0.0", nullptr));
    ASSERT_TRUE(r.synced);
    sigslot::signal_st<bool> reset;
    Property_Base<bool> accessible { true };
    DeviceInfo page(r.client, reset, accessible);
    // Every signal is recorded with its value, so the check below covers the number of requests as
    // well: one click, one `true`.
    std::vector<bool> asked;
    sigslot::scoped_connection counted = reset.connect([&](bool v) { asked.push_back(v); });
    EXPECT_EQ(page.resetButton->label.getText(), "Reset Device");
    EXPECT_EQ(page.resetButton->getDescription(), "Reset Device");
    EXPECT_FALSE(page.resetButton->label.isAccessible());

    page.resetButton->triggerClick();
    // Runs the posted click and leaves some time after it, in which a second signal or a write to
    // the console would show up.
    pumpMessages(20);
    EXPECT_EQ(asked, std::vector<bool> { true });
    EXPECT_EQ(page.content->firmwareValue.getText(), "1.0.0");
    EXPECT_FALSE(r.consoleNode("SYSTEM").hasProperty("updateResetDeviceRequested")) << "the page asks for no reset itself";
}

TEST(InformationPage, LeavesTheAccessibilityTreeWhileAConsolePopupIsUp)
{
    // The console needs no nodes here, as the pages' accessibility comes from the property and not
    // from the tree.
    InfoRig r;
    sigslot::signal_st<bool> reset;
    // Starts at false, so the page has to read the value when it is built. A page that just
    // listened for changes would miss it.
    Property_Base<bool> accessible { false };
    DeviceInfo page(r.client, reset, accessible);
    EXPECT_FALSE(page.isAccessible()) << "a popup was up when the page was built";
    accessible.set(true);
    EXPECT_TRUE(page.isAccessible());
    // JUCE's isAccessible() asks the parents too, so the flag on the page is enough to take the
    // button and the nested rows out and bring them back.
    EXPECT_TRUE(page.resetButton->isAccessible());
    EXPECT_TRUE(page.content->firmwareTitle.isAccessible());
    accessible.set(false);
    EXPECT_FALSE(page.isAccessible());
    EXPECT_FALSE(page.resetButton->isAccessible()) << "nor anything on it";
    EXPECT_FALSE(page.content->firmwareTitle.isAccessible());
}

TEST(InformationPage, LayoutAndLook)
{
    InfoRig r(juce::ValueTree("SYSTEM")
                  .setProperty("systemFirmwareVersion", "1.4.2", nullptr)
                  .setProperty("systemSerialNumber", "SN-00042", nullptr));
    ASSERT_TRUE(r.synced);
    sigslot::signal_st<bool> reset;
    Property_Base<bool> accessible { true };
    DeviceInfo page(r.client, reset, accessible);

    struct Case
    {
        int w, h;
        juce::Rectangle<int> viewport, resetButton;
    };
    // The viewport is 566 wide and centred: (760 - 566) / 2 = 97, and at a width of 400 the same
    // sum gives -83, so it runs over both sides without shrinking. Its height is 109 or what is
    // left below 47, here 100 - 47 = 53. The button's right margin is 250 at 760 and 132 at 400,
    // which is 250 x 400 / 760 rounded. On the low page the button has no room and its height is
    // 0.
    const Case cases[] = {
        { 760, 447, { 97, 47, 566, 109 }, { 760 - 250 - 228, 47 + 109 + 12, 228, 47 } },
        { 760, 100, { 97, 47, 566, 53 }, { 760 - 250 - 228, 100, 228, 0 } },
        { 400, 447, { -83, 47, 566, 109 }, { 400 - 132 - 228, 168, 228, 47 } },
    };
    for (const auto& c : cases)
    {
        // Puts both sizes into one number: 760 x 447 is traced as 760447.
        SCOPED_TRACE(c.w * 1000 + c.h);
        page.setSize(c.w, c.h);
        EXPECT_EQ(page.viewport.getBounds(), c.viewport);
        EXPECT_EQ(page.resetButton->getBounds(), c.resetButton);
    }
    // The last case left the page 400 wide, while the positions below are for 760.
    page.setSize(760, 447);
    auto& rows = *page.content;
    // The rows are 200 tall in a viewport of 109, so the content keeps its own size and does not
    // follow the viewport. Its width is two columns of 270 with a gap of 26.
    EXPECT_EQ(rows.getBounds(), juce::Rectangle<int>(0, 0, 566, 200));
    EXPECT_EQ(rows.firmwareTitle.getBounds(), juce::Rectangle<int>(0, 0, 270, 32));
    EXPECT_EQ(rows.firmwareValue.getBounds(), juce::Rectangle<int>(296, 0, 270, 32));
    EXPECT_EQ(rows.serialValue.getBounds(), juce::Rectangle<int>(296, 32, 270, 32));
    // Titles are aligned right and values left, so the two meet at the gap between the columns.
    EXPECT_EQ(rows.firmwareTitle.getJustificationType(), juce::Justification::centredRight);
    EXPECT_EQ(rows.firmwareValue.getJustificationType(), juce::Justification::centredLeft);

    const auto image = r.rig.snapshot(page, "information");
    const auto button = page.resetButton->getBounds();
    // One sample just under the top edge and one just above the bottom edge: the button must be
    // lighter at the top than at the bottom.
    EXPECT_TRUE(pixelIs(image, button.getCentreX(), button.getY() + 1, 0xff424242u, "information", 3));
    EXPECT_TRUE(pixelIs(image, button.getX() + 10, button.getBottom() - 2, 0xff2d2d2du, "information", 3));
    // The rows show in the viewport: white text in the title and value columns.
    const auto shown = [&](juce::Rectangle<int> area) {
        // The pixels are opened once for the whole scan, as asking the image for each pixel would
        // open them anew every time. The area is in the page's coordinates and has to lie within
        // the image.
        const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (pixels.getPixelColour(x, y).getBrightness() > 0.9f)
                    return true;
        return false;
    };
    // The viewport's origin is added to a row's place in the content: the serial number at (296,
    // 32) is looked for at (393, 79). One bright pixel is enough, so the check does not depend on
    // the font's exact shapes.
    EXPECT_TRUE(shown({ 97, 47, 270, 32 })) << "the firmware title";
    EXPECT_TRUE(shown({ 97 + 296, 47 + 32, 270, 32 })) << "the serial number";
}

// ---- Network ------------------------------------------------------------------------------------

TEST(NetworkPage, RowsFollowTheConsolesNetwork)
{
    InfoRig r(juce::ValueTree("NETWORK")
                  .setProperty("ipAddress", "192.168.1.20", nullptr)
                  .setProperty("subnetMask", "255.255.255.0", nullptr)
                  .setProperty("gateway", "192.168.1.1", nullptr)
                  .setProperty("primaryDns", "9.9.9.9", nullptr)
                  .setProperty("secondaryDns", "fe80::1\n", nullptr)
                  .setProperty("wifiDHCP", false, nullptr));
    ASSERT_TRUE(r.synced);
    // Built after the sync, so the page on top of it has the console's values from the start, and
    // the loop below reads them without a wait.
    BravixNetworkData network { r.client };
    NetworkInfoTamlo page(network);
    const juce::StringArray titles { "IP Address", "Subnet Mask", "Gateway", "Primary DNS", "Secondary DNS", "DHCP" };
    // Listed in the order of the rows, with DHCP last. The line break after the second DNS address
    // has become a space and is not trimmed, so that value ends in one.
    const juce::StringArray values { "192.168.1.20", "255.255.255.0", "192.168.1.1", "9.9.9.9", "fe80::1 ", "Off" };
    for (int i = 0; i < NetworkInfo::rowCount; ++i)
    {
        EXPECT_EQ(page.titles[(size_t) i].getText(), titles[i]) << i;
        EXPECT_EQ(page.values[(size_t) i].getText(), values[i]) << i;
        EXPECT_EQ(page.titles[(size_t) i].getDescription(), values[i]) << i;
        EXPECT_FALSE(page.values[(size_t) i].isAccessible()) << i;
    }

    // A SafePointer turns null when its component is destroyed. It is checked after all the
    // changes: a page that rebuilt its rows and did not just change their text would fail there.
    juce::Component::SafePointer<juce::Component> same(&page.values[NetworkInfo::dhcpRow]);
    auto node = r.consoleNode("NETWORK");
    node.setProperty("wifiDHCP", true, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page.values[NetworkInfo::dhcpRow].getText() == "On"; }));
    // The title's description is read without a wait, so it has to change together with the value
    // and not after it.
    EXPECT_EQ(page.titles[NetworkInfo::dhcpRow].getDescription(), "On");
    // An empty address from the console has to clear row 2. The old gateway must not stay, neither
    // on screen nor in the title's description.
    node.setProperty("gateway", "", nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page.values[2].getText().isEmpty(); }));
    EXPECT_EQ(page.titles[2].getDescription(), "");
    node.setProperty("wifiDHCP", false, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page.values[NetworkInfo::dhcpRow].getText() == "Off"; }));
    EXPECT_NE(same.getComponent(), nullptr);
}

TEST(NetworkPage, AConsoleWithoutNetworkShowsEmptyRowsAndDhcpOff)
{
    // The console is connected but has a SYSTEM node alone, so the network data finds no NETWORK
    // node to read.
    InfoRig r(juce::ValueTree("SYSTEM").setProperty("systemSerialNumber", "X", nullptr));
    ASSERT_TRUE(r.synced);
    BravixNetworkData network { r.client };
    NetworkInfoBravix page(network);
    // Stops short of the DHCP row, which shows Off and not an empty text when nothing is known.
    for (int i = 0; i < NetworkInfo::dhcpRow; ++i)
        EXPECT_EQ(page.values[(size_t) i].getText(), "") << i;
    EXPECT_EQ(page.values[NetworkInfo::dhcpRow].getText(), "Off");
}

TEST(NetworkPage, LayoutAndLook)
{
    InfoRig r(juce::ValueTree("NETWORK").setProperty("ipAddress", "192.168.1.20", nullptr).setProperty("wifiDHCP", true, nullptr));
    ASSERT_TRUE(r.synced);
    BravixNetworkData network { r.client };
    NetworkInfoBravix page(network);
    // The test supplies the message itself, so that the label has something to show in the
    // picture.
    page.message.setText("Network can be configured from your Bravix", juce::dontSendNotification);
    page.setSize(760, 447);
    // The page's middle, on which the columns are laid out: titles run from 124 to 358 and values
    // from 403 to 637.
    const int c = 380;
    for (int i = 0; i < NetworkInfo::rowCount; ++i)
    {
        // The first five rows start at 53, 85, 117, 149 and 181. The DHCP row follows on without a
        // gap, at 213, but is 33 tall and not 32, so the rows end at 246, 30 above the message.
        const int y = i == NetworkInfo::dhcpRow ? 213 : 53 + 32 * i;
        const int h = i == NetworkInfo::dhcpRow ? 33 : 32;
        EXPECT_EQ(page.titles[(size_t) i].getBounds(), juce::Rectangle<int>(c - 256, y, 234, h)) << i;
        EXPECT_EQ(page.values[(size_t) i].getBounds(), juce::Rectangle<int>(c + 23, y, 234, h)) << i;
    }
    EXPECT_EQ(page.message.getBounds(), juce::Rectangle<int>(c - 222, 276, 445, 31));
    EXPECT_EQ(page.titles[0].getJustificationType(), juce::Justification::centredRight);
    EXPECT_EQ(page.values[0].getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ(page.message.getJustificationType(), juce::Justification::centred);
    // The sizes are checked in points, which JUCE derives from the font's height by a factor, so
    // they are compared with a small tolerance.
    EXPECT_NEAR(page.values[0].getFont().getHeightInPoints(), 23.0f, 0.01f);
    EXPECT_NEAR(page.message.getFont().getHeightInPoints(), 15.0f, 0.01f);
    r.rig.snapshot(page, "network");
}
