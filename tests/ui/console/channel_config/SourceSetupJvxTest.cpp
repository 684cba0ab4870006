// The streaming console's source setup tab on the page rig: what each of its three channels
// shows, the gain limits, the phantom and instrument switches with their writes, the wireless
// receiver's states on channel 2 and the source picture.
#include "ChanConfigRig.h"

#include "ui/console/channel_config/SourceSetupJvx.h"

#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace tessiv::test;

namespace {

// The cast is to a reference, so a tab of another type throws std::bad_cast here and does not go
// on as a null pointer.
SourceSetupJvx& streamingTab(ChanConfigRig& r)
{
    return dynamic_cast<SourceSetupJvx&>(*r.dialog->vocaloContent->sourceSetup);
}

// The streaming console current and its channel `channel` (on source `channel`) open. The rig's
// session holds no model of the console, so the source's settings are the engine's record alone:
// the test sets them there, as the model's links would, and reads the tab's writes there.
void openStreamingChannel(ChanConfigRig& r, int channel, int microphoneType, int inputType = 0)
{
    r.plug(0x38, streaming);
    // Going through -1 makes the next set a real change of value even when the dialog already
    // stands on this channel.
    r.dialog->channelIndex.set(-1);
    r.dialog->channelIndex.set(channel);
    // An ASSERT in a helper returns from the helper only. The calling test goes on, with the
    // failure recorded.
    ASSERT_TRUE(pumpUntil([&] { return r.engine->selectedChannel.get() == channel; }));
    // Messages still on their way from the selection are delivered first, so they cannot overwrite
    // the settings made below.
    pumpMessages(50);
    // The tables hold plain numbers, hence the cast to the engine's enumeration.
    r.engine->inputMode.set((InputModeType) inputType);
    r.engine->channelProcessing.microphoneType.set(microphoneType);
}

// Names the visible controls in the order of the array below, so an expected string has to list
// them in that same order. It reads each component's own visible flag, which works without a
// window on screen.
juce::String shownControls(SourceSetupJvx& tab)
{
    juce::StringArray shown;
    const std::pair<const char*, juce::Component*> controls[] = {
        { "phantom", tab.phantomToggle.get() }, { "instrument", tab.instrumentToggle.get() },
        { "gain", tab.gainReadout.get() },      { "notice", tab.wirelessNotice.get() },
        { "pair", tab.pairButton.get() },       { "trimora", tab.trimoraButton.get() },
        { "picture", tab.iconDisplay.get() },
    };
    // The pointers are not tested for null: a streaming tab is expected to own the whole set.
    for (const auto& [name, c] : controls)
        if (c->isVisible())
            shown.add(name);
    return shown.joinIntoString(" ");
}

// A transmitter in slot 0 with serial "SN-A", paired to source 2.
void pairTransmitter(ChanConfigRig& r, bool connected, int model = 2)
{
    // A pairing is two records that agree: the serial number in a transmitter slot and the same
    // one on the source. The levels written here, 80 and 60, are read back as 0.8 and 0.6 by the
    // receiver's test.
    r.consoleSets(SvIds::RADIOTX, 0, SvIds::txDeviceSN, "SN-A");
    r.consoleSets(SvIds::RADIOTX, 0, SvIds::txDeviceType, model);
    r.consoleSets(SvIds::RADIOTX, 0, SvIds::txBatteryLevel, 80);
    r.consoleSets(SvIds::RADIOTX, 0, SvIds::txSignalQuality, 60);
    r.consoleSets(SvIds::RADIOTX, 0, SvIds::txConnected, connected);
    r.consoleSets(SvIds::INPUTSOURCE, 2, SvIds::inputWirelessSN, "SN-A");
    // The console's records arrive by message, so the helper returns only after the radio's copy
    // shows them. The model is compared as a number because one test passes a model the
    // application does not know.
    ASSERT_TRUE(pumpUntil([&] {
        return r.radio->transmitters[0]->txConnected.get() == connected
               && (int) r.radio->transmitters[0]->txDeviceType.get() == model;
    }));
    // The source's half of the pairing is waited for separately, so a tab opened after this call
    // finds both halves in place.
    ASSERT_TRUE(r.mirrored(SvIds::INPUTSOURCE, 2, SvIds::inputWirelessSN, "SN-A"));
}

} // namespace

// Each row gets a rig of its own, so no pairing or setting is carried from one row into the next.
TEST(StreamingSourceSetup, EachChannelShowsItsOwnControlsAndGain)
{
    struct Case
    {
        const char* what;
        int channel, microphoneType, inputType;
        int paired; // 0 none, 1 paired and connected, 2 paired and off
        const char* shown;
        // Names which of the engine's two gains the read-out has to show for this row.
        const char* gainField;
    };
    // On the combo input, type 3 brings the phantom switch and type 1 takes it away. On the
    // receiver, the gain appears only while the paired transmitter is connected, and the notice
    // stands in for it otherwise.
    const Case cases[] = {
        { "combo input, condenser", 0, 3, 0, 0, "phantom instrument gain picture", "microphone" },
        { "combo input, instrument", 0, 1, 1, 0, "instrument gain picture", "instrument" },
        { "headset", 1, 2, 0, 0, "gain picture", "microphone" },
        { "receiver, nothing paired", 2, 11, 0, 0, "notice pair picture", "microphone" },
        { "receiver, paired and connected", 2, 11, 0, 1, "gain pair trimora picture", "microphone" },
        { "receiver, transmitter off", 2, 11, 0, 2, "notice pair picture", "microphone" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ChanConfigRig r;
        ASSERT_TRUE(r.synced);
        // The pairing comes before the channel is opened, so the tab is tested on reading a state
        // that already exists.
        if (c.paired != 0)
            pairTransmitter(r, c.paired == 1);
        openStreamingChannel(r, c.channel, c.microphoneType, c.inputType);
        // Within every input's range (the receiver's -24 to 12 dB included): the read-out draws a
        // gain past its input's range at the range's end.
        r.engine->channelProcessing.microphoneGain.set(7);
        // The two gains differ, 7 against 29, so the value on the read-out tells which field it
        // took.
        r.engine->channelProcessing.instrumentGain.set(29);
        auto& tab = streamingTab(r);
        EXPECT_EQ(shownControls(tab), juce::String(c.shown));
        // The wrap in juce::String makes this a comparison of text. Two plain char pointers would
        // be compared by address.
        EXPECT_EQ(tab.gainReadout->gain.get(), juce::String(c.gainField) == "instrument" ? 29 : 7);
        // The notice is also visible with nothing paired, so its wording is what tells a
        // switched-off transmitter from a missing one.
        if (c.paired == 2)
        {
            EXPECT_EQ(tab.wirelessNotice->text, juce::String("TX Disconnected"));
        }
    }
}

// The rule is checked first as a plain function of source and input type, then through the
// read-out's two requests on a live tab.
TEST(StreamingSourceSetup, TheGainStepsStayWithinTheSourcesLimits)
{
    using F = SourceSetupJvx::GainField;
    struct Case
    {
        int source, inputType;
        bool changes;
        F field;
        int lowest, highest;
    };
    // Source 0 picks its field by input type: 0 gives the microphone gain, 1 the instrument gain,
    // and 2 has no gain to change. Source 1 keeps the same rule for either type, and -1 gets the
    // microphone range of 0 to 76.
    const Case cases[] = {
        { 1, 0, true, F::microphone, 0, 40 },   { 1, 1, true, F::microphone, 0, 40 },
        { 2, 3, true, F::microphone, -24, 12 }, { 0, 0, true, F::microphone, 0, 76 },
        { 0, 1, true, F::instrument, 0, 76 },   { 0, 2, false, F::microphone, 0, 0 },
        { -1, 0, true, F::microphone, 0, 76 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.source) + "/" + juce::String(c.inputType));
        const auto rule = SourceSetupJvx::GainRuleFor(c.source, c.inputType);
        EXPECT_EQ(rule.changes, c.changes);
        // Field and limits are not compared for an input without a gain, so the zeros in that row
        // claim nothing.
        if (! c.changes)
            continue;
        EXPECT_EQ(rule.field, c.field);
        EXPECT_EQ(rule.lowest, c.lowest);
        EXPECT_EQ(rule.highest, c.highest);
    }

    // On the tab: steps at both ends of the headset's range stop there.
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    // Channel 1 on source 1 is the headset, whose range in the table above is 0 to 40.
    openStreamingChannel(r, 1, 2);
    auto& tab = streamingTab(r);
    auto& gain = r.engine->channelProcessing.microphoneGain;
    struct Step
    {
        int from, step, to;
    };
    // Each end is tried twice, one step inside it and directly on it: 39 goes up to 40, and 40
    // stays at 40. The sign only chooses which request is sent.
    for (const auto& s : { Step { 39, +1, 40 }, Step { 40, +1, 40 }, Step { 1, -1, 0 }, Step { 0, -1, 0 } })
    {
        SCOPED_TRACE(juce::String(s.from) + " " + juce::String(s.step));
        gain.set(s.from);
        int writes = 0;
        // Connected after the starting value is set, so that set is not counted. The scoped
        // connection ends with each pass, before the counter it refers to goes away.
        sigslot::scoped_connection counted = gain.changed.connect([&](int) { ++writes; });
        (s.step > 0 ? tab.gainReadout->increaseRequested : tab.gainReadout->decreaseRequested)();
        EXPECT_EQ(gain.get(), s.to);
        // A step that cannot move the gain must not write it either: 39 to 40 is one write, 40 to
        // 40 is none.
        EXPECT_EQ(writes, s.from == s.to ? 0 : 1);
        EXPECT_EQ(tab.gainReadout->gain.get(), s.to);
    }
}

// The switch and the microphone type drive each other, so the danger is a loop. Each step records
// what is written to the type and expects exactly one entry.
TEST(StreamingSourceSetup, TheInstrumentSwitchWritesTheTypeAndFollowsItWithoutWritingBack)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    openStreamingChannel(r, 0, 3);
    auto& tab = streamingTab(r);
    auto& type = r.engine->channelProcessing.microphoneType;
    // Type 3 is a condenser, so the steps start with the instrument switch off and the phantom
    // switch shown.
    EXPECT_FALSE(tab.instrumentToggle->toggleState.get());
    EXPECT_TRUE(tab.phantomToggle->isVisible());

    struct Step
    {
        const char* what;
        bool clickSwitch; // else the console changes the type
        int consoleType;
        int expectedType;
        bool switchOn, phantomShown;
        juce::uint32 switchColour;
    };
    // The order matters, as each step starts from the type the one before left: 3, 1, 3, 1, 2.
    // Switching off has to give 3, and the last step shows that the console may also leave the
    // instrument for another type.
    const Step steps[] = {
        { "switch on", true, 0, 1, true, false, 0xff00cbf8 },
        { "switch off: condenser, not line-in", true, 0, 3, false, true, 0xff00b800 },
        { "the console chooses an instrument", false, 1, 1, true, false, 0xff00cbf8 },
        { "the console chooses a dynamic microphone", false, 2, 2, false, true, 0xff00b800 },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.what);
        std::vector<int> written;
        // A new list and connection for each step, so a step sees its own writes only.
        sigslot::scoped_connection heard = type.changed.connect([&](int t) { written.push_back(t); });
        if (s.clickSwitch)
        {
            // triggerClick() only posts the click, so nothing has changed until the posted
            // messages are delivered.
            tab.instrumentToggle->onOffButton->triggerClick();
            ASSERT_TRUE(deliverPosted());
        }
        else
        {
            type.set(s.consoleType);
        }
        // A change from the console that the switch echoed would show as a second entry, {1, 1}
        // where {1} is expected.
        EXPECT_EQ(written, std::vector<int> { s.expectedType }) << "one change, nothing written back";
        EXPECT_EQ(type.get(), s.expectedType);
        EXPECT_EQ(tab.instrumentToggle->toggleState.get(), s.switchOn);
        // Phantom power is offered only while the switch is off, so the two expectations are
        // opposite in each row.
        EXPECT_EQ(tab.phantomToggle->isVisible(), s.phantomShown);
        EXPECT_EQ(tab.instrumentToggle->onOffButton->onGradient.getColour(0).getARGB(), s.switchColour);
        EXPECT_NE(tab.iconDisplay->picture, nullptr);
    }
}

// Checks both directions: a click writes the power, and a change of the power moves the switch.
TEST(StreamingSourceSetup, ThePhantomSwitchFollowsAndWritesTheSourcesPower)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    openStreamingChannel(r, 0, 3);
    auto& power = r.engine->channelProcessing.power;
    // Sets a known start, so the click below has to turn the power on whatever the rig began with.
    power.set(false);
    auto& tab = streamingTab(r);
    EXPECT_FALSE(tab.phantomToggle->toggleState.get());
    // The titles are what assistive technology reads out, so they are held to exact wording.
    EXPECT_EQ(tab.phantomToggle->onOffButton->getTitle(), "Phantom Power");
    EXPECT_EQ(tab.instrumentToggle->onOffButton->getTitle(), "Instrument toggle");

    tab.phantomToggle->onOffButton->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_TRUE(power.get());
    EXPECT_TRUE(tab.phantomToggle->toggleState.get());

    power.set(false);
    // No messages are pumped in between: the switch has to follow within the call that sets the
    // power.
    EXPECT_FALSE(tab.phantomToggle->toggleState.get());
}

// Follows one receiver through connected, switched off, pairing, unpaired and an unknown model.
// Each stage starts from the state the one before left, so they cannot be reordered.
TEST(StreamingSourceSetup, TheReceiverShowsTheTransmitterAndTheConsolesPairing)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    pairTransmitter(r, true, 2);
    r.consoleSets(SvIds::RADIOTX, 0, SvIds::txRecord, true);
    openStreamingChannel(r, 2, 11);
    auto& tab = streamingTab(r);
    auto& display = *tab.iconDisplay;
    EXPECT_TRUE(display.connected.get());
    // The console's percentages become shares of one: 80 gives 0.8 and 60 gives 0.6.
    EXPECT_FLOAT_EQ(display.battery.get(), 0.8f);
    EXPECT_FLOAT_EQ(display.signal.get(), 0.6f);
    EXPECT_TRUE(display.recording.get());
    EXPECT_EQ(display.lastDeviceType, 2);
    EXPECT_NE(display.picture, nullptr);
    // The drawings are indexed from 0, so entry 2 is the one with three bars.
    EXPECT_EQ(display.signalDrawing, display.signalDrawings[2].get()) << "three bars for 0.6";
    EXPECT_EQ(display.overlay, nullptr);
    EXPECT_EQ(tab.pairButton->caption.getText(), "Unpair");

    // The transmitter is switched off: the gain and the Trimora button go, the picture stays.
    r.consoleSets(SvIds::RADIOTX, 0, SvIds::txConnected, false);
    // The display's own flag is awaited, since the checks below read what the tab does after it
    // changes.
    ASSERT_TRUE(pumpUntil([&] { return ! display.connected.get(); }));
    EXPECT_EQ(shownControls(tab), "notice pair picture");
    EXPECT_EQ(tab.wirelessNotice->text, juce::String("TX Disconnected"));
    // The model is remembered while the transmitter is off, which is why its picture can stay.
    EXPECT_EQ(display.lastDeviceType, 2);
    EXPECT_NE(display.picture, nullptr);
    // Half opacity tells a paired transmitter that is off from a connected one, which has no
    // overlay at all.
    EXPECT_FLOAT_EQ(display.overlayOpacity, 0.5f);

    // The console pairs: "Searching..." and the overlay blinking in quarters.
    r.rig.console.state.getOrCreateChildWithName(SvIds::RADIO, nullptr).setProperty(SvIds::radioPair, 2, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return display.pairing.get(); }));
    EXPECT_EQ(tab.pairButton->caption.getText(), "Searching...");
    // With the button disabled, a second request cannot be made from here while one is running.
    EXPECT_FALSE(tab.pairButton->isEnabled());
    EXPECT_TRUE(display.isTimerRunning());
    const float start = display.overlayOpacity;
    std::vector<float> steps;
    // The callback is called by hand and no messages are pumped in this loop, so the real timer
    // cannot slip in an extra step.
    for (int i = 0; i < 4; ++i)
    {
        display.timerCallback();
        steps.push_back(display.overlayOpacity);
    }
    // Four quarters make a full round, so the last opacity is the first one again.
    EXPECT_EQ(steps.back(), start);
    // The opacity wraps, so the plain difference can be negative. Adding 1 before the remainder
    // corrects it: from 0.75 to 0 gives -0.75 + 1 = 0.25, the same step as from 0.25 to 0.5.
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_FLOAT_EQ(std::fmod(steps[i] - (i == 0 ? start : steps[i - 1]) + 1.0f, 1.0f), 0.25f);

    // The pairing ends; the serial is dropped: the generic picture, no blinking.
    r.rig.console.state.getChildWithName(SvIds::RADIO).setProperty(SvIds::radioPair, -1, nullptr);
    r.consoleSets(SvIds::INPUTSOURCE, 2, SvIds::inputWirelessSN, "");
    // The end of the pairing and the dropped serial are two separate changes, so both effects are
    // waited for together.
    ASSERT_TRUE(pumpUntil([&] { return display.lastDeviceType == -1 && ! display.pairing.get(); }));
    EXPECT_FALSE(display.isTimerRunning());
    EXPECT_EQ(tab.pairButton->caption.getText(), "Pair New Device");

    // A transmitter model the application does not know shows no picture.
    pairTransmitter(r, true, 7);
    // The unknown model is still recorded, which proves that the missing picture is not just a
    // change that has yet to arrive.
    ASSERT_TRUE(pumpUntil([&] { return display.lastDeviceType == 7; }));
    EXPECT_EQ(display.picture, nullptr);
}

// Draws the picture and counts its pixels, so the colour is checked as it is painted and not as it
// is stored.
TEST(StreamingSourceSetup, ThePicturesOfTheChannelsAreColouredByTheirSource)
{
    struct Case
    {
        const char* what;
        int channel, microphoneType;
        juce::uint32 colour;
    };
    const Case cases[] = {
        { "instrument", 0, 1, 0xff00cbf8 },
        { "microphone", 0, 3, 0xff00b800 },
        { "headset", 1, 2, 0xff00b800 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ChanConfigRig r;
        ASSERT_TRUE(r.synced);
        openStreamingChannel(r, c.channel, c.microphoneType);
        // The engine's source colour is the same in each row. The instrument's different colour
        // can therefore only come from its microphone type.
        ASSERT_TRUE(pumpUntil([&] { return r.engine->sourceColour.get() == juce::Colour(0xff00b800); }));
        // Messages were pumped since the type was set, so this confirms that the engine has not
        // replaced it.
        ASSERT_EQ(r.engine->channelProcessing.microphoneType.get(), c.microphoneType);
        auto& display = *streamingTab(r).iconDisplay;
        // The display gets a fixed size, and the picture is rebuilt after it, so the drawing is
        // made for the area that is painted.
        display.setSize(345, 250);
        display.UpdateIcon();
        ASSERT_NE(display.picture, nullptr);
        const auto image = snapshot(display, juce::String("streaming-source-") + c.what);
        // The most common opaque colour of the picture is the one it was given.
        std::map<juce::uint32, int> counts;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto p = image.getPixelAt(x, y); p.getARGB() != 0xff000000)
                    ++counts[p.getARGB()];
        // An empty map would make max_element return end(), which must not be dereferenced below.
        ASSERT_FALSE(counts.empty());
        // The entries are compared by their count. The default order would go by the colour value.
        const auto most = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        // Compared as hexadecimal text, so a failure prints readable colours.
        EXPECT_EQ(juce::String::toHexString(most->first), juce::String::toHexString(c.colour));
    }
}

TEST(StreamingSourceSetup, SnapshotOfTheReceiverWithAConnectedTransmitter)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    pairTransmitter(r, true, 2);
    openStreamingChannel(r, 2, 11);
    auto& tab = streamingTab(r);
    // The tab gets its size before anything is measured, because the positions below come from its
    // layout.
    tab.setSize(400, 380);
    auto& display = *tab.iconDisplay;
    // An empty path has no useful centre, and the pixel check would then look at an arbitrary
    // spot.
    ASSERT_FALSE(display.batteryLevel.isEmpty());
    const auto image = snapshot(tab, "streaming-source-receiver");
    // The battery level is in the display's coordinates and the image is in the tab's, so the
    // display's position is added: (20, 30) in a display at (40, 10) is pixel (60, 40).
    const auto level = display.batteryLevel.getBounds().getCentre().toInt() + display.getPosition();
    EXPECT_TRUE(pixelIs(image, level.x, level.y, 0xff00f89a, "streaming-source-receiver", 4));
    // The layout: the switches' row is empty on the receiver, the pair button in it.
    EXPECT_EQ(tab.pairButton->getBounds().getCentreY(), tab.controlRow.getCentreY());
    // The read-out has to lie wholly inside its area; an overlap is not enough.
    EXPECT_TRUE(tab.gainArea.contains(tab.gainReadout->getBounds()));
}

// Starts on a channel with a picture, so that the picture has to be taken away and cannot simply
// have been missing from the start.
TEST(StreamingSourceSetup, AChannelTheConsoleDoesNotHaveShowsNoPictureAndTheComboInputsControls)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    openStreamingChannel(r, 1, 2);
    auto& tab = streamingTab(r);
    ASSERT_NE(tab.iconDisplay->picture, nullptr);
    r.dialog->channelIndex.set(5);
    pumpMessages(50);
    EXPECT_EQ(tab.iconDisplay->picture, nullptr);
    // Without a known source the tab falls back to the same controls that source 0 shows with a
    // condenser microphone.
    EXPECT_EQ(shownControls(tab), "phantom instrument gain picture");
    // The property engine does not take a channel the console's records do not hold: it stays
    // on the channel it had.
    EXPECT_EQ(r.engine->selectedChannel.get(), 1);
}

// The console gives the receiver's channel another source while the tab shows it: the tab and
// its picture show that source's pairing, and a pairing asks for that source.
TEST(StreamingSourceSetup, TheReceiverFollowsTheSourceTheConsoleGivesItsChannel)
{
    ChanConfigRig r;
    ASSERT_TRUE(r.synced);
    pairTransmitter(r, true, 2);
    openStreamingChannel(r, 2, 11);
    auto& tab = streamingTab(r);
    auto& display = *tab.iconDisplay;
    // Confirms the paired start, so that the changes seen after the move come from the move.
    ASSERT_TRUE(display.connected.get());
    ASSERT_EQ(tab.pairButton->caption.getText(), "Unpair");

    // Only the console's record of the channel changes. The dialog is not reopened, so the tab has
    // to notice the new source by itself.
    const auto moveTo = [&](int source) {
        r.consoleSets(SvIds::CHANNEL, 2, SvIds::channelInputSource, source);
        ASSERT_TRUE(r.mirrored(SvIds::CHANNEL, 2, SvIds::channelInputSource, source));
        // (The engine takes the source's settings; its microphone type is set here, as above.)
        pumpMessages(50);
        // Set after the pumping, or the settings the engine takes over from the new source could
        // replace it.
        r.engine->channelProcessing.microphoneType.set(11);
    };
    moveTo(5);
    // Source 5 has no serial number, so the transmitter paired to source 2 must no longer show.
    EXPECT_EQ(tab.pairButton->caption.getText(), "Pair New Device");
    EXPECT_EQ(tab.wirelessNotice->text, juce::String("No Device Paired"));
    EXPECT_FALSE(display.connected.get());
    EXPECT_EQ(display.lastDeviceType, -1);
    tab.pairButton->triggerClick();
    // The request has to carry 5, the source, and not 2, the channel. The default of -1 keeps an
    // absent property from reading as source 0.
    ASSERT_TRUE(pumpUntil([&] {
        return (int) r.rig.console.state.getChildWithName(SvIds::RADIO).getProperty(SvIds::radioPair, -1) == 5;
    }));
    // The pairing is ended before moving back, because the button shows "Searching..." while one
    // is running.
    r.rig.console.state.getChildWithName(SvIds::RADIO).setProperty(SvIds::radioPair, -1, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return r.radio->radioPair.get() == -1; }));

    // Source 2 kept its serial number throughout, so the first state has to return without pairing
    // again.
    moveTo(2);
    EXPECT_EQ(tab.pairButton->caption.getText(), "Unpair");
    EXPECT_TRUE(display.connected.get());
    EXPECT_EQ(display.lastDeviceType, 2);
}
