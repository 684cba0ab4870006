// The video console's network, Wi-Fi, Ethernet and Bluetooth pages on an in-memory console record:
// the Wi-Fi screens from the console's reports, the list order and the firmware that needs every
// list change followed, a join with its pass phrase (sent with the picked network only, never kept
// longer than the join), retries, the wired status texts, the Bluetooth texts and the console's
// discoverability, and pages without a console writing nothing.
#include "ui/videoconsole/CambrelBluetoothPanel.h"
#include "ui/videoconsole/CambrelNetworkPanel.h"

#include "session/Session.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

// The two ids differ in the last number alone, so a page that follows the target has to tell them
// apart by the whole id and not by the device type.
const BaseSessionInfo::UID netDesk { BaseSessionInfo::Cambrel, 0x7F000051u };
const BaseSessionInfo::UID otherDesk { BaseSessionInfo::Cambrel, 0x7F000052u };

using NetStatus = CambrelInfo::ConnectionStatus;
using WifiMode = CambrelNetworkPanel::WifiPanel::ModeType;

CambrelInfo::WifiAccessPoint accessPointOf(const char* ssid, bool connected, float level, bool secured = true)
{
    CambrelInfo::WifiAccessPoint p;
    p.ssid = ssid;
    p.connected = connected;
    p.level = level;
    p.secured = secured;
    return p;
}

// Member order matters here. The page is built on the target property, so the target is declared
// first, and the wifi reference is taken from the finished page. The links come last and are
// therefore destroyed first, which cuts the lambdas off before the counters they write to go away.
// Those lambdas hold the rig's address, so a rig has to stay where it was built.
struct NetworkRig : PageRig
{
    SessionInfo& a = Hold(0, netDesk);
    SessionInfo& b = Hold(1, otherDesk);
    // The target starts without a device, so a fresh rig has a page bound to nothing until Show()
    // runs. The test for the page without a console relies on this.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    CambrelNetworkPanel page { *session, target };
    CambrelNetworkPanel::WifiPanel& wifi = *page.wifiPanel;
    std::vector<std::pair<juce::String, juce::String>> connects;
    int scans = 0;
    int forgets = 0;
    std::vector<sigslot::scoped_connection> links;

    NetworkRig()
    {
        page.setSize(864, 600);
        // The rig only records what the page asks for and never answers. After a request the test
        // has to play the console itself, through Report() or by setting the record's properties,
        // before the page can move on.
        links.emplace_back(console().wifiConnectRequest.connect(
            [this](std::pair<juce::String, juce::String> r) { connects.push_back(r); }));
        links.emplace_back(console().wifiScanRequest.connect([this] { ++scans; }));
        links.emplace_back(console().wifiDeleteRequest.connect([this] { ++forgets; }));
    }
    CambrelInfo& console() { return a.cambrelInfo.cambrel; }
    void Show()
    {
        target.set(netDesk);
        page.shown.set(true);
    }
    // The names are read from the row items the page has built, not from the console's record, so
    // a list the page has not taken in yet does not show up here.
    std::vector<juce::String> Rows()
    {
        std::vector<juce::String> names;
        for (auto& item : wifi.items)
            names.push_back(item->point.ssid);
        return names;
    }
    // The name goes in first, so it is already in the record when the status changes, and the
    // address goes in last. A report of connected therefore meets the previous address for a
    // moment. Leaving out the ssid clears the network name and does not keep the last one.
    void Report(bool enabled, NetStatus status, const juce::String& address, const juce::String& ssid = {})
    {
        console().wifiNetworkName.set(ssid);
        console().wifiEnabled.set(enabled);
        console().wifiStatus.set(status);
        console().wifiIpAddress.set(address);
    }
};

} // namespace

// One rig runs through the whole table, so each row also checks the change from the row before it,
// including that the previous screen's widgets go away.
TEST(CambrelWifiPage, TheScreenFollowsTheConsolesReports)
{
    struct Case
    {
        bool enabled;
        NetStatus status;
        const char* address;
        WifiMode want;
    };
    const Case cases[] = {
        { false, NetStatus::connected, "10.0.0.2", WifiMode::JoinPrompt },
        { true, NetStatus::disconnected, "", WifiMode::JoinPrompt },
        { true, NetStatus::acquiringAddress, "", WifiMode::Joining },
        { true, NetStatus::pending, "", WifiMode::JoinFailed },
        { true, NetStatus::connected, "", WifiMode::NoAddress },
        { true, NetStatus::connected, "10.0.0.2", WifiMode::Joined },
    };
    NetworkRig rig;
    rig.Show();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string((int) c.status) + " " + c.address + (c.enabled ? " on" : " off"));
        rig.Report(c.enabled, c.status, c.address);
        EXPECT_EQ(rig.wifi.mode.get(), c.want);
        EXPECT_EQ(rig.wifi.searchButton.isVisible(), c.want == WifiMode::JoinPrompt);
        EXPECT_EQ(rig.wifi.okButton.isVisible(), c.want == WifiMode::JoinFailed);
        EXPECT_EQ(rig.wifi.retryButton.isVisible(), c.want == WifiMode::NoAddress);
        EXPECT_EQ(rig.wifi.disconnectButton.isVisible(), c.want == WifiMode::Joined);
        EXPECT_EQ(rig.wifi.joiningSpinner.spinning.get(), c.want == WifiMode::Joining);
    }
    // Where each screen's widgets stand on the 338-pixel band.
    using R = juce::Rectangle<int>;
    // The table ends on Joined, yet the widgets of the other screens are measured too, so the
    // layout has to place them whatever the mode. The centred positions use integer division: (864
    // - 199) / 2 is 332, not 332.5. The band ends at 89 + 338 = 427, which is where the mode
    // buttons begin.
    EXPECT_EQ(rig.wifi.getBounds(), R(0, 89, 864, 338));
    EXPECT_EQ(rig.wifi.joiningLabel.getBounds(), R(0, 176, 864, 24));
    EXPECT_EQ(rig.wifi.joiningSpinner.getBounds(), R((864 - 29) / 2, 226, 29, 29));
    EXPECT_EQ(rig.wifi.okButton.getBounds(), R((864 - 199) / 2, 226, 199, 49));
    EXPECT_EQ(rig.wifi.addressLabel.getBounds(), R(0, 190, 864, 24));
    EXPECT_EQ(rig.wifi.disconnectButton.getBounds(), R((864 - 199) / 2, 230, 199, 49));
    EXPECT_EQ(rig.wifi.searchButton.getBounds(), R((864 - 199) / 2, 195, 199, 49));
    // Without a chosen row the field stands at 120. Once a network is picked it stands at 158,
    // lower by the 38 pixels of one list row.
    EXPECT_EQ(rig.wifi.passwordWidget.getBounds(), R((864 - 332) / 2, 120, 332, 38)) << "no chosen row";
    EXPECT_EQ(rig.wifi.passwordWidget.showButton.getBounds(), R(332 - 58, 0, 58, 38));
    EXPECT_EQ(rig.wifi.passwordWidget.editor.getBounds(), R(0, 3, 332 - 58, 32));

    // An unknown status leaves the screen as it is.
    rig.console().wifiStatus.set(NetStatus(7));
    // The screen was Joined before the odd status came, so falling back to any default mode would
    // be noticed here.
    EXPECT_EQ(rig.wifi.mode.get(), WifiMode::Joined);
    // Wi-Fi off dims the page and lets no click through.
    rig.console().wifiEnabled.set(false);
    EXPECT_EQ(rig.wifi.mode.get(), WifiMode::JoinPrompt);
    // JUCE keeps a component's alpha in eight bits, so one half does not come back exactly, and
    // the comparison needs a tolerance.
    EXPECT_NEAR(rig.wifi.getAlpha(), 0.5f, 0.01f);
    // Both flags start true so that the false expected below can only have been written by the
    // call.
    bool self = true, children = true;
    rig.wifi.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    EXPECT_FALSE(rig.page.wifiSwitch.getToggleState());
    // No console: the page shows nothing.
    rig.target.set(BaseSessionInfo::noDevice);
    // The page itself is still shown at this point. Losing the target is enough to reach
    // NoConsole.
    EXPECT_EQ(rig.wifi.mode.get(), WifiMode::NoConsole);
}

TEST(CambrelWifiPage, ListsThePointsConnectedFirstThenByLevelThenByName)
{
    using P = CambrelInfo::WifiAccessPoint;
    // The points are chosen so that each rule decides something. "B" leads with level 0.2 because
    // it is connected; "A" and "C" tie at 0.9 and fall back to the name; "D", "Zed" and "apple"
    // tie at 0.5 and show that capitals sort before small letters. The NaN level has to be ranked
    // explicitly, here last, because NaN compares false with every number and would leave a sort
    // without a consistent order.
    const std::vector<P> points { accessPointOf("B", true, 0.2f), accessPointOf("A", false, 0.9f), accessPointOf("C", false, 0.9f), accessPointOf("D", false, 0.5f),
                                  accessPointOf("apple", false, 0.5f), accessPointOf("Zed", false, 0.5f), accessPointOf("nan", false, std::nanf("")) };
    NetworkRig rig;
    // The list is in the record before the page is bound, so the rows come with the binding and
    // need no completed scan.
    rig.console().wifiAccessPoints.set(points);
    rig.Show();
    EXPECT_EQ(rig.Rows(), (std::vector<juce::String> { "B", "A", "C", "D", "Zed", "apple", "nan" }));

    // A new scan keeps the rows of the names still listed (as they were) and adds the new ones.
    auto* kept = rig.wifi.items[1].get();
    rig.console().wifiAccessPoints.set({ accessPointOf("A", false, 0.1f), accessPointOf("New", false, 0.3f) });
    EXPECT_EQ(rig.Rows().size(), 7u) << "firmware that lists by scan completion waits for it";
    rig.console().wifiScanComplete();
    // The new levels decide the order, 0.3 for "New" against 0.1 for "A", although the row kept
    // for "A" still holds its old 0.9. Sorting by the levels stored in the rows would put "A"
    // first.
    EXPECT_EQ(rig.Rows(), (std::vector<juce::String> { "New", "A" }));
    EXPECT_EQ(rig.wifi.items[1].get(), kept);
    EXPECT_FLOAT_EQ(kept->point.level, 0.9f);

    // Rows of 342 x 38 every 43 pixels in the list.
    rig.wifi.mode.set(WifiMode::Searching);
    // A row is 38 high with a gap of 5 below it, hence the step of 43. The gap after the last row
    // counts as well, so two rows make a content height of 2 * 43 = 86. The viewport is 8 pixels
    // wider than the rows.
    EXPECT_EQ(rig.wifi.items[1]->getBounds(), juce::Rectangle<int>(0, 43, 342, 38));
    EXPECT_EQ(rig.wifi.listContent.getHeight(), 86);
    EXPECT_EQ(rig.wifi.listViewport.getBounds(), juce::Rectangle<int>((864 - 350) / 2, 98, 350, 217));
}

TEST(CambrelWifiPage, OlderFirmwareFollowsEveryListChange)
{
    struct Case
    {
        const char* version;
        bool everyChange;
    };
    const Case cases[] = { { "1.0.3.623", true }, { "1.0.3.624", false }, { "1.1.0", false }, { "1.0.3", true },
                           { "1.0.2.9999", true }, { "0.9", false }, { "", false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(CambrelNetworkPanel::WifiPanel::followsEveryListChange(c.version), c.everyChange);
        NetworkRig rig;
        // The version is set before Show(), so it is already there when the page binds to the
        // console.
        rig.a.cambrelInfo.swVersion.set(c.version);
        rig.Show();
        rig.console().wifiAccessPoints.set({ accessPointOf("Lab", false, 0.5f) });
        // No scan completion is sent in this test, so a row can only come from the list change
        // itself.
        EXPECT_EQ(rig.Rows().size(), c.everyChange ? 1u : 0u);
    }
}

TEST(CambrelWifiPage, JoinsThePickedNetworkAndKeepsThePassPhraseOnlyForTheJoin)
{
    NetworkRig rig;
    rig.console().wifiAccessPoints.set({ accessPointOf("Studio", false, 0.8f), accessPointOf("Guest", false, 0.4f, false) });
    rig.Report(true, NetStatus::disconnected, "");
    rig.Show();
    ASSERT_EQ(rig.wifi.mode.get(), WifiMode::JoinPrompt);

    // "Search": one scan at once, then every 5000 ms.
    rig.wifi.searchButton.triggerClick();
    // triggerClick() posts the click as a message, so nothing has happened until the queue is
    // delivered. Without this step the checks below would see the state from before the click.
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(rig.wifi.mode.get(), WifiMode::Searching);
    EXPECT_EQ(rig.scans, 1);
    EXPECT_TRUE(rig.wifi.isTimerRunning());
    EXPECT_EQ(rig.wifi.getTimerInterval(), 5000);
    // The callback is called by hand, which stands in for the 5000 ms and keeps the test from
    // waiting.
    rig.wifi.timerCallback();
    EXPECT_EQ(rig.scans, 2);
    rig.console().wifiScanComplete();
    ASSERT_EQ(rig.Rows(), (std::vector<juce::String> { "Studio", "Guest" }));

    // Picking a secured network asks for its pass phrase; an open one still offers the field.
    rig.wifi.items[0]->triggerClick();
    ASSERT_TRUE(deliverPosted());
    ASSERT_EQ(rig.wifi.mode.get(), WifiMode::Selected);
    // Picking a network ends the repeated scans that the search had started.
    EXPECT_FALSE(rig.wifi.isTimerRunning());
    EXPECT_EQ(rig.wifi.selectionTitle.getText(), "Enter Password");
    ASSERT_NE(rig.wifi.chosenItem, nullptr);
    EXPECT_EQ(rig.wifi.passwordWidget.getBounds(), juce::Rectangle<int>((864 - 332) / 2, 158, 332, 38));
    // The button is aligned with the right end of the field: 172 + 160 = 332, the field's width.
    EXPECT_EQ(rig.wifi.connectButton.getBounds(), juce::Rectangle<int>((864 - 332) / 2 + 172, 219, 160, 38));

    // "Show" reveals and masks the text without touching it.
    auto& editor = rig.wifi.passwordWidget.editor;
    // The second argument keeps the editor from sending a change notification for text the test
    // puts in.
    editor.setText("s3cret pass", false);
    EXPECT_EQ(editor.getPasswordCharacter(), (juce::juce_wchar) 0x25cf);
    rig.wifi.passwordWidget.showButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    // In JUCE a password character of 0 means the text is drawn as it is.
    EXPECT_EQ(editor.getPasswordCharacter(), 0);
    EXPECT_EQ(rig.wifi.passwordWidget.showButton.findColour(juce::TextButton::textColourOffId), juce::Colour(0xff308fff));
    rig.wifi.passwordWidget.showButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(editor.getPasswordCharacter(), (juce::juce_wchar) 0x25cf);
    EXPECT_EQ(rig.wifi.passwordWidget.showButton.findColour(juce::TextButton::textColourOffId), juce::Colours::black);
    EXPECT_EQ(editor.getText(), "s3cret pass");

    // Return connects exactly as "Connect" does; the page waits for the console's report.
    rig.wifi.passwordWidget.returnPressed();
    // This first request is the baseline for the count further down: one from Return and three
    // from "Retry" make four.
    ASSERT_EQ(rig.connects.size(), 1u);
    EXPECT_EQ(rig.connects[0], std::make_pair(juce::String("Studio"), juce::String("s3cret pass")));
    EXPECT_EQ(rig.wifi.mode.get(), WifiMode::Selected);

    // The console joins (under whatever name it reports): the entry is emptied at once.
    rig.Report(true, NetStatus::acquiringAddress, "", "Studio-5G");
    EXPECT_EQ(rig.wifi.mode.get(), WifiMode::Joining);
    // The visible entry is emptied, but the phrase must survive elsewhere, because the retries
    // below still send it. pendingPassword is checked once the join has succeeded, and is empty by
    // then.
    EXPECT_TRUE(editor.getText().isEmpty());
    EXPECT_EQ(rig.wifi.joiningLabel.getText(), "Connecting to \"Studio-5G\"");

    // No address: "Retry" sends the picked network (not the reported one) with the same pass
    // phrase, three times; then "Network" goes back to the search.
    rig.Report(true, NetStatus::connected, "", "Studio-5G");
    ASSERT_EQ(rig.wifi.mode.get(), WifiMode::NoAddress);
    EXPECT_EQ(rig.wifi.addressLabel.getText(), "No IP Address");
    for (int k = 0; k < 3; ++k)
    {
        // The button has to be there before each of the three retries and is gone after the third,
        // when the "Network" button is shown in its place.
        EXPECT_TRUE(rig.wifi.retryButton.isVisible()) << k;
        rig.wifi.retryButton.triggerClick();
        ASSERT_TRUE(deliverPosted());
    }
    ASSERT_EQ(rig.connects.size(), 4u);
    for (size_t k = 1; k < 4; ++k)
        EXPECT_EQ(rig.connects[k], std::make_pair(juce::String("Studio"), juce::String("s3cret pass")));
    EXPECT_FALSE(rig.wifi.retryButton.isVisible());
    EXPECT_TRUE(rig.wifi.networkButton.isVisible());

    // Joined: the pass phrase is gone; "Disconnect" asks the console to forget the network.
    rig.console().wifiIpAddress.set("192.168.1.20");
    // The status was connected already, so the address arriving alone has to bring the page from
    // NoAddress to Joined.
    EXPECT_EQ(rig.wifi.mode.get(), WifiMode::Joined);
    EXPECT_EQ(rig.wifi.addressLabel.getText(), "IP Address 192.168.1.20");
    EXPECT_EQ(rig.wifi.connectedLabel.getText(), "Connected to \"Studio-5G\"");
    EXPECT_TRUE(rig.wifi.pendingPassword.isEmpty());
    rig.wifi.disconnectButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(rig.forgets, 1);
    EXPECT_EQ(rig.page.wifiModeButton->iconColour.get(), juce::Colour(0xff1fef81));
}

TEST(CambrelWifiPage, AReportOrHidingEndsASearchOrAnEntry)
{
    NetworkRig rig;
    rig.console().wifiAccessPoints.set({ accessPointOf("Studio", false, 0.8f) });
    rig.Report(true, NetStatus::disconnected, "");
    rig.Show();
    // Setting the mode stands in for the "Search" button. The timer belongs to the mode and not to
    // the click, as the check further down shows after the same shortcut.
    rig.wifi.mode.set(WifiMode::Searching);
    rig.console().wifiScanComplete();
    // The handler is called directly with the row's point, so no message has to be delivered
    // before the mode changes.
    rig.wifi.OnItemClicked(rig.wifi.items[0]->point);
    rig.wifi.passwordWidget.editor.setText("typed", false);

    // The console starts joining on its own: the entry is abandoned and emptied.
    rig.console().wifiStatus.set(NetStatus::acquiringAddress);
    EXPECT_EQ(rig.wifi.mode.get(), WifiMode::Joining);
    EXPECT_TRUE(rig.wifi.passwordWidget.editor.getText().isEmpty());
    EXPECT_TRUE(rig.wifi.pendingPassword.isEmpty()) << "nothing was sent, so nothing is kept";

    // A search ends when the page is hidden: the state comes from the console again.
    rig.console().wifiStatus.set(NetStatus::disconnected);
    rig.wifi.mode.set(WifiMode::Searching);
    ASSERT_TRUE(rig.wifi.isTimerRunning());
    rig.page.shown.set(false);
    // Hiding does not unset the target, so the mode falls back to what the record says, on and
    // disconnected, and not to NoConsole.
    EXPECT_EQ(rig.wifi.mode.get(), WifiMode::JoinPrompt);
    EXPECT_FALSE(rig.wifi.isTimerRunning());
    EXPECT_FALSE(rig.wifi.isVisible());
}

TEST(CambrelWifiPage, APageWithoutAConsoleSendsAndWritesNothing)
{
    NetworkRig rig;
    rig.page.shown.set(true);
    // Looking up noDevice gives the default record. A page that wrote without checking its target
    // would change that record, so its value is read before and compared after.
    auto& fallback = findCambrelInfo(rig.session->devices, BaseSessionInfo::noDevice);
    const bool before = fallback.wifiEnabled.get();
    rig.page.wifiSwitch.triggerClick();
    // The timer callback and the button handler are called directly, past the hidden widgets and
    // the stopped timer, so the handlers themselves have to notice that there is no console.
    rig.wifi.timerCallback();
    rig.wifi.buttonClicked(&rig.wifi.connectButton);
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(fallback.wifiEnabled.get(), before);
    EXPECT_TRUE(rig.connects.empty());
    EXPECT_EQ(rig.scans, 0);
    EXPECT_EQ(rig.wifi.mode.get(), WifiMode::NoConsole);
}

TEST(CambrelNetworkPage, SwitchesBetweenWifiAndEthernetAndWifiOnAndOff)
{
    NetworkRig rig;
    rig.Show();
    EXPECT_TRUE(rig.wifi.shown.get());
    EXPECT_TRUE(rig.page.wifiSwitch.isVisible());
    EXPECT_TRUE(rig.page.wifiModeButton->getToggleState());
    EXPECT_EQ(rig.page.title.getText(), "Wi-Fi");
    // The top of 427 is the bottom edge of the Wi-Fi panel, 89 + 338.
    EXPECT_EQ(rig.page.wifiModeButton->getBounds(), juce::Rectangle<int>((864 - 173) / 2, 427, 64, 64));

    // The switch writes the opposite of the console's value and then shows the console's value.
    rig.page.wifiSwitch.triggerClick();
    ASSERT_TRUE(deliverPosted());
    // The record starts with Wi-Fi off, so the opposite value the click writes is true.
    EXPECT_TRUE(rig.console().wifiEnabled.get());
    EXPECT_TRUE(rig.page.wifiSwitch.getToggleState());
    rig.console().wifiEnabled.set(false);
    EXPECT_FALSE(rig.page.wifiSwitch.getToggleState());

    rig.page.ethernetModeButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(rig.page.mode.get(), CambrelNetworkPanel::ModeType::Ethernet);
    EXPECT_EQ(rig.page.title.getText(), "Ethernet");
    EXPECT_FALSE(rig.page.wifiSwitch.isVisible());
    // The panel that is not selected is unbound as well as hidden, so changing the mode also ends
    // the Wi-Fi panel's work.
    EXPECT_FALSE(rig.wifi.shown.get());
    EXPECT_TRUE(rig.page.ethernetPanel->isVisible());
    EXPECT_FALSE(rig.page.wifiModeButton->getToggleState());

    // Hidden: both panels unbound and hidden.
    rig.page.shown.set(false);
    EXPECT_FALSE(rig.page.ethernetPanel->shown.get());
    EXPECT_FALSE(rig.page.isVisible());
}

TEST(CambrelNetworkPage, EthernetStatusGivesTextColourAndRows)
{
    struct Case
    {
        NetStatus status;
        const char* address;
        const char* text;
        juce::uint32 colour;
        bool rows;
        juce::uint32 buttonColour;
    };
    const Case cases[] = {
        { NetStatus::disconnected, "", "Please connect a network cable to the device", 0xffffffff, false, 0xffffffff },
        { NetStatus::acquiringAddress, "", "Acquiring IP Address", 0xffffdf37, false, 0xffffffff },
        { NetStatus::pending, "", "", 0x00000000, false, 0xffffffff },
        { NetStatus::connected, "", "Acquiring IP Address", 0xffffdf37, false, 0xffffffff },
        { NetStatus::connected, "10.1.2.3", "Connected", 0xff1fef81, true, 0xff1fef81 },
        { NetStatus(9), "10.1.2.3", "", 0x00000000, false, 0xffffffff },
    };
    NetworkRig rig;
    // The mode is chosen before the page is shown, so this also covers a page that opens directly
    // on Ethernet.
    rig.page.mode.set(CambrelNetworkPanel::ModeType::Ethernet);
    rig.Show();
    auto& panel = *rig.page.ethernetPanel;
    // Subnet and gateway are filled in from the start, so where the table expects no rows, missing
    // values cannot be the reason.
    rig.console().wiredSubnet.set("255.255.255.0");
    rig.console().wiredGateway.set("10.1.2.1");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string((int) c.status) + " " + c.address);
        // The address is set before the status. From the fifth case to the sixth the address stays
        // the same, so the status change alone has to take the rows away.
        rig.console().wiredIpAddress.set(c.address);
        rig.console().wiredStatus.set(c.status);
        EXPECT_EQ(panel.statusLabel.getText(), c.text);
        EXPECT_EQ(panel.statusLabel.findColour(juce::Label::textColourId), juce::Colour(c.colour));
        EXPECT_EQ(panel.addressText.isNotEmpty(), c.rows);
        EXPECT_EQ(rig.page.ethernetModeButton->iconColour.get(), juce::Colour(c.buttonColour));
    }
    // A new gateway alone redraws the rows with it.
    rig.console().wiredStatus.set(NetStatus::connected);
    rig.console().wiredGateway.set("10.1.2.254");
    EXPECT_EQ(panel.gatewayText, "10.1.2.254");
    EXPECT_EQ(panel.statusLabel.getBounds(), juce::Rectangle<int>(0, 163, 864, 24));
}

TEST(CambrelBluetoothPage, TellsTheLinksStateAndOffersDisconnectWhenPaired)
{
    struct Case
    {
        const char* paired;
        const char* pin;
        const char* text;
        bool disconnect;
    };
    // The paired name decides first: without one a pin is ignored, as in the second case. With a
    // name, a pin gives the pairing text, and an empty pin gives "Paired to" with the button. Line
    // breaks and the direction mark U+202E each become one space, so "of " plus the mark gives two
    // spaces, as does "\r\n". The literal is split before "Ann" because its A would otherwise be
    // read as a further digit of the hex escape.
    const Case cases[] = {
        { "", "", "Now Discoverable as \"Studio\"", false },
        { "", "1234", "Now Discoverable as \"Studio\"", false },
        { "Phone", "0000", "Pin code for pairing \"0000\"", false },
        { "Phone", "", "Paired to \"Phone\"", true },
        // The console's texts on the status's one line.
        { "Phone\nof \xe2\x80\xae" "Ann", "", "Paired to \"Phone of  Ann\"", true },
        { "Phone", "00\r\n00", "Pin code for pairing \"00  00\"", false },
    };
    NetworkRig rig;
    // This page shares the rig's target property with the rig's own network page, which is never
    // shown in this test.
    CambrelBluetoothPanel page { *rig.session, rig.target };
    page.setSize(864, 600);
    rig.a.name.set("Studio");
    int unpairs = 0;
    sigslot::scoped_connection unpair = rig.console().btUnpairRequest.connect([&] { ++unpairs; });
    rig.target.set(netDesk);
    page.shown.set(true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        rig.console().btStatusCode.set(juce::String::fromUTF8(c.pin));
        rig.console().btStatusText.set(juce::String::fromUTF8(c.paired));
        EXPECT_EQ(page.statusText, juce::String::fromUTF8(c.text));
        EXPECT_EQ(page.disconnectButton.isVisible(), c.disconnect);
    }
    // The last case left the button hidden. triggerClick() reaches it all the same, since JUCE
    // does not ask for a visible button here.
    page.disconnectButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(unpairs, 1);
    EXPECT_EQ(page.disconnectButton.getBounds(), juce::Rectangle<int>((864 - 316) / 2, 316, 316, 40));

    // The console's new name shows at once; hidden, the page follows nothing.
    rig.console().btStatusText.set("");
    rig.a.name.set("Studio B");
    // The pin from the last case is still in the record and has no effect, because the paired name
    // is empty again.
    EXPECT_EQ(page.statusText, "Now Discoverable as \"Studio B\"");
    page.shown.set(false);
    rig.a.name.set("Studio C");
    // Hiding the page does not clear the text. It keeps the last name it followed, which shows
    // that the later change never reached it.
    EXPECT_EQ(page.statusText, "Now Discoverable as \"Studio B\"");
}

TEST(CambrelBluetoothPage, OnlyTheConsoleOnTheShownPageIsDiscoverable)
{
    NetworkRig rig;
    auto& first = rig.console();
    auto& second = rig.b.cambrelInfo.cambrel;
    // The page is held by pointer so that it can be destroyed while the rig and both console
    // records live on. The last check needs this to see what the page leaves behind in the record.
    auto page = std::make_unique<CambrelBluetoothPanel>(*rig.session, rig.target);
    rig.target.set(netDesk);
    EXPECT_FALSE(first.btDiscover.get()) << "not before the page is shown";
    page->shown.set(true);
    EXPECT_TRUE(first.btDiscover.get());

    // The user picks another console: the one left behind stops being discoverable.
    rig.target.set(otherDesk);
    // Both records are checked because moving the target takes two writes, one to switch off the
    // console left behind and one to switch on the new one.
    EXPECT_FALSE(first.btDiscover.get());
    EXPECT_TRUE(second.btDiscover.get());

    // No device, then back: nothing is written to the default record.
    rig.target.set(BaseSessionInfo::noDevice);
    EXPECT_FALSE(second.btDiscover.get());
    EXPECT_FALSE(findCambrelInfo(rig.session->devices, BaseSessionInfo::noDevice).btDiscover.get());
    rig.target.set(netDesk);
    EXPECT_TRUE(first.btDiscover.get());

    // The page leaves (hidden), and comes back; then the application closes with it shown.
    page->shown.set(false);
    EXPECT_FALSE(first.btDiscover.get());
    page->shown.set(true);
    EXPECT_TRUE(first.btDiscover.get());
    // The page is still shown when it is destroyed, so its destruction has to withdraw the
    // discoverability without a hide coming first.
    page.reset();
    EXPECT_FALSE(first.btDiscover.get());
}

namespace {

// Whether some pixel of `area` has colour `argb` (each channel within 8).
bool networkPictureHolds(const juce::Image& image, juce::Rectangle<int> area, juce::uint32 argb)
{
    const juce::Colour want(argb);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt(x, y);
            // The channels are promoted to int before the subtraction, so a negative difference
            // reaches abs() correctly. For 0xff1fef81 the red channel may lie between 23 and 39.
            // Alpha is not compared. One matching pixel is enough, so a true result says that the
            // colour occurs in the area, not that it fills it.
            if (std::abs(c.getRed() - want.getRed()) <= 8 && std::abs(c.getGreen() - want.getGreen()) <= 8
                && std::abs(c.getBlue() - want.getBlue()) <= 8)
                return true;
        }
    return false;
}

} // namespace

TEST(CambrelNetworkPictures, StatusIconsTakeTheColoursOfTheState)
{
    NetworkRig rig;
    rig.Show();
    rig.wifi.setSize(864, 338);
    // The icon's box starts at x = 401. The cross is looked for from 401 + 42 = 443 and 20 pixels
    // wide, which ends at the icon's right edge.
    const juce::Rectangle<int> icon((864 - 62) / 2, 96, 62, 55);

    rig.Report(true, NetStatus::disconnected, "");
    auto picture = rig.snapshot(rig.wifi, "join-prompt");
    EXPECT_TRUE(networkPictureHolds(picture, icon, 0xffffffff)) << "the white symbol";
    EXPECT_TRUE(networkPictureHolds(picture, { (864 - 62) / 2 + 42, 121, 20, 20 }, 0xffd12a2a)) << "the red cross";

    rig.Report(true, NetStatus::connected, "10.0.0.9", "Studio");
    picture = rig.snapshot(rig.wifi, "joined");
    EXPECT_TRUE(networkPictureHolds(picture, icon, 0xff1fef81)) << "green once joined";
    // The icon's box contains the area where the cross was found before, so this shows that the
    // cross went away with the new state.
    EXPECT_FALSE(networkPictureHolds(picture, icon, 0xffd12a2a));

    rig.Report(true, NetStatus::pending, "", "Studio");
    picture = rig.snapshot(rig.wifi, "failed");
    EXPECT_TRUE(networkPictureHolds(picture, icon, 0xffff0055)) << "red when the join failed";

    // The wired page: the plug green and the three rows once connected.
    rig.page.mode.set(CambrelNetworkPanel::ModeType::Ethernet);
    auto& ethernet = *rig.page.ethernetPanel;
    // The address is set before the status, so the panel already has it when it becomes connected
    // and can draw the rows.
    rig.console().wiredIpAddress.set("10.1.2.3");
    rig.console().wiredStatus.set(NetStatus::connected);
    picture = rig.snapshot(ethernet, "ethernet-connected");
    EXPECT_TRUE(networkPictureHolds(picture, { 281, 96, 77, 37 }, 0xff1fef81));
    // The area starts at y = 193, below the status label, which ends at 163 + 24 = 187. That
    // matters for the unplugged picture, whose status text is white as well and would otherwise be
    // taken for the rows.
    EXPECT_TRUE(networkPictureHolds(picture, { 0, 193, 864, 90 }, 0xffffffff)) << "the address rows";
    rig.console().wiredStatus.set(NetStatus::disconnected);
    picture = rig.snapshot(ethernet, "ethernet-unplugged");
    EXPECT_TRUE(networkPictureHolds(picture, { 356, 112, 20, 20 }, 0xffd12a2a)) << "the cross over the plug";
    EXPECT_FALSE(networkPictureHolds(picture, { 0, 193, 864, 90 }, 0xffffffff));
}

TEST(CambrelNetworkPictures, TheBluetoothSymbolIsBlueAndTheListRowsShowTheirIcons)
{
    NetworkRig rig;
    CambrelBluetoothPanel page { *rig.session, rig.target };
    page.setSize(864, 600);
    rig.target.set(netDesk);
    page.shown.set(true);
    auto picture = rig.snapshot(page, "bluetooth");
    EXPECT_TRUE(networkPictureHolds(picture, { (864 - 50) / 2, 151, 50, 92 }, 0xff2f6fd0));

    // A secured point with a full signal: the lock at w - 53, the signal in the last slot; one
    // at level 0 has no signal drawing.
    WifiAccessPointItem full(accessPointOf("Studio", false, 0.9f, true));
    // The row is built on its own, without a list or a console, so it needs its size set before
    // there is anything to draw.
    full.setSize(342, 38);
    picture = rig.snapshot(full, "row-full");
    EXPECT_TRUE(networkPictureHolds(picture, { 342 - 53, (38 - 18) / 2, 17, 18 }, 0xffffffff)) << "the lock";
    // The signal's slot runs from 342 - 28 = 314 to 333, clear of the lock, which covers 289 to
    // 306.
    EXPECT_TRUE(networkPictureHolds(picture, { 342 - 28, 12, 19, 14 }, 0xffffffff)) << "the signal";
    WifiAccessPointItem silent(accessPointOf("Quiet", false, 0.0f, true));
    silent.setSize(342, 38);
    picture = rig.snapshot(silent, "row-silent");
    // At level 0 the row has no signal icon at all. The lock is still found in its usual place, so
    // it does not move into the empty slot.
    EXPECT_EQ(silent.signalIcon, nullptr);
    EXPECT_FALSE(networkPictureHolds(picture, { 342 - 28, 12, 19, 14 }, 0xffffffff));
    EXPECT_TRUE(networkPictureHolds(picture, { 342 - 53, (38 - 18) / 2, 17, 18 }, 0xffffffff));
}
