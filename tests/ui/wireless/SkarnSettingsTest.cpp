// The professional wireless page on session entries filled by hand: its layout for each kind of
// device and its height with nested transmitter pages, the binding's links and slots as the
// device changes, the rows that follow routing and gain mode, the click cycles, Apply's hold on
// the page's clock, the page's own boxes (and only those) closing, the routing window's
// show-mode rules, the gain-mode list and the timecode panel.
#include "support/PageRig.h"
#include "CaptionFonts.h"

#include "devices/jobs/LumoDiskFormatter.h"
#include "platform/UrlLauncher.h"
#include "session/TessivSession.h"
#include "ui/console/config/FillComponent.h"
#include "ui/wireless/GainModeItem.h"
#include "ui/wireless/SkarnRoutingPopup.h"
#include "ui/wireless/SkarnSettings.h"
#include "ui/wireless/WirelessStorage.h"

#include "ui/kit/Fonts.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;
using R = juce::Rectangle<int>;

namespace {

// The message of an alert box: its description is its title, ". " and the message.
juce::String alertMessage(const juce::AlertWindow& box)
{
    // An alert box without a title, or one whose text has no ". ", would not split as intended:
    // the cut falls at the first ". " and an absent separator gives an empty string. Later
    // separators survive, so a message such as "...any ongoing recordings. Do you want to
    // continue?" comes back whole.
    return box.getDescription().fromFirstOccurrenceOf(". ", false, false);
}

// Holds one page and seven session entries, so a test stores a value in an entry, binds a UID and
// reads the page's controls, or works in the other direction. No device or event loop runs behind
// it: time moves through the rig's clock and queued messages run when a test calls pumpMessages.
class ProPage : public ::testing::Test
{
public:
    // Width matters to the expected places, which are all written for a page 800 wide; the height
    // of 500 is a starting value that binding a device replaces.
    ProPage() { page.setBounds(0, 0, 800, 500); }
    ~ProPage() override
    {
        // The destructor body runs before any member is destroyed, so open boxes end and their
        // queued callbacks run while the page and the session entries still exist. Left open, a
        // box would also remain modal for the next test.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        pumpMessages();
    }

    // Binds `uid` and gives the page the host's width at the height it asked for.
    void bind(UID uid)
    {
        // The order matters: setting the target makes the page choose its height for that device,
        // and the next line reads that height back. With the two swapped, the page would be given
        // the previous device's height.
        page.target.set(uid);
        page.setSize(800, page.getHeight());
    }

    // Members are built in this order and destroyed in reverse. The rig has to come first because
    // the formatter, the entries and the page all take something from it, and the page last
    // because its constructor is handed nearly everything above it.
    PageRig rig;
    juce::TimeSliceThread formatterThread { "formatter under test" };
    LumoDiskFormatter formatter { rig.sessionHid, formatterThread };
    sigslot::signal_st<> diagnostics;
    Property_Base<UID> current { BaseSessionInfo::noDevice };
    Property_Base<bool> hidden { false };
    // The numbers 60 to 64 keep the UIDs distinct. The receiver's 60 is used again below to form
    // the UIDs of its relayed transmitters, so changing it means changing every txThruOf(60, ...)
    // in the tests.
    const UID rxUid { BaseSessionInfo::SkarnRx, 60 };
    const UID txUid { BaseSessionInfo::SkarnTx, 61 };
    const UID talvoUid { BaseSessionInfo::Talvo, 62 };
    const UID kestoRxUid { BaseSessionInfo::KestoRx, 63 };
    const UID kestoTxUid { BaseSessionInfo::KestoTx, 64 };
    // The first argument to Hold differs for each entry, 0 to 6, and the reference is kept so that
    // tests can write to the entry directly, standing in for the device.
    SessionInfo& rx = rig.Hold(0, rxUid);
    // tx1 and tx2 are the transmitters relayed by receiver 60, at index 0 and 1. Their product ids
    // decide whether the receiver's page gets a nested page for them, while tx below is a
    // transmitter connected in its own right.
    SessionInfo& tx1 = rig.Hold(1, BaseSessionInfo::txThruOf(60, 0));
    SessionInfo& tx2 = rig.Hold(2, BaseSessionInfo::txThruOf(60, 1));
    SessionInfo& tx = rig.Hold(3, txUid);
    SessionInfo& talvo = rig.Hold(4, talvoUid);
    SessionInfo& kestoRx = rig.Hold(5, kestoRxUid);
    SessionInfo& kestoTx = rig.Hold(6, kestoTxUid);
    // The page gets the rig's clock rather than the system's, which lets the Apply test step
    // through a hold of four seconds without waiting.
    SkarnSettings page { *rig.session, diagnostics, current, formatter, hidden, &rig.clock };
};

} // namespace

TEST_F(ProPage, EachKindIsLaidOutAtItsPlaces)
{
    struct Case
    {
        const char* what;
        UID uid;
        int height;
        // Places are compared whether or not the control is shown, so a component may stand both
        // here and in the hidden list, as the high-pass button of the receiver does.
        std::vector<std::pair<juce::Component*, R>> places;
        std::vector<juce::Component*> hidden;
    };
    // The headset gain mode shows the receiver's Trimora row; one relayed interview microphone.
    rx.outputGainMode.set(WirelessDevice::OutputGainMode(4));
    tx1.transmitterProductId.set(99);
    // The component pointers are read before the first bind and used after later ones, so the page
    // has to keep these components when the device changes. Buttons in a row are 71 apart, 56 wide
    // plus a gap of 15: routing at 129, gain mode at 200, fine gain at 271. Fine gain and volume
    // share a place because the gain mode shows one of them. The receiver's high-pass button
    // starts at 769 and is cut to 31 by the page's edge at 800.
    const Case cases[] = {
        { "receiver", rxUid, 545 + 209,
          { { &page.routingButton, R(129, 88, 56, 56) }, { &page.gainModeButton, R(200, 88, 56, 56) },
            { &page.fineGainButton, R(271, 88, 56, 56) }, { &page.volumeButton, R(271, 88, 56, 56) },
            { &page.backlightButton, R(378, 88, 56, 56) }, { &page.buttonModeButton, R(449, 88, 56, 56) },
            { &page.plugInDetectButton, R(520, 88, 56, 56) }, { &page.trimoraButton, R(627, 88, 56, 56) },
            { &page.micGainButton, R(698, 88, 56, 56) }, { &page.hpfButton, R(769, 88, 31, 56) },
            { page.trimoraHelpIcon.get(), R(678, 151, 11, 11) }, { &page.applyButton, R(386, 15, 100, 24) },
            { &page.discardButton, R(501, 15, 100, 24) }, { page.batteryIndicator.get(), R(70, 16, 87, 22) },
            { &page.powerButton, R(167, 15, 24, 24) }, { page.timeCodePanel.get(), R(0, 230, 800, 192) },
            { page.headsetBadge.get(), R(687, 57, 70, 20) }, { page.routingIcon.get(), R(220, 58, 25, 18) },
            { &page.trimoraCaption, R(655 - 108, 142, 200, 40) }, { &page.routingCaption, R(57, 142, 200, 40) } },
          { page.storage.get(), page.dropoutBand.get(), &page.recModeButton, &page.timeoutButton, &page.hpfButton,
            &page.fineGainButton, &page.applyButton } },
        { "third-generation receiver", kestoRxUid, 346,
          { { &page.routingButton, R(129, 88, 56, 56) } },
          { page.timeCodePanel.get(), page.storage.get() } },
        { "transmitter", txUid, 416,
          { { &page.trimoraButton, R(208, 64, 56, 56) }, { &page.micGainButton, R(279, 64, 56, 56) },
            { &page.buttonModeButton, R(350, 64, 56, 56) }, { &page.ledsButton, R(421, 64, 56, 56) },
            { &page.recModeButton, R(492, 64, 56, 56) }, { &page.hpfButton, R(563, 64, 56, 56) },
            { &page.timeoutButton, R(634, 64, 56, 56) }, { page.trimoraHelpIcon.get(), R(261, 127, 11, 11) },
            { page.storage.get(), R(125, 127, 675, 96) }, { page.dropoutBand.get(), R(0, 223, 800, 70) },
            { &page.dropoutToggle, R(205, 245, 46, 26) }, { &page.dropoutHint, R(263, 223, 537, 70) } },
          { &page.routingButton, &page.gainModeButton, &page.backlightButton, &page.plugInDetectButton,
            &page.muteButtonButton, page.timeCodePanel.get() } },
        { "interview microphone", talvoUid, 416,
          { { &page.muteButtonButton, R(421, 64, 56, 56) }, { &page.ledsButton, R(492, 64, 56, 56) },
            { &page.recModeButton, R(563, 64, 56, 56) }, { &page.hpfButton, R(634, 64, 56, 56) },
            { &page.timeoutButton, R(705, 64, 56, 56) } },
          {} },
        { "relayed interview microphone", BaseSessionInfo::txThruOf(60, 0), 223,
          { { &page.muteButtonButton, R(421, 64, 56, 56) }, { &page.timeoutButton, R(705, 64, 56, 56) } },
          { page.storage.get(), page.dropoutBand.get(), &page.powerButton, page.diagnosticsRowFill.get(),
            &page.clockLabel } },
    };
    for (const auto& c : cases)
    {
        // The kinds follow one another on the same page, so each row also checks that nothing of
        // the previous kind's layout or visibility is left behind.
        bind(c.uid);
        EXPECT_EQ(page.getHeight(), c.height) << c.what;
        // Every control has its place whether the binding shows it or not.
        for (const auto& [component, place] : c.places)
            EXPECT_EQ(component->getBounds(), place) << c.what << ": " << component->getDescription();
        for (auto* component : c.hidden)
            EXPECT_FALSE(component->isVisible()) << c.what << ": " << component->getDescription();
        rig.snapshot(page, c.what);
    }
    // What each kind shows.
    struct Shown
    {
        UID uid;
        std::vector<juce::Component*> components;
    };
    // This second pass has its own table because the first one checks hidden controls and places
    // alone; a control that sat in the right place but stayed invisible would pass there.
    const Shown shown[] = {
        { rxUid, { &page.routingButton, &page.gainModeButton, &page.volumeButton, &page.backlightButton,
                   &page.buttonModeButton, &page.plugInDetectButton, &page.trimoraButton, &page.micGainButton,
                   page.trimoraHelpIcon.get(), page.headsetBadge.get(), page.routingIcon.get(),
                   page.timeCodePanel.get(), &page.powerButton } },
        { txUid, { &page.trimoraButton, &page.micGainButton, &page.buttonModeButton, &page.ledsButton,
                   &page.recModeButton, &page.hpfButton, &page.timeoutButton, page.storage.get(),
                   page.dropoutBand.get(), &page.dropoutToggle, &page.startDiagnosticsButton } },
        { talvoUid, { &page.muteButtonButton, &page.muteButtonCaption } },
        { BaseSessionInfo::txThruOf(60, 0), { &page.muteButtonButton, &page.recModeButton, &page.ledsButton } },
    };
    for (const auto& s : shown)
    {
        bind(s.uid);
        // The null check comes first so that a missing component fails with the text "none"
        // instead of crashing the run while the message is built.
        for (auto* component : s.components)
            EXPECT_TRUE(component != nullptr && component->isVisible())
                << s.uid.type << ": " << (component != nullptr ? component->getDescription() : "none");
    }
    // The page is still bound to the relayed interview microphone, the last row above, and shows
    // the general caption. The next bind goes to the directly connected one, whose caption is
    // different text, so the relay and the direct connection are told apart here.
    EXPECT_EQ(page.buttonModeCaption.getText(), juce::translate("BUTTON_MODE"));
    bind(talvoUid);
    EXPECT_EQ(page.buttonModeCaption.getText(), "Power\nButton");
}

TEST_F(ProPage, AReceiversHeightCountsItsNestedPagesOfProfessionalTransmitters)
{
    struct Case
    {
        unsigned short first, second;
        int height;
        bool page1, page2;
    };
    // Products 86, 95 and 99 earn a nested page, while 0, 30, 41 and 105 do not. Each nested page
    // adds 209 to the base of 545: one gives 754, two give 963. The pair 30 and 95 shows that the
    // second transmitter can have a page without the first, at the height of one page.
    const Case cases[] = { { 0, 0, 545, false, false },   { 86, 0, 754, true, false },  { 86, 99, 963, true, true },
                           { 30, 95, 754, false, true }, { 105, 41, 545, false, false } };
    for (const auto& c : cases)
    {
        tx1.transmitterProductId.set(c.first);
        tx2.transmitterProductId.set(c.second);
        // The receiver is already bound from the previous row, and setting the same UID again
        // binds nothing. Going through noDevice makes the next bind build the page from the new
        // product ids.
        page.target.set(BaseSessionInfo::noDevice);
        bind(rxUid);
        EXPECT_EQ(page.getHeight(), c.height) << c.first << " " << c.second;
        EXPECT_EQ(page.txPage1 != nullptr, c.page1) << c.first;
        EXPECT_EQ(page.txPage2 != nullptr, c.page2) << c.second;
        if (page.txPage1 != nullptr)
        {
            // The nested page starts 7 below the receiver's own 545 and is 202 high, so it ends at
            // 552 + 202 = 754, which is the height expected for one nested page.
            EXPECT_EQ(page.txPage1->getBounds(), R(0, 552, 800, 202));
            EXPECT_EQ(page.txPage1->badgeText, "TX 1");
            // Addresses are compared: the nested page has to use its own look and not inherit the
            // one of the page that contains it.
            EXPECT_EQ(&page.txPage1->getLookAndFeel(), &page.txPage1->look);
        }
    }
    // A device signal that changes nothing keeps the nested pages; a new product rebuilds them.
    auto* kept = page.txPage1.get();
    rig.session->deviceChanged(rxUid);
    EXPECT_EQ(page.txPage1.get(), kept);
    tx1.transmitterProductId.set(95);
    rig.session->deviceChanged(rxUid);
    EXPECT_NE(page.txPage1.get(), kept);
    // The charge case hides the diagnostics band.
    rx.chargeCasePresent.set(true);
    // The height follows the property without another bind. The band accounts for 545 - 493 = 52,
    // and the 209 is the nested page of tx1, whose product is now 95; tx2 still has 41 and adds
    // nothing.
    EXPECT_EQ(page.getHeight(), 493 + 209);
    EXPECT_FALSE(page.startDiagnosticsButton.isVisible());
}

TEST_F(ProPage, ASwitchToATransmitterLeavesTheReceiverUnfollowedBothWays)
{
    int receiverWrites = 0;
    std::vector<sigslot::scoped_connection> counters;
    // The lambda is generic because the properties hold different types. The connections go into
    // the vector since a scoped_connection disconnects when destroyed; without it the counter
    // would stop at once.
    auto count = [&](auto& property) { counters.push_back(property.changed.connect([&](auto) { ++receiverWrites; })); };
    count(rx.routing);
    count(rx.outputGainMode);
    count(rx.timecodeEnabled);
    count(rx.frameRate);
    count(rx.outputFineGain);
    count(rx.rxBaseValue1);
    count(rx.rxBaseValue2);
    count(rx.timecodeRealTime);
    count(rx.timecodeValue);

    // These values differ from what the test later sets, so that a control still showing them, or
    // showing the later ones, tells which link was alive.
    rx.routing.set(SkarnRx::RoutingType(4));
    rx.outputGainMode.set(WirelessDevice::OutputGainMode(3));
    rx.rxBaseValue2.set(6);
    bind(rxUid);
    EXPECT_EQ((int) page.gainModePopover->routing.get(), 4);
    EXPECT_EQ(page.volumeButton2.value.get(), 6);
    EXPECT_EQ(page.routingButton.getButtonText(), "TC 2");
    EXPECT_FALSE(page.gainModeButton.isEnabled());

    bind(txUid);
    // Binding may itself cause writes, which are not the subject here, so the count starts again
    // after it.
    receiverWrites = 0;
    // Neither way: the receiver's changes reach no control, the controls' changes no receiver.
    rx.routing.set(SkarnRx::RoutingType(1));
    rx.outputGainMode.set(WirelessDevice::OutputGainMode(4));
    rx.timecodeEnabled.set(true);
    // The three writes are the test's own. Seeing them counted proves that the counters are
    // connected, which gives the later expectation of zero its meaning.
    EXPECT_EQ(receiverWrites, 3);
    receiverWrites = 0;
    // The page's controls still exist while a transmitter is bound, though they are hidden, so a
    // link left over from the receiver would carry these four changes into its entry.
    page.volumeButton2.value.set(2);
    page.fineGainButton.value.set(WirelessDevice::OutputFineGain(3));
    page.timeCodePanel->frameRate.set(SkarnRx::FrameRate(2));
    page.gainModePopover->routing.set(SkarnRx::RoutingType(0));
    EXPECT_EQ(receiverWrites, 0);
    // The receiver's routing is 1 by now, yet the hidden button keeps the text it had for routing
    // 4, since nothing updates it once the links are cut.
    EXPECT_EQ(page.routingButton.getButtonText(), "TC 2");
    EXPECT_FALSE(page.routingButton.isVisible());
    EXPECT_TRUE(page.recModeButton.isVisible());
    EXPECT_EQ(page.badgeText, "TX");

    // Back on the receiver: its values come back and a page change writes it again, every time.
    bind(rxUid);
    EXPECT_EQ((int) page.gainModePopover->routing.get(), 1);
    // The 2 put into the control while the transmitter was bound is gone. The value comes from the
    // receiver's entry, which still holds the 6 it was given at the start.
    EXPECT_EQ(page.volumeButton2.value.get(), 6);
    receiverWrites = 0;
    page.volumeButton2.value.set(7);
    EXPECT_EQ(rx.rxBaseValue2.get(), 7);
    // The entry's timecode was switched on while the transmitter was bound, so switching it off
    // here is a real change. Together with the volume it makes the two writes expected below, one
    // for each change.
    page.timeCodePanel->timecodeEnabled.set(false);
    EXPECT_FALSE(rx.timecodeEnabled.get());
    EXPECT_EQ(receiverWrites, 2);
    EXPECT_EQ(page.badgeText, "RX");
    // The same UID again binds nothing anew.
    receiverWrites = 0;
    page.target.set(rxUid);
    EXPECT_EQ(receiverWrites, 0);
}

TEST_F(ProPage, ReceiverRowsFollowGainModeAndRouting)
{
    bind(rxUid);
    struct Case
    {
        int mode, routing;
        juce::Component* shownGain;
        bool trimora, gainModeEnabled;
    };
    // The gain mode picks the gain control: 1 fine gain, 2 preset, 3 volume 2, 4 volume, and 0
    // none of them. Mode 4 also brings the Trimora and mic gain buttons. Independently, routings
    // 4, 5 and 6 disable the gain mode button. The rows mix both so that neither rule can hide
    // behind the other: routing 4 with mode 4 shows the volume while the gain mode button is held.
    const Case cases[] = {
        { 1, 0, &page.fineGainButton, false, true },    { 2, 1, &page.presetGainButton, false, true },
        { 3, 2, &page.volumeButton2, false, true },     { 4, 3, &page.volumeButton, true, true },
        { 4, 4, &page.volumeButton, true, false },      { 1, 5, &page.fineGainButton, false, false },
        { 2, 6, &page.presetGainButton, false, false }, { 3, 7, &page.volumeButton2, false, true },
        { 0, 1, nullptr, false, true },
    };
    for (const auto& c : cases)
    {
        // There is no bind inside the loop, so the page has to follow the entry's change signals.
        // Both properties are set before anything is checked, as the visible state depends on the
        // pair.
        rx.outputGainMode.set(WirelessDevice::OutputGainMode(c.mode));
        rx.routing.set(SkarnRx::RoutingType(c.routing));
        // The casts give the braced list a single element type; the buttons are of different
        // classes and the loop could not deduce one from them.
        for (auto* gain : { (juce::Component*) &page.fineGainButton, (juce::Component*) &page.presetGainButton,
                            (juce::Component*) &page.volumeButton, (juce::Component*) &page.volumeButton2 })
            EXPECT_EQ(gain->isVisible(), gain == c.shownGain) << c.mode << "/" << c.routing << " " << gain->getDescription();
        EXPECT_EQ(page.headsetBadge->isVisible(), c.mode == 4);
        EXPECT_EQ(page.trimoraButton.isVisible(), c.trimora) << c.mode;
        EXPECT_EQ(page.micGainButton.isVisible(), c.trimora) << c.mode;
        EXPECT_EQ(page.gainModeButton.isEnabled(), c.gainModeEnabled) << c.routing;
        EXPECT_NEAR(page.gainModeCaption.getAlpha(), c.gainModeEnabled ? 1.0f : 0.5f, 0.01f) << c.routing;
    }
    // The last row of the table left mode 0 in place, which has no text.
    EXPECT_EQ(page.gainModeButton.getButtonText(), "");
    rx.outputGainMode.set(WirelessDevice::OutputGainMode(4));
    EXPECT_EQ(page.gainModeButton.getButtonText(), "Headset");
    // A busy storage panel holds the gain mode row whatever the routing.
    rx.routing.set(SkarnRx::RoutingType(0));
    // The busy flag and the routing both hold the button. Routing 0 would allow it, so its return
    // after the flag clears shows that the routing rule is applied again and not merely
    // overridden.
    page.OnStorageStateChanged(true);
    EXPECT_FALSE(page.gainModeButton.isEnabled());
    page.OnStorageStateChanged(false);
    EXPECT_TRUE(page.gainModeButton.isEnabled());
}

TEST_F(ProPage, MicGainWritesTheLevelThenTheModeOnlyWhileTrimoraIsOff)
{
    // One log takes the writes of both properties, because the order between level and mode is
    // part of what is tested; two counters could not show it.
    std::vector<std::string> writes;
    sigslot::scoped_connection a = tx.trimoraLevel.changed.connect([&](unsigned char v) { writes.push_back("level " + std::to_string(v)); });
    sigslot::scoped_connection b = tx.trimoraMode.changed.connect(
        [&](WirelessDevice::TrimoraMode m) { writes.push_back("mode " + std::to_string((int) m)); });

    // The level is stored before the mode and both before binding, so the page first sees a
    // complete automatic state. The log is cleared after the bind to leave out these writes.
    tx.trimoraLevel.set(12);
    tx.trimoraMode.set(WirelessDevice::TrimoraMode(0));
    bind(txUid);
    writes.clear();
    // Auto: the control is held, shows the stored level and writes nothing.
    EXPECT_FALSE(page.micGainButton.isEnabled());
    EXPECT_NEAR(page.micGainCaption.getAlpha(), 0.5f, 0.01f);
    EXPECT_EQ(page.micGainButton.value.get(), 12);
    // The value is set on the control directly, past its disabled state, so the page's own rule
    // has to keep it from the device.
    page.micGainButton.value.set(5);
    EXPECT_TRUE(writes.empty());

    // Off with level 0: choosing 5 writes level 5, then mode 7.
    tx.trimoraLevel.set(0);
    tx.trimoraMode.set(WirelessDevice::TrimoraMode(2));
    writes.clear();
    EXPECT_TRUE(page.micGainButton.isEnabled());
    EXPECT_EQ(page.micGainButton.value.get(), 0);
    // A manual mode is the step plus 2, as modes 0 and 1 are taken by other settings. Step 0 is
    // mode 2 and step 5 becomes mode 7. The level goes first, so whoever reacts to the mode finds
    // the matching level already stored.
    page.micGainButton.value.set(5);
    EXPECT_EQ(writes, (std::vector<std::string> { "level 5", "mode 7" }));
    // A mode from the device shows its level and writes nothing back.
    writes.clear();
    tx.trimoraMode.set(WirelessDevice::TrimoraMode(20));
    // Here the sum runs backwards: mode 20 less 2 is step 18. The log holds just the test's own
    // mode write, so updating the control did not count as a choice by the user.
    EXPECT_EQ(page.micGainButton.value.get(), 18);
    EXPECT_EQ(writes, (std::vector<std::string> { "mode 20" }));
    // One past the manual steps shows as off at the first step, and writes nothing back either.
    writes.clear();
    // Taken literally, mode 200 would be step 198, which the control does not have. The page falls
    // back to the first step instead of indexing its texts with it.
    tx.trimoraMode.set(WirelessDevice::TrimoraMode(200));
    EXPECT_EQ(page.trimoraButton.getButtonText(), "Off");
    EXPECT_EQ(page.micGainButton.valueLabel.getText(), "0");
    EXPECT_TRUE(page.micGainButton.isEnabled());
    EXPECT_EQ(writes, (std::vector<std::string> { "mode 200" }));
}

TEST_F(ProPage, ClicksCycleEachPropertyAsItsKindAsks)
{
    struct Case
    {
        const char* what;
        UID uid;
        juce::Button* button;
        // The store and read functions hide the property's type, so enums, bools and bytes can
        // share one table of whole numbers. Each pair in steps is the value before a click and the
        // value after it.
        std::function<void(int)> store;
        std::function<int()> read;
        std::vector<std::pair<int, int>> steps;
    };
    // The captured reference is to a session entry of the fixture, not to the lambda's own local,
    // so the returned functions stay valid for the whole test.
    auto rec = [](SessionInfo& s) {
        return std::pair<std::function<void(int)>, std::function<int()>> {
            [&s](int v) { s.recordingMode.set(WirelessTxDevice::RecordingModeType(v)); },
            [&s] { return (int) s.recordingMode.get(); }
        };
    };
    auto trimora = [](SessionInfo& s) {
        return std::pair<std::function<void(int)>, std::function<int()>> {
            [&s](int v) { s.trimoraMode.set(WirelessDevice::TrimoraMode(v)); }, [&s] { return (int) s.trimoraMode.get(); }
        };
    };
    // The stored level decides where the Trimora cycle goes after mode 1: level 12 plus 2 is mode
    // 14, the second step of that row. Changing this number means changing the row.
    tx.trimoraLevel.set(12);
    const auto txRec = rec(tx), talvoRec = rec(talvo), txTrimora = trimora(tx);
    // Several rows start from a value outside the cycle, to show where a click leads from there.
    // The transmitter's recording goes from 0, 2 and 9 to 1, while the interview microphone has 0
    // in its cycle, 0 to 1 to 3 and back, and goes from 2 to 0. High-pass 5, backlight 7 and
    // button mode 3 all go to 0.
    const Case cases[] = {
        { "recording, transmitter", txUid, &page.recModeButton, txRec.first, txRec.second, { { 1, 3 }, { 3, 1 }, { 0, 1 }, { 2, 1 }, { 9, 1 } } },
        { "recording, interview microphone", talvoUid, &page.recModeButton, talvoRec.first, talvoRec.second, { { 0, 1 }, { 1, 3 }, { 3, 0 }, { 2, 0 } } },
        { "trimora", txUid, &page.trimoraButton, txTrimora.first, txTrimora.second, { { 0, 1 }, { 1, 14 }, { 14, 0 }, { 2, 0 } } },
        { "high-pass", txUid, &page.hpfButton, [this](int v) { tx.hpf[0].set(HighPassFiltrable(v)); },
          [this] { return (int) tx.hpf[0].get(); }, { { 0, 1 }, { 1, 2 }, { 2, 0 }, { 5, 0 } } },
        { "timeout", txUid, &page.timeoutButton, [this](int v) { tx.timeoutEnabled.set(v != 0); },
          [this] { return (int) tx.timeoutEnabled.get(); }, { { 0, 1 }, { 1, 0 } } },
        { "drop-out markers", txUid, &page.dropoutToggle, [this](int v) { tx.dropoutEnabled.set(v != 0); },
          [this] { return (int) tx.dropoutEnabled.get(); }, { { 0, 1 }, { 1, 0 } } },
        { "button mode, interview microphone", talvoUid, &page.buttonModeButton,
          [this](int v) { talvo.buttonMode.set(WirelessDevice::ButtonModeType(v)); },
          [this] { return (int) talvo.buttonMode.get(); }, { { 0, 1 }, { 1, 0 }, { 3, 0 } } },
        { "mute button", talvoUid, &page.muteButtonButton, [this](int v) { talvo.talvoLockMute.set(v != 0); },
          [this] { return (int) talvo.talvoLockMute.get(); }, { { 0, 1 }, { 1, 0 } } },
        { "backlight", rxUid, &page.backlightButton, [this](int v) { rx.backLight.set((unsigned char) v); },
          [this] { return (int) rx.backLight.get(); }, { { 0, 1 }, { 1, 0 }, { 7, 0 } } },
        { "plug-in detect", rxUid, &page.plugInDetectButton, [this](int v) { rx.receiverSwitch36.set(v != 0); },
          [this] { return (int) rx.receiverSwitch36.get(); }, { { 0, 1 }, { 1, 0 } } },
        { "LEDs", txUid, &page.ledsButton, [this](int v) { tx.ledsBrightness.set(WirelessDevice::LEDsBrightnessType(v)); },
          [this] { return (int) tx.ledsBrightness.get(); }, { { 223, 254 }, { 254, 223 } } },
    };
    for (const auto& c : cases)
    {
        bind(c.uid);
        for (const auto& [from, to] : c.steps)
        {
            // The value goes into the entry after binding, so the click has to start from what the
            // device holds at that moment and not from what the page saw when it was bound.
            c.store(from);
            const bool toggleBefore = c.button->getToggleState();
            // The handler is called directly, so the button does not flip its own toggle state as
            // a real click might. A change of that state can then come from the property alone,
            // which the drop-out check below relies on.
            page.buttonClicked(c.button);
            EXPECT_EQ(c.read(), to) << c.what << " from " << from;
            if (c.button == &page.dropoutToggle)
            {
                EXPECT_EQ(c.button->getToggleState(), to != 0) << "the switch follows the device";
            }
            (void) toggleBefore;
        }
    }
    // A transmitter's button mode opens the list and writes nothing.
    bind(txUid);
    tx.buttonMode.set(WirelessDevice::ButtonModeType(2));
    page.buttonClicked(&page.buttonModeButton);
    EXPECT_EQ((int) tx.buttonMode.get(), 2);
    // The list opens in a call-out that would otherwise stay open for the rest of the test. The
    // check for null covers a list that has no such parent.
    if (auto* box = page.buttonModePopover.findParentComponentOfClass<juce::CallOutBox>())
        box->exitModalState(0);
    // Texts outside the tables are empty.
    tx.recordingMode.set(WirelessTxDevice::RecordingModeType(7));
    EXPECT_EQ(page.recModeButton.getButtonText(), "");
    tx.buttonMode.set(WirelessDevice::ButtonModeType(9));
    EXPECT_EQ(page.buttonModeButton.getButtonText(), "");
}

TEST_F(ProPage, HelpIconOpensTheKindsPage)
{
    // The fake records what would be opened, so no browser starts. The scoped object puts it in
    // place for the duration of this test.
    auto launcher = std::make_shared<platform::FakeUrlLauncher>();
    platform::ScopedUrlLauncher installed(launcher);
    tx1.transmitterProductId.set(95);
    tx2.transmitterProductId.set(86);
    struct Case
    {
        UID uid;
        const char* path;
    };
    // The kind is not enough for a relayed transmitter: index 0 has product 95 and index 1 has
    // product 86, and the two lead to different pages although both belong to receiver 60.
    const Case cases[] = { { kestoTxUid, "/pirra-trimora" },
                           { BaseSessionInfo::txThruOf(60, 0), "/pirra-trimora" },
                           { BaseSessionInfo::txThruOf(60, 1), "/skarn-gain-mode-explainer" },
                           { txUid, "/skarn-gain-mode-explainer" },
                           { talvoUid, "/skarn-gain-mode-explainer" },
                           { rxUid, "/skarn-gain-mode-explainer" } };
    auto press = [this](juce::Component& c) {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        // The page learns what was pressed from the event's component, so the pressed control is
        // passed both as the event's component and as its originator, and the page's handler is
        // called as if it were listening to that control.
        const juce::MouseEvent e(source, {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), {},
                                 juce::Time::getCurrentTime(), 1, false);
        page.mouseDown(e);
    };
    for (const auto& c : cases)
    {
        bind(c.uid);
        launcher->opened.clear();
        // A press on a neighbouring control comes first, to show that the page tells the icon
        // apart from other components whose presses may reach the same handler.
        press(page.trimoraButton);
        EXPECT_TRUE(launcher->opened.empty());
        press(*page.trimoraHelpIcon);
        ASSERT_EQ(launcher->opened.size(), 1u);
        EXPECT_EQ(launcher->opened[0], std::string("https://help.quor.example") + c.path);
    }
}

TEST_F(ProPage, ApplyAsksThenHoldsTheRecordingButtonForFourSeconds)
{
    tx1.transmitterProductId.set(86);
    const auto uid = BaseSessionInfo::txThruOf(60, 0);
    bind(uid);
    // Apply and Discard appear because the page's own UID is in this list. The list is set after
    // the bind, so the page has to follow it while bound.
    rig.session->txThruOutOfStep.set({ uid });
    EXPECT_TRUE(page.applyButton.isVisible());
    EXPECT_TRUE(page.discardButton.isVisible());

    // Escape, "Cancel", then "Continue": only the last acts.
    struct Case
    {
        int result; // -1: the Escape key
        bool held;
    };
    // The order of the answers matters: the two that change nothing come first, and each leaves
    // the Apply button visible for the next round. Continue has to be last because it hides the
    // button and starts the hold.
    for (const auto c : { Case { -1, false }, Case { 0, false }, Case { 1, true } })
    {
        page.buttonClicked(&page.applyButton);
        auto* box = page.applyConfirmation();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(alertMessage(*box), "Changing the recording mode will interfere with ongoing recordings on paired transmitters.");
        EXPECT_EQ(box->getNumButtons(), 2);
        // Escape is sent as a key press rather than as a result, to cover the box's own key
        // handling. The cast calls through Component, where keyPressed is public.
        if (c.result < 0)
            static_cast<juce::Component*>(box)->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
        else
            box->exitModalState(c.result);
        // Ending the modal state only queues the callback, so the effect of the answer and the
        // removal of the box are visible after the messages have run.
        pumpMessages();
        EXPECT_EQ(page.applyConfirmation(), nullptr);
        EXPECT_EQ(page.applyButton.isVisible(), ! c.held) << c.result;
        EXPECT_EQ(page.recModeButton.isEnabled(), ! c.held) << c.result;
        EXPECT_EQ(page.applyHoldRunning(), c.held) << c.result;
    }
    // Listed again during the hold: still hidden; the recording button comes back at 4000 ms.
    rig.session->txThruOutOfStep.set({});
    // Setting the list empty and then filled again makes two real changes, as a refresh of the
    // session would. The hold has to outlast both.
    rig.session->txThruOutOfStep.set({ uid });
    EXPECT_FALSE(page.applyButton.isVisible());
    rig.clock.advance(3999);
    // The timer is called by hand with the clock one millisecond short and then exactly on the
    // mark. At 3999 the hold is still on and at 4000 it ends, so the limit itself counts as
    // elapsed.
    page.timerCallback();
    EXPECT_FALSE(page.recModeButton.isEnabled());
    rig.clock.advance(1);
    page.timerCallback();
    EXPECT_TRUE(page.recModeButton.isEnabled());
    rig.session->txThruOutOfStep.set({});
    // The list is emptied and filled once more because the button should come back on a new
    // listing after the hold. The second UID shows that the page looks for its own UID among
    // others.
    rig.session->txThruOutOfStep.set({ uid, BaseSessionInfo::txThruOf(60, 1) });
    EXPECT_TRUE(page.applyButton.isVisible());
}

TEST_F(ProPage, TheBindingClosesOnlyThePagesOwnBoxes)
{
    tx1.transmitterProductId.set(86);
    bind(rxUid);
    ASSERT_NE(page.txPage1, nullptr);
    auto& nested = *page.txPage1;
    rig.session->txThruOutOfStep.set({ nested.target.get() });

    // Another window's box, and the nested page's own confirmation.
    juce::AlertWindow::showAsync(juce::MessageBoxOptions().withMessage("another window's question").withButton("OK"), nullptr);
    juce::Component::SafePointer<juce::Component> foreign(juce::Component::getCurrentlyModalComponent());
    ASSERT_NE(foreign, nullptr);
    nested.buttonClicked(&nested.applyButton);
    // SafePointers are used for all three boxes because a closed box is deleted when messages run;
    // the pointer then reads as null instead of dangling, and both states are accepted as closed
    // further down.
    juce::Component::SafePointer<juce::AlertWindow> own(nested.applyConfirmation());
    ASSERT_NE(own, nullptr);

    // The volume scan's device signals change no transmitter: both boxes stay.
    for (int i = 0; i < 3; ++i)
        rig.session->deviceChanged(BaseSessionInfo::consoleStorageOf(9));
    pumpMessages();
    EXPECT_TRUE(own != nullptr && own->isCurrentlyModal(false));
    EXPECT_EQ(page.txPage1.get(), &nested);

    // A timecode confirmation of the receiver's own closes with the device; the other stays.
    page.timeCodePanel->timecodeEnabled.set(true);
    page.timeCodePanel->buttonClicked(&page.timeCodePanel->realTimeToggle);
    juce::Component::SafePointer<juce::AlertWindow> panelBox(page.timeCodePanel->confirmation());
    ASSERT_NE(panelBox, nullptr);
    // The value is noted before the device changes, so that the check after the bind can tell a
    // box that was closed from one that was answered: closing must not act as Continue.
    const bool realTime = rx.timecodeRealTime.get();
    bind(txUid);
    pumpMessages();
    EXPECT_TRUE(panelBox == nullptr || ! panelBox->isCurrentlyModal(false));
    EXPECT_EQ(rx.timecodeRealTime.get(), realTime);
    EXPECT_TRUE(foreign != nullptr && foreign->isCurrentlyModal(false));
    EXPECT_TRUE(own != nullptr && own->isCurrentlyModal(false));
}

TEST_F(ProPage, TheLinksEndWithTheRecordTheyWereMadeWithWhenTheEntryWasFreedFirst)
{
    bind(rxUid);
    // The session frees the receiver's entry before the host moves the page on.
    rx.uid = BaseSessionInfo::noDevice;
    page.target.set(BaseSessionInfo::noDevice);
    // These changes on the page's controls would reach the freed entry through a surviving link.
    // The routing set on the entry further down tests the opposite direction.
    page.volumeButton2.value.set(9);
    page.timeCodePanel->timecodeEnabled.set(true);
    EXPECT_NE(rx.rxBaseValue2.get(), 9);
    EXPECT_FALSE(rx.timecodeEnabled.get());
    rx.routing.set(SkarnRx::RoutingType(5));
    EXPECT_NE((int) page.gainModePopover->routing.get(), 5);
}

TEST_F(ProPage, PresetNamesComeFromTheListAndANumberOutsideItShowsNothing)
{
    auto presets = rx.gainPresets.get();
    presets[3].name = "BOOM";
    rx.gainPresets.set(presets);
    rx.outputGainMode.set(WirelessDevice::OutputGainMode(2));
    bind(rxUid);
    // 200 lies past the end of the list and -1 before its start, so the index has to be checked on
    // both sides before the name is read.
    for (const auto& [n, shown] : std::vector<std::pair<int, juce::String>> { { 3, "BOOM" }, { 200, "" }, { -1, "" } })
    {
        rx.outputPresetGain.set(WirelessDevice::OutputPresetGain(n));
        EXPECT_EQ(page.presetGainButton.getButtonText(), shown) << n;
    }
    // A renamed preset renames the button.
    rx.outputPresetGain.set(WirelessDevice::OutputPresetGain(3));
    presets[3].name = "STAGE";
    // The selected number stays 3 here, so the new text can come only from the page following the
    // list of presets as well as the selection.
    rx.gainPresets.set(presets);
    EXPECT_EQ(page.presetGainButton.getButtonText(), "STAGE");
}

// ---- The routing window ----------------------------------------------------------------------

TEST_F(ProPage, RoutingWindowAppliesTheShowModeMaskAsItsRulesSay)
{
    bind(rxUid);
    auto& popup = *page.routingPopup;
    // Both references are taken once and used through all the openings below, so the window and
    // its content have to be kept when it closes, not built anew.
    auto& content = *popup.content;
    // Eight routings, four masks and two ways of handling the switch give 64 openings. The masks
    // cover none, one and all of the five timecode bits; 0xE5 adds bits above them, which have to
    // come through unchanged.
    for (int routing = 0; routing < 8; ++routing)
        for (int prior : { 0x00, 0x02, 0x1F, 0xE5 })
            for (bool touched : { false, true })
            {
                // Apply wrote its results into the entry in the previous round, so the starting
                // state is set again before each opening. Timecode is on because the routings from
                // 3 upwards are hidden without it.
                rx.routing.set(SkarnRx::RoutingType(1));
                rx.timecodeEnabled.set(true);
                rx.timecodeFlags.set((unsigned char) prior);
                page.buttonClicked(&page.routingButton);
                ASSERT_TRUE(popup.isOpen());
                // triggerClick posts the click as a message, so its effect is there after
                // pumpMessages. This is why each click in these tests is followed by a pump before
                // the next step.
                content.itemFor(routing)->triggerClick();
                pumpMessages();
                if (touched)
                {
                    content.showModeToggle.triggerClick();
                    pumpMessages();
                }
                content.applyButton.triggerClick();
                pumpMessages();
                // Routings 3 to 7 own bits 0 to 4 of the mask, and the others have none. Applying
                // without touching the switch sets the bit; touching it inverts the stored one.
                // For routing 5 the bit is 4: from 0x1F the untouched result stays 0x1F and the
                // touched one is 0x1B, while from 0x02 both give 0x06.
                const int bit = routing >= 3 ? 1 << (routing - 3) : 0;
                const int expected = routing < 3 ? prior : touched ? prior ^ bit : prior | bit;
                EXPECT_EQ((int) rx.timecodeFlags.get(), expected) << routing << " " << prior << " " << touched;
                EXPECT_EQ((int) rx.routing.get(), routing);
                EXPECT_FALSE(popup.isOpen());
            }

    // Cancel closes and writes nothing; the title says Timecode, the items follow timecode.
    rx.routing.set(SkarnRx::RoutingType(0));
    rx.timecodeFlags.set(0);
    rx.timecodeEnabled.set(false);
    page.buttonClicked(&page.routingButton);
    EXPECT_FALSE(content.itemFor(5)->isVisible());
    EXPECT_FALSE(content.showModeToggle.isVisible());
    // The window's own property is set here, not the receiver's, so the later check that Cancel
    // leaves the receiver alone also covers a window whose state has moved away from it.
    popup.timecodeEnabled.set(true);
    EXPECT_TRUE(content.itemFor(5)->isVisible());
    content.itemFor(5)->triggerClick();
    pumpMessages();
    EXPECT_EQ(routingItemText((int) popup.routing.get()), "Timecode 3");
    EXPECT_TRUE(content.showModeToggle.isVisible());
    content.cancelButton.triggerClick();
    pumpMessages();
    EXPECT_FALSE(popup.isOpen());
    EXPECT_EQ((int) rx.routing.get(), 0);
    EXPECT_EQ((int) rx.timecodeFlags.get(), 0);

    // "Timecode Modes" opens on Timecode 1 from Merged; the routing button on Merged.
    rx.routing.set(SkarnRx::RoutingType(1));
    rx.timecodeEnabled.set(true);
    page.timeCodePanel->modesButton.triggerClick();
    pumpMessages();
    EXPECT_EQ((int) popup.routing.get(), 3);
    // The window is still open from the other button. Pressing the routing button loads the
    // device's routing again, so the 3 chosen for "Timecode Modes" does not linger.
    page.buttonClicked(&page.routingButton);
    EXPECT_EQ((int) popup.routing.get(), 1);
    popup.closeButtonPressed();
    EXPECT_FALSE(popup.isOpen());

    // The bottom bar and the diagrams at 778 x 422.
    EXPECT_EQ(content.showModeLabel.getBounds(), R(302, 375, 196, 40));
    EXPECT_EQ(content.cancelButton.getBounds(), R(517, 375, 123, 40));
    EXPECT_EQ(content.applyButton.getBounds(), R(648, 375, 123, 40));
    for (const auto& [routing, area] : std::vector<std::pair<int, R>> {
             { 0, R(268, 50, 469, 72) }, { 1, R(293, 50, 420, 72) }, { 2, R(293, 0, 420, 172) }, { 6, R(347, 12, 312, 110) } })
    {
        popup.routing.set(SkarnRx::RoutingType(routing));
        EXPECT_EQ(content.diagramArea(), area) << routing;
    }
}

// Opened before the receiver's values were in, the window showed the record's defaults ("Split")
// for good. It now takes each value that arrives while it is open, unless the user changed it.
TEST_F(ProPage, RoutingWindowOpenedBeforeTheValuesTakesThemUnlessTheUserChangedThem)
{
    bind(rxUid);
    auto& popup = *page.routingPopup;
    auto& content = *popup.content;
    struct Case
    {
        const char* what;
        std::function<void()> userChange; // in the open window, or nothing
        int shownRouting, shownMask;
    };
    // The user's two changes are held apart. Picking routing 2 keeps the 2 but still takes the
    // mask 0x0A. Switching show mode on routing 3 inverts bit 0 of 0x02, giving 0x03, and that
    // mask is kept while the routing still moves to 6.
    const Case cases[] = {
        { "untouched", nullptr, 6, 0x0A },
        { "routing picked", [&] { content.itemFor(2)->triggerClick(); }, 2, 0x0A },
        { "show mode switched", [&] { content.showModeToggle.triggerClick(); }, 6, 0x02 | 0x01 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The round begins with routing 3 and mask 0x02, both different from the 6 and 0x0A that
        // arrive later, so a value the window failed to take cannot look right by chance.
        rx.routing.set(SkarnRx::RoutingType(0));
        rx.timecodeEnabled.set(true);
        rx.timecodeFlags.set(0x02);
        rx.routing.set(SkarnRx::RoutingType(3));
        page.buttonClicked(&page.routingButton);
        ASSERT_TRUE(popup.isOpen());
        if (c.userChange)
        {
            c.userChange();
            pumpMessages();
        }
        // The device's values arrive.
        rx.routing.set(SkarnRx::RoutingType(6));
        rx.timecodeFlags.set(0x0A);
        EXPECT_EQ((int) popup.routing.get(), c.shownRouting);
        EXPECT_EQ((int) popup.showModeMask.get(), c.shownMask);
        // The explanation has to match the routing shown, not the one the device holds; in the
        // second case these are 2 and 6.
        EXPECT_EQ(content.explanation, routingExplanation(c.shownRouting));
        content.cancelButton.triggerClick();
        pumpMessages();
        ASSERT_FALSE(popup.isOpen());
    }

    // Timecode turned on while open shows its routings.
    rx.timecodeEnabled.set(false);
    rx.routing.set(SkarnRx::RoutingType(0));
    page.buttonClicked(&page.routingButton);
    ASSERT_TRUE(popup.isOpen());
    EXPECT_FALSE(content.itemFor(5)->isVisible());
    rx.timecodeEnabled.set(true);
    EXPECT_TRUE(content.itemFor(5)->isVisible());
    popup.closeButtonPressed();

    // "Timecode Modes" keeps to a timecode routing while the device's is another.
    rx.routing.set(SkarnRx::RoutingType(4));
    page.timeCodePanel->modesButton.triggerClick();
    pumpMessages();
    ASSERT_TRUE(popup.isOpen());
    rx.routing.set(SkarnRx::RoutingType(1));
    // The device's routing 1 is not a timecode routing, so the window falls back to 3, the first
    // of them, rather than staying on 4. Routing 7 is one and is taken as it arrives.
    EXPECT_EQ((int) popup.routing.get(), 3);
    rx.routing.set(SkarnRx::RoutingType(7));
    EXPECT_EQ((int) popup.routing.get(), 7);
    popup.closeButtonPressed();
}

// ---- The gain-mode list ----------------------------------------------------------------------

TEST_F(ProPage, GainModeListOffersWhatTheRoutingAllowsAndMarksTheMode)
{
    // Mode 2 is chosen because it is in the list for all eight routings and is the second item in
    // each, which lets the loop check the mark on items[1] without a case distinction.
    rx.outputGainMode.set(WirelessDevice::OutputGainMode(2));
    bind(rxUid);
    auto& popover = *page.gainModePopover;
    struct Case
    {
        int routing;
        std::vector<int> modes;
    };
    // Routings 3 and 7 leave modes 1 and 2; the other six offer all four. The list thus differs
    // from the rule for the button, which is disabled for 4, 5 and 6.
    const Case cases[] = { { 0, { 1, 2, 3, 4 } }, { 1, { 1, 2, 3, 4 } }, { 2, { 1, 2, 3, 4 } }, { 3, { 1, 2 } },
                           { 4, { 1, 2, 3, 4 } }, { 5, { 1, 2, 3, 4 } }, { 6, { 1, 2, 3, 4 } }, { 7, { 1, 2 } } };
    for (const auto& c : cases)
    {
        rx.routing.set(SkarnRx::RoutingType(c.routing));
        // The list is closed here, so it is rebuilt by an explicit call. The items may be replaced
        // by it, which is why they are read again through popover.items in each round.
        popover.Update();
        std::vector<int> modes;
        for (auto& item : popover.items)
            modes.push_back(item->mode);
        EXPECT_EQ(modes, c.modes) << c.routing;
        EXPECT_EQ(popover.getWidth(), 126);
        // An item takes 39 of height, 38 for itself and 1 between it and the next: four modes make
        // 156 and two make 78. The second item therefore starts at 39.
        EXPECT_EQ(popover.getHeight(), 39 * (int) c.modes.size());
        EXPECT_EQ(popover.items[1]->getBounds(), R(0, 39, 126, 38));
        EXPECT_TRUE(popover.items[1]->selected.get());
    }
    // The mark follows the receiver; a click reports its mode even when it is current.
    rx.outputGainMode.set(WirelessDevice::OutputGainMode(1));
    EXPECT_TRUE(popover.items[0]->selected.get());
    EXPECT_FALSE(popover.items[1]->selected.get());
    rx.outputGainMode.set(WirelessDevice::OutputGainMode(4));
    // The mode goes from 1 to 4, so the mark has to leave the first item as well as appear
    // elsewhere; two marked items would be the sign of an update that only adds.
    EXPECT_FALSE(popover.items[0]->selected.get());
    std::vector<int> chosen;
    sigslot::scoped_connection c = popover.gainModeChosen.connect([&](WirelessDevice::OutputGainMode m) { chosen.push_back((int) m); });
    popover.items[1]->triggerClick();
    pumpMessages();
    popover.items[1]->triggerClick();
    pumpMessages();
    EXPECT_EQ(chosen, (std::vector<int> { 2, 2 }));
    EXPECT_EQ((int) rx.outputGainMode.get(), 2);
    EXPECT_EQ(gainModeText(4), "Headset");
    // The Gain Mode button opens the list in a call-out at the button; a second click closes it
    // and opens a list built afresh.
    rx.routing.set(SkarnRx::RoutingType(0));
    page.buttonClicked(&page.gainModeButton);
    // The pointer has to survive the box's deletion, as the test later expects it to be null. The
    // popover itself is reused, so its parent is how the current box is found.
    juce::Component::SafePointer<juce::CallOutBox> firstBox(popover.findParentComponentOfClass<juce::CallOutBox>());
    ASSERT_NE(firstBox, nullptr);
    EXPECT_EQ(popover.items.size(), 4u);
    rx.routing.set(SkarnRx::RoutingType(3));
    page.buttonClicked(&page.gainModeButton);
    pumpMessages();
    auto* secondBox = popover.findParentComponentOfClass<juce::CallOutBox>();
    ASSERT_NE(secondBox, nullptr);
    EXPECT_EQ(firstBox, nullptr);
    EXPECT_EQ(popover.items.size(), 2u);
    // A routing change from the receiver closes it.
    rx.routing.set(SkarnRx::RoutingType(1));
    pumpMessages();
    EXPECT_EQ(popover.findParentComponentOfClass<juce::CallOutBox>(), nullptr);
    EXPECT_EQ(popover.items[0]->iconArea(126, 38), R(92, 10, 25, 17));
}

// ---- The timecode panel ----------------------------------------------------------------------

TEST_F(ProPage, TimecodePanelEnablesByTimecodeAndRealTime)
{
    bind(rxUid);
    auto& panel = *page.timeCodePanel;
    struct Case
    {
        bool on, realTime;
    };
    // The last row has Real Time on with timecode off, a state in which the toggle still shows the
    // stored value but is disabled with the rest.
    for (const auto c : { Case { false, false }, Case { true, false }, Case { true, true }, Case { false, true } })
    {
        rx.timecodeEnabled.set(c.on);
        rx.timecodeRealTime.set(c.realTime);
        // Reset and the timecode display need timecode on and Real Time off, a narrower condition
        // than the other controls, which ask for timecode alone. The timecode toggle stays enabled
        // throughout, or timecode could not be switched on again.
        const bool resettable = c.on && ! c.realTime;
        EXPECT_EQ(panel.timecodeToggle.getToggleState(), c.on);
        EXPECT_EQ(panel.realTimeToggle.getToggleState(), c.realTime);
        for (auto* control : { (juce::Component*) &panel.modesButton, (juce::Component*) &panel.frameRateBox,
                               (juce::Component*) &panel.frameRateLabel, (juce::Component*) &panel.realTimeLabel,
                               (juce::Component*) &panel.realTimeToggle })
            EXPECT_EQ(control->isEnabled(), c.on) << control->getDescription();
        EXPECT_NEAR(panel.realTimeToggle.getAlpha(), c.on ? 1.0f : 0.5f, 0.01f);
        EXPECT_EQ(panel.resetButton->isEnabled(), resettable);
        EXPECT_NEAR(panel.resetButton->getAlpha(), resettable ? 1.0f : 0.5f, 0.01f);
        EXPECT_EQ(panel.timecodeDisplay.isEnabled(), resettable);
        EXPECT_TRUE(panel.timecodeToggle.isEnabled());
        EXPECT_EQ(page.routingCaption.getText(), c.on ? "Routing\n & Timecode" : "Routing");
    }
    EXPECT_EQ(panel.titleLabel.getY(), 22);
    EXPECT_EQ(panel.frameRateBox.getBounds(), R(205, 77, 113, 29));
    EXPECT_EQ(panel.realTimeToggle.getBounds(), R(205, 139, 46, 26));
}

TEST_F(ProPage, TimecodeConfirmationsActOnContinueOnly)
{
    // The starting state is timecode off, so the first click can show switching on without a
    // question, and rate 1, so the rate case later has a known value to return to.
    rx.timecodeEnabled.set(false);
    rx.frameRate.set(SkarnRx::FrameRate(1));
    bind(rxUid);
    auto& panel = *page.timeCodePanel;
    int resets = 0;
    sigslot::scoped_connection resetCount = rx.timecodeResetRequest.connect([&] { ++resets; });
    // Answers the open confirmation and returns its message, read before the box goes away. With
    // no box it records a failure and returns an empty string, so the caller's comparison fails
    // too instead of following a null pointer.
    auto answer = [&](int result) {
        auto* box = panel.confirmation();
        EXPECT_NE(box, nullptr);
        const auto message = box != nullptr ? alertMessage(*box) : juce::String();
        if (box != nullptr)
            box->exitModalState(result);
        pumpMessages();
        return message;
    };

    // On without asking.
    panel.buttonClicked(&panel.timecodeToggle);
    EXPECT_TRUE(rx.timecodeEnabled.get());
    EXPECT_EQ(panel.confirmation(), nullptr);

    struct Case
    {
        const char* what;
        std::function<void()> act;
        const char* message;
        std::function<bool()> changed;
    };
    // The order is part of the test: Real Time comes last because once it is on, reset is disabled
    // and the frame rate's question has another text.
    const Case cases[] = {
        { "timecode off", [&] { panel.buttonClicked(&panel.timecodeToggle); },
          "Are you sure you want to turn off timecode?\nThis will delete all current timecode settings from the RX",
          [&] { return ! rx.timecodeEnabled.get(); } },
        { "reset", [&] { panel.buttonClicked(panel.resetButton.get()); }, "This will reset your timecode to 00:00:00:00",
          [&] { return resets == 1; } },
        { "frame rate", [&] { panel.frameRateBox.setSelectedId(3, juce::sendNotificationSync); },
          "This will reset your timecode to 00:00:00:00 and start a new recording.",
          [&] { return rx.frameRate.get() == SkarnRx::FrameRate(2); } },
        { "real time", [&] { panel.buttonClicked(&panel.realTimeToggle); },
          "Changing this mode will interfere with any ongoing recordings. Do you want to continue?",
          [&] { return rx.timecodeRealTime.get(); } },
    };
    for (const auto& c : cases)
    {
        // Each action runs twice, first answered with Cancel and then with Continue. The check
        // after Cancel shows that the action itself changed nothing before the answer, and the
        // second run that it can be asked again.
        c.act();
        EXPECT_EQ(answer(0), c.message) << c.what;
        EXPECT_FALSE(c.changed()) << c.what << " changed on Cancel";
        if (juce::String(c.what) == "frame rate")
        {
            // The box had already moved to id 3 when the user picked it, so Cancel has to put it
            // back. Ids are the rate plus 1, which makes the old rate 1 appear as id 2.
            EXPECT_EQ(panel.frameRateBox.getSelectedId(), 2) << "the old rate is shown again";
        }
        c.act();
        EXPECT_EQ(answer(1), c.message) << c.what;
        EXPECT_TRUE(c.changed()) << c.what << " unchanged on Continue";
        // The first case ends with timecode off, and the remaining ones need it on. For the others
        // this leaves the value as it is.
        rx.timecodeEnabled.set(true);
    }
    // With Real Time on, the rate's question is about the recording only; the answer inverts the
    // value that holds when it is given.
    ASSERT_TRUE(rx.timecodeRealTime.get());
    panel.frameRateBox.setSelectedId(6, juce::sendNotificationSync);
    EXPECT_EQ(answer(0), "This will start a new recording. Do you want to continue?");
    panel.buttonClicked(&panel.realTimeToggle);
    // The value changes while the question is open. Inverting the current false gives true; a
    // result worked out at the time of the click, when it was true, would have written false.
    rx.timecodeRealTime.set(false);
    answer(1);
    EXPECT_TRUE(rx.timecodeRealTime.get());
}

TEST_F(ProPage, TimecodeDisplayFormatsTheRunningValue)
{
    bind(rxUid);
    auto& panel = *page.timeCodePanel;
    struct Case
    {
        int rate;
        unsigned int value;
        const char* shown;
    };
    // The last value is 0xFFFFFFFF: five times it needs 64 bits.
    const Case cases[] = { { 1, 0, "00:00:00:00" },          { 3, 0, "00:00:00;00" },
                           { 2, 48000 * 61, "00:01:01:00" }, { 5, 0xFFFFFFFFu, "00:51:18:14" } };
    for (const auto& c : cases)
    {
        rx.frameRate.set(SkarnRx::FrameRate(c.rate));
        rx.timecodeValue.set(c.value);
        EXPECT_EQ(panel.timecodeDisplay.getText(), c.shown) << c.rate << " " << c.value;
        // The ids in a combo box start at 1 because 0 means that nothing is selected, hence the
        // rate plus 1.
        EXPECT_EQ(panel.frameRateBox.getSelectedId(), c.rate + 1);
    }
}

// The header captions had their text before their font; only the two whose text changes with
// the device were laid out again at eleven points.
TEST_F(ProPage, EveryCaptionIsLaidOutAtElevenPoints)
{
    // One page goes through all five kinds in turn, so a caption whose text changes on binding is
    // checked after the change and not merely as it was first built.
    for (const UID uid : { rxUid, txUid, talvoUid, kestoRxUid, kestoTxUid })
    {
        SCOPED_TRACE(uid.type);
        bind(uid);
        // Comparing with an empty list, rather than checking that the result is empty, makes a
        // failure print the captions concerned.
        EXPECT_EQ(tessiv::test::captionsNotLaidOutIn(page, makeAppFont(0, 1.0f).withPointHeight(11.0f)),
                  std::vector<juce::String>());
    }
}
