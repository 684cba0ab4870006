// The second-generation wireless page on a session entry filled by hand: which header buttons
// each device shows and where, what each click writes, the gain controls by gain mode, the
// safety channel in split mode, the header while the storage panel is busy, the page heights,
// and the button-mode popover's choices.
#include "support/MessageLoop.h"
#include "support/PageRig.h"
#include "support/PixelProbe.h"
#include "CaptionFonts.h"

#include "devices/jobs/LumoDiskFormatter.h"
#include "session/TessivSession.h"
#include "ui/wireless/LumoSettings.h"
#include "ui/wireless/WirelessStorage.h"

#include "ui/kit/Fonts.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

namespace {

// Three entries, one of each device kind, sit in slots 0 to 2, and a test picks one through
// `page.target`. The page is declared after the rig and the properties it is given, so it is built
// after them and destroyed before them. It is also built before the entries are held, so it starts
// without a device.
class LumoPage : public ::testing::Test
{
public:
    LumoPage()
    {
        page.setBounds(0, 0, 889, 276);
    }

    // The visible header controls, left to right.
    std::vector<juce::Component*> headerRow()
    {
        std::vector<juce::Component*> shown;
        for (auto& entry : page.headerControls)
            if (entry.control->isVisible())
                shown.push_back(entry.control);
        std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->getX() < b->getX(); });
        return shown;
    }

    PageRig rig;
    sigslot::signal_st<> diagnostics;
    Property_Base<UID> current { BaseSessionInfo::noDevice };
    Property_Base<bool> hidden { false };
    LumoSettings page { *rig.session, diagnostics, current, rig.rig.formatter, hidden };
    const UID rxUid { BaseSessionInfo::LumoRx, 3 };
    const UID txUid { BaseSessionInfo::LumoTx, 4 };
    const UID talvoUid { BaseSessionInfo::Talvo, 5 };
    SessionInfo& rx = rig.Hold(0, rxUid);
    SessionInfo& tx = rig.Hold(1, txUid);
    SessionInfo& talvo = rig.Hold(2, talvoUid);
};

} // namespace

// Each case binds a device and checks the row by component address. Gain mode only matters for the
// receiver, where it decides which one of three gain controls takes the third place.
TEST_F(LumoPage, EachDeviceShowsItsOwnHeaderButtonsCentredInTheRow)
{
    struct Case
    {
        const char* what;
        UID uid;
        int gainMode;
        std::vector<juce::Component*> row;
        int height;
    };
    // The two transmitter heights differ by 29 pixels, 419 against 390, which is the storage
    // panel's height with and without its format chooser. The receiver shows no storage panel and
    // stays at 276.
    const Case cases[] = {
        { "transmitter", txUid, 0, { &page.recordButton, &page.padButton, &page.buttonModeButton, &page.ledsButton }, 419 },
        { "interview microphone", talvoUid, 0, { &page.trimoraButton, &page.recordButton }, 390 },
        { "receiver, coarse gain", rxUid, 0,
          { &page.backlightButton, &page.gainModeButton, &page.coarseGainButton, &page.channelModeButton,
            &page.safetyChannelButton, &page.buttonModeButton },
          276 },
        { "receiver, fine gain", rxUid, 1,
          { &page.backlightButton, &page.gainModeButton, &page.fineGainButton, &page.channelModeButton,
            &page.safetyChannelButton, &page.buttonModeButton },
          276 },
        { "receiver, camera presets", rxUid, 2,
          { &page.backlightButton, &page.gainModeButton, &page.presetGainButton, &page.channelModeButton,
            &page.safetyChannelButton, &page.buttonModeButton },
          276 },
    };
    for (const auto& c : cases)
    {
        // Set before the target, so the page meets the gain mode while binding; a change while
        // bound is covered by the next test.
        rx.outputGainMode.set(WirelessDevice::OutputGainMode(c.gainMode));
        page.target.set(c.uid);
        // Keeps the height the page chose for the device and only asks for the width again.
        page.setSize(889, page.getHeight());
        EXPECT_EQ(page.getHeight(), c.height) << c.what;
        const auto row = headerRow();
        EXPECT_EQ(row, c.row) << c.what;
        const int n = (int) row.size();
        // Buttons are 56 wide with gaps of 22, a step of 78, so n of them take 78n - 22 pixels.
        // Four buttons start at (889 - 312 + 22) / 2 = 299, six at 221.
        int x = (889 - 78 * n + 22) / 2;
        for (auto& entry : page.headerControls)
        {
            // A caption must appear and vanish together with its control, so this is checked for
            // hidden entries too, before they are skipped.
            EXPECT_EQ(entry.caption->isVisible(), entry.control->isVisible()) << c.what;
            if (! entry.control->isVisible())
                continue;
            EXPECT_EQ(entry.control->getBounds(), juce::Rectangle<int>(x, 19, 56, 56)) << c.what;
            // Captions have their own widths, so each is centred on its button's middle, 28 pixels
            // in, and may be wider than the button.
            EXPECT_EQ(entry.caption->getBounds(),
                      juce::Rectangle<int>(x + 28 - entry.captionWidth / 2, 73, entry.captionWidth, 40))
                << c.what;
            x += 78;
        }
        EXPECT_EQ(page.storage->isVisible(), c.uid.type != BaseSessionInfo::LumoRx) << c.what;
        EXPECT_EQ(page.storage->formatChooserShown.get(), c.uid == txUid) << c.what;
        // Unbinds between cases, so a button left over from one device can't pass for the next
        // one's.
        page.target.set(BaseSessionInfo::noDevice);
    }
}

// The mode changes on the entry and not through a click, and the page follows without a pass of
// the message loop. One gain control replaces another, so the row still has six buttons and the
// new one takes the same x.
TEST_F(LumoPage, SwitchingTheGainModeOnTheDeviceSwapsTheGainControl)
{
    rx.outputGainMode.set(WirelessDevice::OutputGainMode(1));
    page.target.set(rxUid);
    EXPECT_TRUE(page.fineGainButton.isVisible());
    EXPECT_EQ(page.gainModeButton.getButtonText(), "Fine");
    const auto fineX = page.fineGainButton.getX();
    rx.outputGainMode.set(WirelessDevice::OutputGainMode(2));
    EXPECT_FALSE(page.fineGainButton.isVisible());
    EXPECT_TRUE(page.presetGainButton.isVisible());
    EXPECT_EQ(page.presetGainButton.getX(), fineX);
    EXPECT_EQ(page.gainModeButton.getButtonText(), "Camera");
    EXPECT_EQ(page.gainModeButton.getDescription(), "Gain Mode Camera");
}

// Every click goes through triggerClick, which posts it, so deliverPosted has to run before the
// entry or the button is read. The entry is checked as well as the text, since either could change
// without the other.
TEST_F(LumoPage, ClicksCycleAndToggleOneDeviceValueEach)
{
    page.target.set(txUid);
    // Recording mode: Off, Always, Backup, Button, Off.
    const char* texts[] = { "Always", "Backup", "Button", "Off" };
    // texts[i] is the state after click i + 1: the first click gives mode 1, "Always", and the
    // fourth wraps to 0, "Off". The button is lit in each mode but Off, hence i < 3.
    for (int i = 0; i < 4; ++i)
    {
        page.recordButton.triggerClick();
        ASSERT_TRUE(deliverPosted());
        EXPECT_EQ((int) tx.recordingMode.get(), (i + 1) % 4);
        EXPECT_EQ(page.recordButton.getButtonText(), texts[i]);
        EXPECT_EQ(page.recordButton.getToggleState(), i < 3);
        EXPECT_EQ(page.recordButton.getDescription(), juce::String("Record ") + texts[i]);
    }
    // The pad: 0 shows "On".
    tx.lavGain.set(1);
    EXPECT_EQ(page.padButton.getButtonText(), "Off");
    page.padButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(tx.lavGain.get(), 0);
    EXPECT_EQ(page.padButton.getButtonText(), "On");

    // The interview microphone's recording mode wraps after Backup.
    page.target.set(talvoUid);
    // Mode 2 is Backup. This device has no Button mode, so the next click gives 0, where the
    // transmitter above went on to 3.
    talvo.recordingMode.set(WirelessTxDevice::RecordingModeType(2));
    page.recordButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ((int) talvo.recordingMode.get(), 0);
    page.trimoraButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ((int) talvo.trimoraMode.get(), 0) << "off wraps to auto";

    page.target.set(rxUid);
    // `value` is a function and not a number, so that it reads the entry afresh after each click;
    // `after` lists the expected values in click order.
    struct Cycle
    {
        juce::Button* button;
        std::function<int()> value;
        std::vector<int> after;
    };
    // Both start at 0 so that the lists below hold. Gain mode 0 also matters for the last row,
    // since the coarse gain button is the one shown in that mode; the gain mode row ends at 0
    // again and so leaves it in place.
    rx.outputGainMode.set(WirelessDevice::OutputGainMode(0));
    rx.buttonMode.set(WirelessDevice::ButtonModeType(0));
    const Cycle cycles[] = {
        { &page.gainModeButton, [&] { return (int) rx.outputGainMode.get(); }, { 1, 2, 0 } },
        { &page.backlightButton, [&] { return (int) rx.backLight.get(); }, { 1, 0 } },
        { &page.channelModeButton, [&] { return (int) rx.receiverOption.get(); }, { 1, 0 } },
        { &page.buttonModeButton, [&] { return (int) rx.buttonMode.get(); }, { 1, 0 } },
        { &page.coarseGainButton, [&] { return (int) rx.coarseGain.get(); }, { 1, 2, 0 } },
    };
    for (const auto& c : cycles)
        for (const int expected : c.after)
        {
            c.button->triggerClick();
            ASSERT_TRUE(deliverPosted());
            EXPECT_EQ(c.value(), expected) << c.button->getButtonText();
        }
    // A receiver's button mode 0 is the backlight.
    EXPECT_EQ(page.buttonModeButton.getButtonText(), "Backlight");
    EXPECT_EQ(page.buttonModeButton.getDescription(), "Mode Q Button Backlight");
}

// In split mode, option 0, the button reads "Off" and is disabled although the entry holds 1.
// Merging brings "On" back, which shows that split mode only hid the stored value and did not
// overwrite it.
TEST_F(LumoPage, TheSafetyChannelOnlyWorksWhenMerged)
{
    rx.safetyChannel.set(1);
    rx.receiverOption.set(0);
    page.target.set(rxUid);
    EXPECT_EQ(page.safetyChannelButton.getButtonText(), "Off");
    EXPECT_FALSE(page.safetyChannelButton.isEnabled());
    // JUCE keeps a component's alpha in one byte, so half can't be stored exactly and the check
    // needs a tolerance.
    EXPECT_NEAR(page.safetyChannelCaption.getAlpha(), 0.5f, 0.01f);
    EXPECT_EQ(page.channelModeButton.getButtonText(), "Split");
    rx.receiverOption.set(1);
    EXPECT_EQ(page.safetyChannelButton.getButtonText(), "On");
    EXPECT_TRUE(page.safetyChannelButton.getToggleState());
    EXPECT_TRUE(page.safetyChannelButton.isEnabled());
    EXPECT_FLOAT_EQ(page.safetyChannelCaption.getAlpha(), 1.0f);
    page.safetyChannelButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(rx.safetyChannel.get(), 0);
    EXPECT_EQ(page.safetyChannelButton.getDescription(), "Safety Channel Off");
    // A byte other than 0 and 1, kept as the receiver sent it, shows as off, and a click turns
    // it on.
    rx.safetyChannel.set(255);
    EXPECT_EQ(page.safetyChannelButton.getButtonText(), "Off");
    EXPECT_FALSE(page.safetyChannelButton.getToggleState());
    page.safetyChannelButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    // The click writes 1 because 255 counted as off; it neither adds to the byte nor clears it to
    // 0.
    EXPECT_EQ(rx.safetyChannel.get(), 1);
}

// The control and the entry are bound both ways: the plus button takes the entry from 4 to 5, and
// a change on the entry shows in the label. The label is not the raw value, as 9 reads "3".
TEST_F(LumoPage, TheFineGainGoesBothWays)
{
    rx.outputGainMode.set(WirelessDevice::OutputGainMode(1));
    rx.outputFineGain.set(WirelessDevice::OutputFineGain(4));
    page.target.set(rxUid);
    EXPECT_EQ((int) page.fineGainButton.value.get(), 4);
    page.fineGainButton.plusButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ((int) rx.outputFineGain.get(), 5);
    rx.outputFineGain.set(WirelessDevice::OutputFineGain(9));
    EXPECT_EQ(page.fineGainButton.valueLabel.getText(), "3");
    // Another device's page writes to that device only.
    page.target.set(txUid);
    // Sets the control's value directly, since the fine gain control is not shown for a
    // transmitter. The receiver keeping its 9 shows that the binding to it ended with the change
    // of target.
    page.fineGainButton.value.set(WirelessDevice::OutputFineGain(2));
    EXPECT_EQ((int) rx.outputFineGain.get(), 9);
}

TEST_F(LumoPage, ThePresetButtonNamesTheActivePreset)
{
    // Value-initialised, so every slot but the two filled below counts as not in use.
    WirelessGainPresets::GainPresetArray presets {};
    presets[0] = { true, 6, "LUMO2", "Default Preset" };
    presets[1] = { true, 2, "OT2", "Brisk - Otter 2" };
    rx.gainPresets.set(presets);
    rx.outputGainMode.set(WirelessDevice::OutputGainMode(2));
    // The index picks slot 1, and the button shows that slot's short name, "OT2", not its longer
    // description.
    rx.outputPresetGain.set(WirelessDevice::OutputPresetGain(1));
    page.target.set(rxUid);
    EXPECT_EQ(page.presetGainButton.getButtonText(), "OT2");
    EXPECT_EQ(page.presetGainButton.getDescription(), "Preset Gain OT2");
    presets[1].name = "OT3";
    // `presets` is a local array, so renaming a slot reaches the page only when the whole array is
    // set again. The index stays the same, so this checks that the button also follows the names.
    rx.gainPresets.set(presets);
    EXPECT_EQ(page.presetGainButton.getButtonText(), "OT3");
    // An index with no preset in use shows no name.
    rx.outputPresetGain.set(WirelessDevice::OutputPresetGain(5));
    EXPECT_TRUE(page.presetGainButton.getButtonText().isEmpty());
    rx.outputPresetGain.set(WirelessDevice::OutputPresetGain(40));
    EXPECT_TRUE(page.presetGainButton.getButtonText().isEmpty());
}

// The loops go over the whole list, hidden controls included, so a button that belongs to another
// device is locked and released too. The power button and its label follow the same flag although
// they are not in the header list.
TEST_F(LumoPage, TheHeaderWaitsWhileTheStorageIsBusy)
{
    page.target.set(txUid);
    page.storage->busy.set(true);
    for (auto& entry : page.headerControls)
        EXPECT_FALSE(entry.control->isEnabled());
    EXPECT_FALSE(page.powerButton.isEnabled());
    EXPECT_FALSE(page.powerLabel.isEnabled());
    page.storage->busy.set(false);
    for (auto& entry : page.headerControls)
        EXPECT_TRUE(entry.control->isEnabled());
    EXPECT_TRUE(page.powerButton.isEnabled());
}

TEST_F(LumoPage, ButtonFacesOnScreen)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    rx.backLight.set(1);
    page.target.set(rxUid);
    const auto image = rig.snapshot(page, "lumo-receiver");
    // The backlight button's rim and face.
    const auto b = page.backlightButton.getBounds();
    // The top middle pixel is on the rim; 4 pixels in from the left and 30 down is already on the
    // face.
    EXPECT_TRUE(pixelIs(image, b.getCentreX(), b.getY(), 0xFF656565, "lumo-receiver"));
    EXPECT_TRUE(pixelIs(image, b.getX() + 4, b.getY() + 30, 0xFF444548, "lumo-receiver"));
}

// The lists are compared in order, because that order is also the one in which the choices are
// presented. Some types are told apart by product as well: type 19 offers two modes for product
// 99, three for 95 and none for 30.
TEST(ButtonModeChoices, EachDeviceTypeOffersItsOwnModes)
{
    // This test has no page rig, so it installs the text table itself before it reads any button
    // text.
    installTextTable();
    struct Case
    {
        int type, product;
        std::vector<int> modes;
    };
    const Case cases[] = {
        { 5, 0, { 1, 0 } },       { 6, 0, { 2, 1, 3, 0 } }, { 10, 0, { 0, 1, 3 } }, { 13, 0, { 0, 1, 3 } },
        { 11, 0, { 0, 1, 2 } },   { 12, 0, { 0, 1, 2 } },   { 14, 0, { 0, 1 } },     { 19, 99, { 0, 1 } },
        { 20, 86, { 0, 1, 2 } },  { 19, 95, { 0, 1, 2 } },  { 19, 30, {} },          { 7, 0, {} },
        { 15, 0, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(buttonModesOffered(c.type, c.product), c.modes) << c.type << "/" << c.product;
    // The same mode number can read differently by type: 0 is "Backlight" for type 5 but "None"
    // for type 6.
    EXPECT_EQ(buttonModeText(0, 5), "Backlight");
    EXPECT_EQ(buttonModeText(0, 6), "None");
    EXPECT_EQ(buttonModeText(1, 6), "Marker");
    EXPECT_EQ(buttonModeText(2, 6), "Mute");
    EXPECT_EQ(buttonModeText(3, 6), "Record");
    for (int mode = 0; mode <= 3; ++mode)
        EXPECT_NE(buttonModeIcon(mode, 6), nullptr) << mode;
    // Modes end at 3, and one past the end gives no icon.
    EXPECT_EQ(buttonModeIcon(4, 6), nullptr);
}

// For a transmitter the click opens a list instead of stepping to the next mode. An item's place
// in the list is not its mode number: the order is 2, 1, 3, 0, so items[2], "Record", writes mode
// 3.
TEST_F(LumoPage, TheTransmittersButtonModeIsChosenInACallOut)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    tx.buttonMode.set(WirelessDevice::ButtonModeType(1));
    page.target.set(txUid);
    EXPECT_EQ(page.buttonModeButton.getButtonText(), "Marker");
    page.buttonModeButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    // The popover is a member of the page, so this reference stays good after the call-out closes
    // and serves the second opening too.
    auto& popover = page.buttonModePopOver;
    ASSERT_NE(popover.findParentComponentOfClass<juce::CallOutBox>(), nullptr);
    // An ASSERT, because the lines below index four items.
    ASSERT_EQ(popover.items.size(), 4u);
    const char* texts[] = { "Mute", "Marker", "Record", "None" };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(popover.items[i]->text, texts[i]);
    // Four items of 35 pixels with gaps of 4 make 4 * 35 + 3 * 4 = 152. The step is 39, which puts
    // the last item at 117 and the second, the current mode, at 39.
    EXPECT_EQ(popover.getBounds(), juce::Rectangle<int>(0, 0, 116, 152));
    EXPECT_EQ(popover.items[3]->getBounds(), juce::Rectangle<int>(0, 117, 116, 35));
    const auto image = rig.snapshot(popover, "button-mode-popover");
    EXPECT_TRUE(pixelIs(image, 3, 3, 0xFF545554, "button-mode-popover"));
    EXPECT_TRUE(pixelIs(image, 3, 39 + 3, 0xFF353535, "button-mode-popover")) << "the current mode is darker";

    // The selected item again: closes, nothing changes.
    popover.items[1]->triggerClick();
    ASSERT_TRUE(deliverPosted());
    // The call-out may go away some time after the click, so the test pumps messages until the
    // popover has lost it as a parent.
    EXPECT_TRUE(pumpUntil([&] { return popover.findParentComponentOfClass<juce::CallOutBox>() == nullptr; }));
    EXPECT_EQ((int) tx.buttonMode.get(), 1);

    page.buttonModeButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    popover.items[2]->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ((int) tx.buttonMode.get(), 3);
    EXPECT_EQ(page.buttonModeButton.getButtonText(), "Record");
    EXPECT_TRUE(pumpUntil([&] { return popover.findParentComponentOfClass<juce::CallOutBox>() == nullptr; }));

    // A type without choices: an empty popover.
    page.target.set(BaseSessionInfo::noDevice);
    // Called directly, because no call-out is open at this point to rebuild the list.
    popover.Update();
    EXPECT_EQ(popover.getHeight(), 0);
}

// Captions whose text was set before their font ("LEDs", "Gain", "Mode") came out larger than
// the others.
TEST_F(LumoPage, EveryCaptionIsLaidOutAtElevenPoints)
{
    // Goes through all three devices because each shows a different set of header buttons and
    // captions.
    for (const UID uid : { rxUid, txUid, talvoUid })
    {
        // Adds the device type to a failure message, since the check below is the same for each
        // pass.
        SCOPED_TRACE(uid.type);
        page.target.set(uid);
        page.setSize(889, page.getHeight());
        // Compares with an empty list instead of testing a flag, so a failure prints the captions
        // that were laid out in another font.
        EXPECT_EQ(tessiv::test::captionsNotLaidOutIn(page, makeAppFont(0, 1.0f).withPointHeight(11.0f)),
                  std::vector<juce::String>());
    }
}
