// The settings host: which page each device type shows and binds, the firmware box, the
// header and the save button of the USB condenser microphone, and the layout of a
// 889 x 649 host.
#include "ShellPageRig.h"

#include "ui/console/BravixSettings.h"
#include "ui/console/config/FillComponent.h"
#include "ui/microphone/CaskoUsbSettings.h"
#include "ui/microphone/OptrelSettings.h"
#include "ui/microphone/OrvinSettings.h"
#include "ui/microphone/QuilloSettings.h"
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/wireless/DovraSettings.h"
#include "ui/wireless/FennikSettings.h"
#include "ui/wireless/LumoSettings.h"
#include "ui/wireless/SkarnSettings.h"
#include "ui/wireless/WirelessTxPairing.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;
using R = juce::Rectangle<int>;

namespace {

// A manifest that publishes 1.5.0 for the entry system's transmitter (product 68).
const char* const hostManifest = R"({"dovra-manifest": {"master-version": {"update-version": "1.5.0"}}})";

// Fixture for a settings host built on a real session and HID rig, with a counter on each bindable
// page target. Tests drive it by setting the host's own target and then read visibility, bindings,
// texts and bounds. Members are destroyed in reverse order, so the connections go first, then the
// counters they write to, then the page, and last the arguments the page works on.
class SettingsHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The firmware data must exist before the page is made, and the size is set before a test
        // chooses a device, so layouts are those of an 889 x 649 host.
        page = args.makePage(firmware);
        page->setSize(889, 649);
        for (auto* p : targets())
            rebinds[p] = 0, connections.emplace_back(p->changed.connect([this, p](UID) { ++rebinds[p]; }));
    }

    // Every page that the host binds through its target, by name.
    std::map<std::string, Property_Base<UID>*> targetsByName()
    {
        // The keys match those of pagesByName(), so one set of names in a test case can be checked
        // against both visibility and binding. The console, CaskoUsb and Feldo pages and the save
        // button are absent because the tests check no target for them.
        return { { "Quillo", &page->quilloSettings->target },   { "Optrel", &page->optrelSettings->target },
                 { "Orvin", &page->orvinSettings->target },     { "Lumo", &page->lumoSettings->target },
                 { "Dovra", &page->dovraSettings->target },     { "Skarn", &page->skarnSettings->target },
                 { "Fennik", &page->fennikSettings->target },   { "Pairing1", &page->txPairing1->target },
                 { "Pairing2", &page->txPairing2->target },     { "Cambrel", &page->cambrelSettings->target } };
    }
    std::vector<Property_Base<UID>*> targets()
    {
        std::vector<Property_Base<UID>*> all;
        for (auto& [name, p] : targetsByName())
            all.push_back(p);
        return all;
    }
    std::map<std::string, juce::Component*> pagesByName()
    {
        return { { "Quillo", page->quilloSettings.get() },   { "Optrel", page->optrelSettings.get() },
                 { "Orvin", page->orvinSettings.get() },     { "Lumo", page->lumoSettings.get() },
                 { "Dovra", page->dovraSettings.get() },     { "Skarn", page->skarnSettings.get() },
                 { "Fennik", page->fennikSettings.get() },   { "Pairing1", page->txPairing1.get() },
                 { "Pairing2", page->txPairing2.get() },     { "Cambrel", page->cambrelSettings.get() },
                 { "Bravix", page->bravixSettings.get() },   { "CaskoUsb", page->caskoUsbSettings.get() },
                 { "Feldo", page->feldoSettings.get() },     { "Save", &page->saveToMicrophoneButton } };
    }
    // Unbinding counts as well as binding: a page whose target goes back to noDevice also raises
    // its changed signal.
    int totalRebinds() const
    {
        int n = 0;
        for (auto& [p, count] : rebinds)
            n += count;
        return n;
    }

    SettingsHostArguments args;
    FirmwareDataOTA firmware { true, hostManifest, "", "" };
    std::unique_ptr<SettingsPage> page;
    std::map<Property_Base<UID>*, int> rebinds;
    std::vector<sigslot::scoped_connection> connections;
};

// One host goes through all the cases in turn, so each case also proves that the page of the
// previous type was hidden and unbound. Going from type 7 to 8, for example, keeps the Dovra page,
// moves it to the new device and drops both pairing panels.
TEST_F(SettingsHost, EachTypeShowsAndBindsItsOwnPagesOnly)
{
    struct Case
    {
        std::int32_t type;
        std::set<std::string> shown;
        bool viewport;
    };
    const std::vector<Case> cases {
        { 0, {}, true },
        { 1, { "Bravix" }, false },
        { 2, { "Bravix" }, false },
        { 3, { "Bravix" }, false },
        { 4, {}, true },
        { 5, { "Lumo" }, true },
        { 6, { "Lumo" }, true },
        { 7, { "Dovra", "Pairing1", "Pairing2" }, true },
        { 8, { "Dovra" }, true },
        { 9, {}, true },
        { 10, { "Skarn", "Pairing1", "Pairing2" }, true },
        { 11, { "Skarn" }, true },
        { 12, { "Skarn" }, true },
        { 13, { "Skarn", "Pairing1", "Pairing2" }, true },
        { 14, { "Skarn" }, true },
        { 15, { "Fennik", "Pairing1", "Pairing2" }, true },
        { 16, {}, true },
        { 17, {}, true },
        { 19, {}, true },
        { 21, { "Quillo" }, true },
        { 22, { "Optrel" }, true },
        { 23, {}, true },
        { 24, { "Orvin", "Save" }, true },
        { 25, {}, true },
        { 27, { "CaskoUsb" }, false },
        { 28, { "Feldo" }, false },
        { 29, { "Cambrel" }, false },
        { 30, {}, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        // A different id for each case, such as 0x123B for type 7, makes a binding left over from
        // an earlier case fail the comparison. No session entry holds these ids, so the type alone
        // has to decide what is shown.
        const UID uid(c.type, 0x1234u + (std::uint32_t) c.type);
        page->target.setAlways(uid);
        for (auto& [name, component] : pagesByName())
            EXPECT_EQ(component->isVisible(), c.shown.count(name) == 1) << name;
        // A hidden page must hold noDevice, not merely be invisible; otherwise it would stay bound
        // to a device that the user has left.
        for (auto& [name, target] : targetsByName())
            EXPECT_EQ(target->get(), c.shown.count(name) == 1 ? uid : BaseSessionInfo::noDevice) << name;
        // The console page is told through isShown whether it is on screen, so this flag has to
        // agree with its visibility.
        EXPECT_EQ(page->bravixSettings->isShown.get(), c.shown.count("Bravix") == 1);
        EXPECT_EQ(page->pageViewport.isVisible(), c.viewport);
    }
    page->target.setAlways(BaseSessionInfo::noDevice);
    for (auto& [name, target] : targetsByName())
        EXPECT_EQ(target->get(), BaseSessionInfo::noDevice) << name << ": a hidden page is unbound";
}

TEST_F(SettingsHost, ChoosingTheSameDeviceAgainRereadsButRebindsNothing)
{
    // The scan lets the registry see the plugged device, and the id from the bus becomes the
    // second half of the UID. Without that match the host could not get from the chosen device to
    // its product, 68, and the published version.
    const int hidId = args.rig.bus.plug({ 68, "DOVRA-TX" });
    args.rig.hid.Scan();
    const UID uid(8, (std::uint32_t) hidId);
    auto& record = args.Hold(0, uid, { 1, 4, 9 });
    record.name.set("Booth");

    page->target.setAlways(uid);
    EXPECT_EQ(rebinds[&page->dovraSettings->target], 1);
    // The total covers the pages that are not shown too, so the later comparison also catches a
    // page that is unbound and bound again.
    const int afterFirst = totalRebinds();
    EXPECT_EQ(page->versionLabel.getText(), "Version 1.4.9");

    // Assigning the version announces nothing by itself; the label changes because setAlways
    // notifies even when the value is the same.
    record.firmwareVersion = { 1, 5, 0 };
    page->target.setAlways(uid);
    EXPECT_EQ(totalRebinds(), afterFirst) << "no page's target changed";
    EXPECT_EQ(page->versionLabel.getText(), "Version 1.5.0") << "the versions were read again";
    EXPECT_TRUE(page->upToDateLabel.isVisible());
}

TEST_F(SettingsHost, FirmwareBoxComparesTheDeviceWithThePublishedVersion)
{
    const int hidId = args.rig.bus.plug({ 68, "DOVRA-TX" });
    args.rig.hid.Scan();
    const UID uid(8, (std::uint32_t) hidId);
    auto& record = args.Hold(0, uid);
    record.name.set("Booth");

    struct Case
    {
        HidVersion current;
        bool updateOffered;
    };
    // Two versions below the published 1.5.0, the equal one and a newer one. 1.4.255 shows that
    // the minor number is compared before the patch: 4 is less than 5, however large the patch.
    for (const auto& c : std::vector<Case> { { { 1, 4, 9 }, true },
                                             { { 1, 4, 255 }, true },
                                             { { 1, 5, 0 }, false },
                                             { { 2, 0, 0 }, false } })
    {
        SCOPED_TRACE(testing::Message() << (int) c.current.major << "." << (int) c.current.minor << "."
                                        << (int) c.current.patch);
        record.firmwareVersion = c.current;
        page->target.setAlways(uid);
        EXPECT_EQ(page->updateAvailableLabel.isVisible(), c.updateOffered);
        EXPECT_EQ(page->updateNowButton.isVisible(), c.updateOffered);
        EXPECT_EQ(page->upToDateLabel.isVisible(), ! c.updateOffered);
        EXPECT_EQ(page->updateAvailableLabel.getText(), "Update available (Version 1.5.0)");
        // The description joins the version with whichever status is visible. For 1.4.9 it reads
        // "Firmware Version 1.4.9 Update available (Version 1.5.0)"; for 1.5.0 it ends with the
        // up-to-date sentence instead.
        EXPECT_EQ(page->firmwareLabel.getDescription(),
                  "Firmware " + page->versionLabel.getText() + " "
                      + (c.updateOffered ? page->updateAvailableLabel.getText() : page->upToDateLabel.getText()));
    }
    EXPECT_EQ(page->upToDateLabel.getText(), "Your QUOR Booth is up-to-date.");

    int requests = 0;
    sigslot::scoped_connection counted = args.firmwareUpdateRequest.connect([&] { ++requests; });
    // The last case left 2.0.0 on the device and the update button hidden, so an old version has
    // to be chosen again before the click.
    record.firmwareVersion = { 1, 0, 0 };
    page->target.setAlways(uid);
    page->updateNowButton.triggerClick();
    // JUCE's triggerClick posts a message instead of calling the handler, so the request arrives
    // only once the message loop has run.
    pumpMessages(50);
    EXPECT_EQ(requests, 1);

    // A device without a HID description (a video console) has nothing published.
    const UID console(29, 7u);
    // 0.0.1 is below 1.5.0, so this would fail if the host measured every device against the
    // manifest of the entry transmitter.
    args.Hold(1, console, { 0, 0, 1 });
    page->target.setAlways(console);
    EXPECT_TRUE(page->upToDateLabel.isVisible());
    EXPECT_FALSE(page->updateNowButton.isVisible());
}

TEST_F(SettingsHost, HeaderFollowsTheDeviceName)
{
    const UID uid(10, 0x42u);
    auto& record = args.Hold(0, uid);
    record.name.set("");
    page->target.setAlways(uid);
    EXPECT_EQ(page->deviceName, "Skarn") << "the family's name for a device without one";
    EXPECT_EQ(page->getDescription(), "Settings Skarn RX");
    ASSERT_NE(page->roleBadge, nullptr);

    // The target is not set again here: the header and the up-to-date text follow the name
    // property of the bound record by themselves.
    record.name.set("Stage left");
    EXPECT_EQ(page->deviceName, "Stage left");
    EXPECT_EQ(page->upToDateLabel.getText(), "Your QUOR Stage left is up-to-date.");

    // Another device: the old one's name no longer reaches the header.
    const UID other(22, 0x43u);
    args.Hold(1, other).name.set("Camera mic");
    page->target.setAlways(other);
    // The first record still exists and still announces its change, so this fails if the host
    // stays connected to the device it has left.
    record.name.set("Renamed");
    EXPECT_EQ(page->deviceName, "Camera mic");
    EXPECT_EQ(page->roleBadge, nullptr);

    // An unknown device keeps the header as it was.
    page->target.setAlways(UID(22, 0x99u));
    // No session entry holds id 0x99. The name stays as it was, while the version falls back to
    // zeros instead of showing the previous device's.
    EXPECT_EQ(page->deviceName, "Camera mic");
    EXPECT_EQ(page->versionLabel.getText(), "Version 0.0.0");
}

TEST_F(SettingsHost, BadgesByType)
{
    // The function is static and depends on the type number alone, so types without a page are
    // covered too: 17 gets RX and 18 gets TX. Every number in the range outside the two lists must
    // give an empty string.
    for (std::int32_t type = 0; type <= 31; ++type)
    {
        const auto letters = SettingsPage::badgeLettersOfType(type);
        const bool tx = type == 6 || type == 8 || type == 11 || type == 12 || type == 14 || type == 18;
        const bool rx = type == 5 || type == 7 || type == 10 || type == 13 || type == 17;
        EXPECT_EQ(letters, tx ? "TX" : rx ? "RX" : "") << type;
    }
}

TEST_F(SettingsHost, ReceiverInItsChargeCaseShowsNoPairingPanels)
{
    for (std::int32_t type : { 10, 13 })
    {
        SCOPED_TRACE(type);
        const UID uid(type, 0x50u + (std::uint32_t) type);
        // Each type gets a session entry of its own, so the second pass does not overwrite the
        // record of the first.
        auto& record = args.Hold(type == 10 ? 0 : 1, uid);
        record.chargeCasePresent.set(true);
        page->target.setAlways(uid);
        EXPECT_FALSE(page->txPairing1->isVisible());
        EXPECT_FALSE(page->txPairing2->isVisible());

        record.chargeCasePresent.set(false);
        EXPECT_FALSE(page->txPairing1->isVisible()) << "evaluated at a target change only";
        // Setting the same device again is enough to evaluate the charge case anew, and the panels
        // come back bound as well as visible.
        page->target.setAlways(uid);
        EXPECT_TRUE(page->txPairing1->isVisible());
        EXPECT_TRUE(page->txPairing2->isVisible());
        EXPECT_EQ(page->txPairing1->target.get(), uid);
    }
}

TEST_F(SettingsHost, SaveToMicrophoneFollowsTheCondenserPage)
{
    const UID uid(24, 0x77u);
    args.Hold(0, uid);
    page->target.setAlways(uid);
    ASSERT_TRUE(page->saveToMicrophoneButton.isVisible());
    EXPECT_FALSE(page->saveToMicrophoneButton.isEnabled());

    // The button starts disabled because nothing has been changed yet. This step is also needed
    // for the click below: JUCE ignores a triggered click on a disabled button.
    page->orvinSettings->settingsChanged();
    EXPECT_TRUE(page->saveToMicrophoneButton.isEnabled());

    int saves = 0;
    sigslot::scoped_connection counted = page->orvinSettings->saveRequested.connect([&] { ++saves; });
    page->saveToMicrophoneButton.triggerClick();
    pumpMessages(50);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(page->saveToMicrophoneButton.isEnabled());

    // A change is left pending on purpose, so that choosing the same device again has something to
    // reset.
    page->orvinSettings->settingsChanged();
    page->target.setAlways(uid);
    EXPECT_FALSE(page->saveToMicrophoneButton.isEnabled()) << "disabled at every target change";
    page->target.setAlways(UID(22, 0x78u));
    EXPECT_FALSE(page->saveToMicrophoneButton.isVisible());
}

TEST_F(SettingsHost, LayoutAt889By649)
{
    page->target.setAlways(UID(7, 0x10u));
    // The entry receiver: its page and both pairing panels.
    const int pageHeight = page->dovraSettings->getHeight();
    EXPECT_EQ(page->dovraSettings->getBounds(), R(0, 0, 889, pageHeight));
    const int y = pageHeight;
    // The box sits 7 below the page and is 64 high. Another 7 beneath it gives the y + 78 expected
    // of the content's height below.
    EXPECT_EQ(page->firmwareBox->getBounds(), R(0, y + 7, 889, 64));
    EXPECT_EQ(page->firmwareLabel.getBounds(), R(0, y + 20, 192, 19));
    EXPECT_EQ(page->versionLabel.getBounds(), R(205, y + 20, 325, 19));
    EXPECT_EQ(page->upToDateLabel.getBounds(), R(205, y + 39, 325, 19));
    // Both status labels share one rectangle, directly under the version (20 + 19 = 39), which
    // works because only one of them is visible at a time.
    EXPECT_EQ(page->updateAvailableLabel.getBounds(), R(205, y + 39, 325, 19));
    EXPECT_EQ(page->updateNowButton.getBounds(), R(530, y + 25, 123, 28));
    // The panels stand side by side and end 2 short of the right edge: 471 + 208 = 679 and 679 +
    // 208 = 887.
    EXPECT_EQ(page->txPairing1->getBounds(), R(471, 0, 208, 90));
    EXPECT_EQ(page->txPairing2->getBounds(), R(679, 0, 208, 90));
    // The viewport starts under the 90 high panels, leaving 649 - 90 = 559. It is wider than the
    // host by the scroll bar's thickness, so the content keeps the full 889 and the bar lies
    // beyond the right edge.
    EXPECT_EQ(page->pageViewport.getBounds(),
              R(0, 90, 889 + page->pageViewport.getScrollBarThickness(), 559));
    // The content is never shorter than the viewport, so its background fills the view even under
    // a short page.
    EXPECT_EQ(page->pageContent.getBounds(), R(0, 0, 889, std::max(559, y + 78)));
    EXPECT_EQ(page->contentBackground->getBounds(), page->pageContent.getLocalBounds());

    // Two scrolling pages never show together; the stack follows the one that is shown (the
    // camera microphone's page is 112 high).
    page->target.setAlways(UID(22, 0x11u));
    EXPECT_EQ(page->optrelSettings->getBounds(), R(0, 0, 889, 112));
    EXPECT_EQ(page->firmwareBox->getY(), 119);

    // A type without a page: the firmware box alone, at the top of the content.
    page->target.setAlways(UID(23, 0x12u));
    EXPECT_EQ(page->firmwareBox->getBounds(), R(0, 7, 889, 64));

    // Full-area pages cover the whole host.
    page->target.setAlways(UID(1, 0x13u));
    EXPECT_EQ(page->bravixSettings->getBounds(), R(0, 0, 889, 649));
    // The Cambrel page is hidden for this type, yet it has the full area too: its bounds do not
    // wait for it to be shown.
    EXPECT_EQ(page->cambrelSettings->getBounds(), R(0, 0, 889, 649));

    // The save button hugs the top right corner.
    page->target.setAlways(UID(24, 0x14u));
    // The width depends on the button's text and font, so it is asked for rather than written as a
    // number; the 10 is the margin to the top and right edges.
    const int bw = page->saveToMicrophoneButton.getBestWidthForHeight(27);
    EXPECT_EQ(page->saveToMicrophoneButton.getBounds(), R(889 - bw - 10, 10, bw, 27));
}

// Only the page's size changes after the target is set, so the host has to react to the resize
// itself: 500 + 7 = 507 and 650 + 7 = 657. The content grows to 728, which is more than the host's
// 649 and has to scroll.
TEST_F(SettingsHost, GrowingWirelessPageMovesTheFirmwareBoxAtOnce)
{
    page->target.setAlways(UID(15, 0x20u));
    page->fennikSettings->setSize(889, 500);
    EXPECT_EQ(page->firmwareBox->getY(), 507);
    page->target.setAlways(UID(11, 0x21u));
    page->skarnSettings->setSize(889, 650);
    EXPECT_EQ(page->firmwareBox->getY(), 657);
    EXPECT_EQ(page->pageContent.getHeight(), 650 + 78);
}

TEST_F(SettingsHost, NarrowHostKeepsEveryRectangleInsideIt)
{
    page->setSize(120, 60);
    page->target.setAlways(UID(7, 0x30u));
    // The usual x of 471 is clamped to the right edge at 120, which leaves no width, and the
    // height of 90 is cut to 60.
    EXPECT_EQ(page->txPairing1->getBounds(), R(120, 0, 0, 60));
    EXPECT_EQ(page->firmwareLabel.getWidth(), 120);
    // The version label would start at 205, beyond the edge, so nothing of it remains.
    EXPECT_EQ(page->versionLabel.getWidth(), 0);
    // Taking the snapshot paints the host and its visible children, so painting has to cope with
    // these empty and cut rectangles.
    auto image = page->createComponentSnapshot(page->getLocalBounds());
    EXPECT_EQ(image.getWidth(), 120);
}

} // namespace
