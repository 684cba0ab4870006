// What one gesture on the large and the compact audio console's pages sends, as a user makes it
// in the real main window (xdotool under openbox), both consoles plugged in for one start: the
// large console chosen by its tile, "Audio Setup" with its tiles, strips, colour picker and link
// buttons, then a strip's channel configuration with its input's phantom power, phase flip, gain
// steps, microphone and colour, its processing switches (leaving the advanced form with either
// answer), tabs and presets (applied, renamed, added, renamed over another with either answer to
// the question, deleted), the echo's and the reverb's knobs and switches, every processor of the
// rack with its knobs and powers, and the ways back and between channels; then
// "Device Configuration",
// "Routing", a custom mix's fader and link button (linked by the console and unlinked too); then the compact console's own audio setup
// and channel configuration. At the console's end every property message is counted, a value
// sent again included: each row gives the messages its gesture sends, each as often as it comes.
#include "console/EffectsParameters.h"
#include "console/FxPresets.h"
#include "console/SyncProperty.h"
#include "transport/QuorVendorId.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/ChanConfigPopup.h"
#include "ui/console/audio_setup/AudioSetupPanel.h"
#include "ui/console/audio_setup/ChanSource.h"
#include "ui/console/audio_setup/ChanStrip.h"
#include "ui/console/audio_setup/ChannelColorPicker.h"
#include "ui/console/audio_setup/LinkButton.h"
#include "ui/console/audio_setup/SourceDragContainer.h"
#include "ui/console/channel_config/ChanConfigCompBase.h"
#include "ui/console/config/DeviceConfigPanel.h"
#include "ui/console/config/RoutingConfig.h"
#include "ui/console/channel_config/ChanConfigVariants.h"
#include "ui/console/channel_config/SourceSetupBravixTamlo.h"
#include "ui/kit/InputGainSetup.h"
#include "ui/console/channel_config/EffectsBasicControls.h"
#include "ui/console/channel_config/PresetSelector.h"
#include "ui/console/channel_config/ProcessingAdvancedControls.h"
#include "ui/console/channel_config/ProcessingBasicControls.h"
#include "ui/console/channel_config/SrcProcessingBravixTamloShared.h"
#include "ui/console/processing/ChanProcSelector.h"
#include "ui/console/processing/ChannelEffects.h"
#include "ui/console/processing/ChannelProcessorComp.h"
#include "ui/console/processing/CompressorControls.h"
#include "ui/console/processing/EQControls.h"
#include "ui/console/processing/HighPassControls.h"
#include "ui/console/processing/PanningControls.h"
#include "ui/console/processing/ProcessorPower.h"
#include "ui/kit/SVDialogComponent.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"

#include "channel_config/ProcessingOnScreen.h"
#include "ui/console/ConsoleGestureTable.h"
#include "ui/console/config/ConfigScreenThroughWindow.h"
#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/ScreenReader.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace consoleGestures {

using namespace tessiv::test;

// Chooses the microphone of `type` in the selector's row as a user does: the row scrolled until its
// button is in view, then a click on it.
void chooseMicrophoneOnScreen(AppOnScreen& app, MicSelector& selector, int type, const char* shot)
{
    // The button is found by its microphone type, not by its place in the row, so a changed order
    // of buttons does not matter. The first button of the type ends the search; a type that no
    // button carries falls through to the failure below.
    for (auto& button : selector.buttons)
        if (button->type == type)
        {
            // The button's left edge is brought to the view's left edge. A viewport does not
            // scroll past its content's end, so a button near the end of the row stops further
            // right; the wait that follows therefore asks where the button came to lie instead of
            // assuming it.
            selector.viewport.setViewPosition(button->getX(), 0);
            // isShowing() stays true for a button that its viewport has scrolled out of sight,
            // since it looks at visibility and not at clipping. The button's centre must also lie
            // within the viewport's screen bounds before the click.
            ASSERT_TRUE(pollWhilePumping([&] {
                return button->isShowing() && selector.viewport.getScreenBounds().contains(button->getScreenBounds().getCentre());
            })) << "the microphone's button is not in view; the screen is in " << app.screenshot(shot).getFullPathName();
            app.click(*button);
            return;
        }
    FAIL() << "no button for microphone type " << type;
}

// The console at rest with its basic processing and two presets (ProcessingOnScreen's), inputs
// 1 to 3 on channels 0 to 2, the USB 2 input on channel 6 and the other channels free.
juce::ValueTree largeConsoleAtRest()
{
    // The shared basic state comes first and is then narrowed, property by property. The helpers
    // below address nodes by their type and position, so the order of the children in this tree is
    // what a path such as CHANNEL[3] in an expected message refers to.
    auto root = consoleWithBasicProcessing();
    // Channels 3 to 8 lose their input here; -1 stands for no input. Channel 9 is left out,
    // because it is set up further down as the channel that holds the USB device's processing.
    for (int i = 3; i < 9; ++i)
        getChildOfTypeAt(root, "CHANNEL", i).setProperty("channelInputSource", -1, nullptr);
    // The two channels that are exchanged hold their voice knobs within 0 to 1.
    for (int i : { 3, 5 })
        getChildOfTypeAt(root, "CHANNEL", i)
            .setProperty("channelDepth", 0.1 * i, nullptr)
            .setProperty("channelSparkle", 0.05 * i, nullptr)
            .setProperty("channelPunch", 0.15 * i, nullptr);
    // Input 3, on channel 2, holds its microphone gain within its steps.
    getChildOfTypeAt(root, "INPUTSOURCE", 2).setProperty("inputMicrophoneGain", 20, nullptr);
    // A device whose processing the application edits on the USB 2 input, which channel 6
    // takes; the device's channel holds the switches the application keeps on for it.
    root.getChildWithName("SYSTEM").setProperty("usbHostOnUsb2", 53, nullptr);
    // This must come after the loop that frees channels 3 to 8, which would otherwise set channel
    // 6 back to -1. The input is number 9, and the device's processing sits on CHANNEL 9, so
    // gestures made in channel 6's dialog are expected on CHANNEL[9].
    getChildOfTypeAt(root, "CHANNEL", 6).setProperty("channelInputSource", 9, nullptr);
    // Its high-pass choice is the lower one, 75 Hz.
    getChildOfTypeAt(root, "CHANNEL", 9)
        .setProperty("channelAdvancedProcessing", true, nullptr)
        .setProperty("channelBypassProcessing", false, nullptr)
        .setProperty("hpfLowerOn", true, nullptr)
        .setProperty("hpfHigherOn", false, nullptr);
    // A user preset, index 3, beside the two fixed ones.
    {
        // The name and one value are set; the other values stay as a newly made preset holds them.
        // With two presets already there, the node is appended at position 2 although its
        // fxPresetIdx is 3: messages name it FXPRESETS[0]/FXPRESET[2], while a channel refers to
        // it as 3.
        SvSyncEffects::ChannelProcessingPreset p;
        p.name = "Custom1";
        p.values[(size_t) SvSyncEffects::ChannelProcessingPreset::depthA] = 0.2f;
        root.getChildWithName("FXPRESETS")
            .appendChild(juce::ValueTree("FXPRESET").setProperty("fxPresetIdx", 3, nullptr).setProperty("fxPresetContents", p.toText(), nullptr),
                         nullptr);
    }
    // Each channel's voice effects, whole, as a console holds them: exchanging two channels
    // exchanges every value of their sets, and a value a set lacked would be filled in by it.
    while (countChildrenOfType(root, "EFFECTS_PARAMETERS") < 10)
        root.appendChild(juce::ValueTree("EFFECTS_PARAMETERS"), nullptr);
    {
        // A ValueTree is a handle to shared data, so the scratch client works on root itself.
        // Constructing an EffectsParameters for a set fills in the properties that the bare node
        // lacks; the object is then thrown away and the filled tree is what remains.
        SyncMultiClient scratch;
        scratch.tree = root;
        for (int k = 0; k < 10; ++k)
            SvSyncEffects::EffectsParameters<false> set(scratch, SyncPath { "EFFECTS_PARAMETERS" }, k, k);
    }
    // The mix node of each source in each output, with every property a routing strip reads
    // and writes.
    int mixes = 0;
    // The nodes that the basic state already brought are counted first, so the loop after this
    // adds just the missing ones and the positions of the existing ones do not shift.
    for (auto child : root)
        if (child.hasType("MIX"))
            ++mixes;
    // A mix node's position is source * 10 + output, so 160 nodes cover sources 0 to 15 with
    // outputs 0 to 9. Source 0 in output 7 is MIX[7], and source 4 in output 7 would be MIX[47].
    for (; mixes < 160; ++mixes)
        root.appendChild(juce::ValueTree("MIX"), nullptr);
    // This runs after the nodes are complete, so that the added ones get their properties too. A
    // property that a node already has is kept; the defaults describe a mix that is neither
    // linked, muted nor disabled, with no request pending.
    for (auto child : root)
        if (child.hasType("MIX"))
            for (const auto& [name, value] : { std::pair<const char*, juce::var> { "mixLevelWithAnchor", "0.5|0.25" },
                                               { "mixLink", false }, { "mixLinkRequest", false }, { "mixUnlinkRequest", false },
                                               { "mixMute", false }, { "mixDisabled", false } })
                if (! child.hasProperty(name))
                    child.setProperty(name, value, nullptr);
    return root;
}

// What exchanging channels a and b sends, as the console holds them now: each setting of each
// channel (its source included) and each value of its effect set that the two hold apart, once,
// with the other's value. With `alike`, the values both hold alike instead: each may be sent
// once, since the exchange schedules every value and the tree may hold it in another type.
std::vector<juce::String> exchangeOf(const juce::ValueTree& root, int a, int b, bool alike = false)
{
    std::vector<juce::String> messages;
    // Goes through x's properties and lists a pair of messages for each one taken: x's node with
    // y's value, then y's node with x's. Depth 0.3 on channel 3 and 0.5 on channel 5 gives 0.5 for
    // CHANNEL[3] and 0.3 for CHANNEL[5]. A property that just y has is not looked at, which is why
    // both nodes should hold the same set.
    const auto exchange = [&](const juce::ValueTree& x, const juce::ValueTree& y, std::initializer_list<const char*> kept) {
        for (int i = 0; i < x.getNumProperties(); ++i)
        {
            // The same name is read from both nodes. Values are compared as their shown text
            // further down, so a number and its text form count as alike even when the tree holds
            // them as different types.
            const auto name = x.getPropertyName(i);
            // A property is passed over when it is in the kept list or when its equality does not
            // match what was asked for. Without alike, equal values give true != false and are
            // skipped, while differing ones are listed; with alike, equal values give true != true
            // and are listed, while differing ones are skipped.
            if (std::any_of(kept.begin(), kept.end(), [&](const char* k) { return name == juce::Identifier(k); })
                || (shown(x[name]) == shown(y[name])) != alike)
                continue;
            messages.push_back(nodeName(x) + "/" + name.toString() + "=" + shown(y[name]));
            messages.push_back(nodeName(y) + "/" + name.toString() + "=" + shown(x[name]));
        }
    };
    // A channel keeps its own index and its panning mode in an exchange; the other properties, the
    // input source among them, change sides. That is how Chat moves from strip 3 to strip 5 in the
    // row that uses this.
    exchange(getChildOfTypeAt(root, "CHANNEL", a), getChildOfTypeAt(root, "CHANNEL", b), { "channelIndex", "channelPanMode" });
    // The effect set is looked up by the channel number in its effectsIdx, not by its position in
    // the tree. When no set carries the number, an invalid tree comes back, which the check below
    // tests for.
    const auto effectsOf = [&](int channel) {
        for (auto child : root)
            if (child.hasType("EFFECTS_PARAMETERS") && (int) child["effectsIdx"] == channel)
                return child;
        return juce::ValueTree();
    };
    // The sets are exchanged just when both channels have one. The effectsIdx property is kept
    // where it is, since it says which channel a set belongs to; exchanging it would undo the
    // exchange of the values.
    if (effectsOf(a).isValid() && effectsOf(b).isValid())
        exchange(effectsOf(a), effectsOf(b), { "effectsIdx" });
    return messages;
}


// A source's wireless microphone chosen from the selector, "Pair New Device", the console
// searching (the button says so and takes no click) and giving up, and the dynamic microphone
// chosen again: the type, the one request for the input's own source code and the type again.
std::vector<GestureRow> wirelessPairRows(AppOnScreen& app, SimulatedConsole& console, SourceSetupBravixTamloShared& setup,
                                         std::function<void(int)> chooseMicrophone, std::function<juce::ValueTree()> input)
{
    // Gives a function, not a list, so that the input's node is looked up when the row is checked.
    // The returned function holds input and t by value because it outlives this call; app, console
    // and setup are held by reference in the rows and must outlive them.
    const auto type = [input](int t) {
        return [input, t] { return std::vector<juce::String> { nodeName(input()) + "/inputMicrophoneType=" + juce::String(t) }; };
    };
    // The rows depend on their order. The pair button shows once the wireless type is chosen, the
    // search starts from that button, and the console's answer in the third row ends the search
    // before the dynamic microphone is chosen again.
    return {
        { "the wireless microphone chosen", [chooseMicrophone, &app, &setup] {
              // Type 11 is the wireless microphone, as type 2 in the last row is the dynamic one.
              // The console's state then has to reach the window before the pair button appears,
              // hence the wait.
              chooseMicrophone(11);
              ASSERT_TRUE(pollWhilePumping([&] { return setup.pairButton->isShowing(); }))
                  << "no \"Pair New Device\"; the screen is in " << app.screenshot("gestures-wireless").getFullPathName();
              EXPECT_EQ(setup.pairButton->caption.getText(), "Pair New Device");
          }, {}, {}, type(11) },
        { "Pair New Device", [&app, &setup] {
              // The expected request carries the number between the brackets of the input's node
              // name: for INPUTSOURCE[2] the part after "[" and before "]" is 2, so the message is
              // RADIO[0]/radioPair=2.
              app.click(*setup.pairButton);
              EXPECT_TRUE(pollWhilePumping([&] { return setup.pairButton->caption.getText() == "Searching..."; }))
                  << "the button does not say it searches; the screen is in " << app.screenshot("gestures-pairing").getFullPathName();
          }, {}, {}, [input] { return std::vector<juce::String> { "RADIO[0]/radioPair=" + juce::String(nodeName(input()).fromFirstOccurrenceOf("[", false, false).upToFirstOccurrenceOf("]", false, false)) }; } },
        { "the console gives up searching", [&app, &console, &setup] {
              // Here the console acts and not the user: the property is written straight into the
              // simulated console's state. The row's empty list asks that the window, while it
              // changes its caption back, sends nothing in return.
              console.state.getChildWithName("RADIO").setProperty("radioPair", -1, nullptr);
              ASSERT_TRUE(pollWhilePumping([&] { return setup.pairButton->caption.getText() == "Pair New Device"; }))
                  << "the button still searches; the screen is in " << app.screenshot("gestures-pairing-over").getFullPathName();
          }, {} },
        { "the dynamic microphone chosen again", [chooseMicrophone] { chooseMicrophone(2); }, {}, {}, type(2) },
    };
}

// From the presets page of channel c's processing tab: the first preset applied, the basic
// knobs dragged, then the advanced form with the chain's compressor (its power and a drag on its
// threshold) and, one step on, the equaliser's mid gain.
void walkPresetsAndProcessors(AppOnScreen& app, SimulatedConsole& console, int c,
                              const std::function<SrcProcessingBravixTamloShared&()>& tab,
                              ChanConfigPopup& dialog, const std::function<ChanConfigCompBase*()>& content, bool whole)
{
    // Asked anew at each use, because content() may give null and the rack's page may not exist
    // yet when the walk begins. The row that first opens the rack therefore waits for a non-null
    // result before it looks at a knob.
    const auto rack = [&]() -> ChannelProcessorComp* { return content() != nullptr ? content()->processorPage.get() : nullptr; };
    // EXPECT records the failure and lets the row go on to its click, so a missing control shows
    // up both here and in the messages that do not come. An ASSERT would leave just this lambda,
    // not the walk.
    const auto shownOrFail = [&](juce::Component& comp) {
        EXPECT_TRUE(pollWhilePumping([&] { return comp.isShowing(); }))
            << "not on show; the screen is in " << app.screenshot("gestures-not-shown").getFullPathName();
    };
    const auto clickShown = [&](juce::Component& comp) {
        shownOrFail(comp);
        app.click(comp);
    };
    const auto centre = [](juce::Component& comp) { return comp.getScreenBounds().getCentre(); };
    // Screen y grows downwards, so taking by away from it moves the pointer up. A negative value
    // drags down: with -40 the drag ends 40 pixels below the knob's centre.
    const auto dragUp = [&](juce::Component& comp, int by) {
        shownOrFail(comp);
        dragWithMouse(app.x, centre(comp), centre(comp) - juce::Point<int>(0, by));
    };
    // The node is fetched at each call, so the rows that use it see the channel as the console
    // holds it at that moment.
    const auto channelNode = [&] { return getChildOfTypeAt(console.state, "CHANNEL", c); };
    // The beginning of a message path for this channel: with c = 2 it is "CHANNEL[2]/", to which
    // the rows add a property's name.
    const auto node = "CHANNEL[" + juce::String(c) + "]/";
    // Takes the preset at position 0 of the console's list and parses its stored text. The
    // expected writes are thus derived from what the console holds, and a change to the presets at
    // rest needs no change here.
    const auto firstPreset = [&] {
        const auto presets = console.state.getChildWithName("FXPRESETS");
        return SvSyncEffects::ChannelProcessingPreset::fromText(getChildOfTypeAt(presets, "FXPRESET", 0)["fxPresetContents"].toString());
    };
    // The walk begins on the presets page, which the caller must have opened. Without a list there
    // is nothing to click on, so the function ends here; the caller sees it by asking for recorded
    // failures after the call.
    ASSERT_TRUE(pollWhilePumping([&] { return tab().presetSelector->isShowing() && ! tab().presetSelector->items.empty(); }))
        << "no presets; the screen is in " << app.screenshot("gestures-presets").getFullPathName();
    // Applying a preset gives two groups. The values that differ from the channel's are messages
    // that must come; those the channel already holds alike are given separately, as messages that
    // may come, as with the exchange of two channels.
    expectMessages(app, console,
                   {
                       { "the first preset applied", [&] { app.click(*tab().presetSelector->items[0]); }, {}, {},
                         [&] { return presetWrites(console.state, c, firstPreset(), 0).changed; },
                         [&] { return presetWrites(console.state, c, firstPreset(), 0).alike; } },
                   });
    // The long part, run for the large console. It leaves the presets page open at its end,
    // because the row after this block starts from there in either case.
    if (whole)
    {
        // A user preset (index 3 on) is renamed by a double click on its name, and deleted by its
        // bin button once the question is answered "Delete".
        const auto presets = [&] { return console.state.getChildWithName("FXPRESETS"); };
        // Turns a preset's index into its node path. Indices and positions part ways: with presets
        // 0, 1 and 3 in the list, index 3 gives FXPRESET[2], and once a preset before it is
        // removed a later one moves up a place.
        const auto presetPath = [&](int index) {
            for (int i = 0; i < presets().getNumChildren(); ++i)
                if ((int) presets().getChild(i)["fxPresetIdx"] == index)
                    return "FXPRESETS[0]/FXPRESET[" + juce::String(i) + "]";
            // For an index that the list does not hold, the path is the one a node appended now
            // would get, which is the number of children: 3 when three presets are there.
            return "FXPRESETS[0]/FXPRESET[" + juce::String(presets().getNumChildren()) + "]";
        };
        // Returns the stored text as the console holds it, or an empty string when no preset has
        // the index. The rows below use the empty string as the sign that a preset is not there
        // yet or has been deleted.
        const auto presetText = [&](int index) {
            for (auto p : presets())
                if ((int) p["fxPresetIdx"] == index)
                    return p["fxPresetContents"].toString();
            return juce::String();
        };
        // Finds the row of the selector's list by preset index. The list owns its items, so the
        // pointer is fetched again for each use instead of being kept over a gesture that adds or
        // removes presets.
        const auto itemOf = [&](int index) -> PresetSelector::PresetItem* {
            for (auto& item : tab().presetSelector->items)
                if (item->index == index)
                    return item.get();
            return nullptr;
        };
        // A double click on a preset's name, the name typed, Return.
        const auto typeName = [&](int index, const char* name) {
            // The item may be missing when an earlier row failed. The ASSERT then leaves this
            // lambda before the pointer is used, and the keys are not typed.
            auto* item = itemOf(index);
            ASSERT_NE(item, nullptr);
            const auto at = item->nameLabel.getScreenBounds().getCentre();
            // Both clicks go out in one xdotool command with 60 ms between them. Two separate
            // commands would leave the gap to the time it takes to start a process, and too long a
            // gap is two single clicks and no double click.
            app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y), "click", "--repeat", "2", "--delay", "60", "1" });
            // The keys go to whatever has the focus, so they must wait for the editor to be open.
            // Sent earlier, they would not reach the name.
            ASSERT_TRUE(pollWhilePumping([&] { return item->nameLabel.isBeingEdited(); }))
                << "no name editor; the screen is in " << app.screenshot("gestures-rename").getFullPathName();
            // Selects the old name so that the typed one replaces it. Without this the new text
            // could be added to what stands there.
            app.x.run({ app.x.xdotool, "key", "ctrl+a" });
            app.x.run({ app.x.xdotool, "type", "--delay", "20", name });
            // Return ends the editing and hands the name over; until then nothing of it concerns
            // the console.
            app.x.run({ app.x.xdotool, "key", "Return" });
        };
        // Preset 3 is applied first, as any click on its row does; the double click that renames it
        // then applies it again, which finds every value alike.
        const auto preset3Writes = [&] { return presetWrites(console.state, c, SvSyncEffects::ChannelProcessingPreset::fromText(presetText(3)), 3); };
        // The expected writes are worked out from preset 3's stored text and the channel as it
        // stands, so the first row lists what the click has to change. The second row builds on
        // it: by then the channel holds the preset's values.
        expectMessages(app, console,
                       {
                           { "preset 3 applied", [&] {
                                 // A missing item ends the gesture here, before it is
                                 // dereferenced; the row then fails with this message instead of a
                                 // crash.
                                 ASSERT_NE(itemOf(3), nullptr);
                                 app.click(itemOf(3)->nameLabel);
                             }, {}, {}, [&] { return preset3Writes().changed; }, [&] { return preset3Writes().alike; } },
                           { "preset 3 renamed \"Mine\"", [&] {
                                 typeName(3, "Mine");
                                 // The row's message contains the preset's stored text in place of
                                 // "@". Waiting until the console's copy carries the new name
                                 // makes sure that the text read for it is the renamed one.
                                 ASSERT_TRUE(pollWhilePumping([&] { return SvSyncEffects::ChannelProcessingPreset::fromText(presetText(3)).name == "Mine"; }));
                             }, { "@" }, [&] { return presetPath(3) + "/fxPresetContents=" + presetText(3); }, {},
                             [&] {
                                 // Both groups are joined into the list of messages that are
                                 // allowed but not demanded. The clicks on the name apply the
                                 // preset again, and how much of that is sent does not matter to
                                 // this row, which demands the new name alone.
                                 auto all = preset3Writes();
                                 all.alike.insert(all.alike.end(), all.changed.begin(), all.changed.end());
                                 return all.alike;
                             } },
                       });
        // "Add preset" saves the channel's processing as "Custom" at the next index, 4: the console
        // hears of the new preset once, with its name and values, and never of a nameless default.
        // Renamed "Mine", which preset 3 carries, it asks first: Cancel keeps both; Overwrite
        // takes preset 3 away and gives preset 4 the name.
        const auto preset4Writes = [&] {
            // As for preset 3, the writes that come from the clicks on preset 4's name are allowed
            // and not required, so the rows below can demand exactly what the renaming itself
            // sends.
            auto all = presetWrites(console.state, c, SvSyncEffects::ChannelProcessingPreset::fromText(presetText(4)), 4);
            all.alike.insert(all.alike.end(), all.changed.begin(), all.changed.end());
            return all.alike;
        };
        const auto nameOf = [&](int index) { return SvSyncEffects::ChannelProcessingPreset::fromText(presetText(index)).name; };
        // The prompt belongs to the form shared by both consoles, so the content is cast to that
        // type. The content must exist by now; a cast of a reference to a type it does not have
        // throws.
        auto& overwrite = *dynamic_cast<ChanConfigBravixTamloShared&>(*content()).overwritePrompt;
        // Answers the question with button 1, "Overwrite", or otherwise with button 2, "Cancel".
        // It returns once the question is gone and the presets are back on show, so that a
        // following row does not click on a page still covered.
        const auto answer = [&](int button) {
            ASSERT_TRUE(pollWhilePumping([&] { return overwrite.isShowing(); }))
                << "no question; the screen is in " << app.screenshot("gestures-overwrite").getFullPathName();
            app.click(button == 1 ? *overwrite.getContent().button1 : *overwrite.getContent().button2);
            ASSERT_TRUE(pollWhilePumping([&] { return ! overwrite.isShowing() && tab().presetSelector->isShowing(); }))
                << "the presets did not come back; the screen is in " << app.screenshot("gestures-overwrite-back").getFullPathName();
        };
        expectMessages(app, console,
                       {
                           { "Add preset", [&] {
                                 clickShown(*tab().addPresetButton);
                                 // Two things have to arrive: the row in the window's list and the
                                 // text in the console's state. The checks after the gesture parse
                                 // that text, and the path of the new node depends on its being
                                 // there.
                                 ASSERT_TRUE(pollWhilePumping([&] { return itemOf(4) != nullptr && presetText(4).isNotEmpty(); }))
                                     << "no new preset; the screen is in " << app.screenshot("gestures-add-preset").getFullPathName();
                             }, {}, {}, {}, {},
                             [&] {
                                 using P = SvSyncEffects::ChannelProcessingPreset;
                                 // Reads back what was stored and compares it with the channel:
                                 // its name, one voice knob of each kind checked and the advanced
                                 // switch. This shows that the preset holds the channel's present
                                 // settings and not a preset's defaults.
                                 const auto made = P::fromText(presetText(4));
                                 EXPECT_EQ(made.name, "Custom");
                                 EXPECT_EQ(shown(made.number(P::depthA)), shown(channelNode()["channelDepth"]));
                                 EXPECT_EQ(shown(made.number(P::punchB)), shown(channelNode()["channelPunch"]));
                                 EXPECT_EQ(made.flag(P::channelAdvancedProcessing), (bool) channelNode()["channelAdvancedProcessing"]);
                                 // A line with a leading plus stands for an added node, with its
                                 // properties after the path. With presets 0, 1 and 3 there, the
                                 // new one lands at position 3, so the path ends in FXPRESET[3]
                                 // while fxPresetIdx is 4.
                                 return std::vector<juce::String> { "+" + presetPath(4) + " fxPresetContents=" + presetText(4) + " fxPresetIdx=4" };
                             } },
                           { "preset 4 renamed \"Mine\", Cancel", [&] {
                                 typeName(4, "Mine");
                                 answer(2);
                                 // After Cancel the typed text must be gone from the label as well
                                 // as from the console: the label shows the old name again, and
                                 // both stored presets keep theirs.
                                 EXPECT_EQ(itemOf(4)->nameLabel.getText(), "Custom");
                                 EXPECT_EQ(nameOf(4), "Custom");
                                 EXPECT_EQ(nameOf(3), "Mine");
                             }, {}, {}, {}, preset4Writes, [] { return std::vector<juce::String> {}; } },
                           { "preset 4 renamed \"Mine\", Overwrite", [&] {
                                 typeName(4, "Mine");
                                 answer(1);
                                 // Both effects of Overwrite are awaited together. Preset 3, at
                                 // position 2, is removed, which is the line with the leading
                                 // minus below; preset 4 then moves from position 3 to position 2,
                                 // and later rows find it there.
                                 ASSERT_TRUE(pollWhilePumping([&] { return itemOf(3) == nullptr && nameOf(4) == "Mine"; }))
                                     << "preset 3 is still there or preset 4 kept its name";
                             }, { "@" }, [&] { return presetPath(4) + "/fxPresetContents=" + presetText(4); }, {}, preset4Writes,
                             [] { return std::vector<juce::String> { "-FXPRESETS[0]/FXPRESET[2]" }; } },
                       });
        {
            // This question belongs to the window's content and not to the dialog, so its going
            // away does not say that the dialog is back; the helper below asks for both.
            auto& question = *app.content().deletePresetPop;
            // Opens the question for preset 4 and stops there. Both rows share it and differ in
            // the button they press afterwards: button 1 deletes, button 2 cancels.
            const auto bin = [&] {
                auto* item = itemOf(4);
                ASSERT_NE(item, nullptr);
                clickShown(*item->deleteButton);
                ASSERT_TRUE(pollWhilePumping([&] { return question.isShowing(); }))
                    << "no question; the screen is in " << app.screenshot("gestures-delete").getFullPathName();
            };
            // The question must be gone and both the dialog and its preset list on show again.
            // Without the wait, the checks that follow would look at a list that is still hidden.
            const auto presetsPageBack = [&] {
                ASSERT_TRUE(pollWhilePumping([&] { return ! question.isShowing() && dialog.isShowing() && tab().presetSelector->isShowing(); }))
                    << "the presets did not come back; the screen is in " << app.screenshot("gestures-delete-back").getFullPathName();
            };
            expectMessages(app, console,
                           {
                               { "preset 4's bin, Cancel", [&] {
                                     bin();
                                     app.click(*question.getContent().button2);
                                     presetsPageBack();
                                     // Cancel must leave the item in the list. The row's empty
                                     // lists say the same for the console: no write and no removed
                                     // node.
                                     EXPECT_NE(itemOf(4), nullptr) << "Cancel deleted the preset";
                                 }, {}, {}, {}, {}, [] { return std::vector<juce::String> {}; } },
                               { "preset 4's bin, Delete", [&] {
                                     bin();
                                     app.click(*question.getContent().button1);
                                     presetsPageBack();
                                     // The preset must go from the window's list and from the
                                     // console's state. Its node stood at position 2 after preset
                                     // 3 was overwritten, hence the same FXPRESET[2] as in the row
                                     // that removed preset 3.
                                     EXPECT_TRUE(pollWhilePumping([&] { return itemOf(4) == nullptr && presetText(4).isEmpty(); }))
                                         << "the preset is still there";
                                 }, {}, {},
                                 // The channels that used it are left without a preset.
                                 [&] {
                                     // Worked out from the channels as they are before the
                                     // deletion: one that holds 4 as its current preset is
                                     // expected to get -1. Read after the deletion, the list would
                                     // come out empty, since those channels would hold -1 by then.
                                     std::vector<juce::String> cleared;
                                     for (int j = 0; j < 9; ++j)
                                         if ((int) getChildOfTypeAt(console.state, "CHANNEL", j)["channelCurrentFxPreset"] == 4)
                                             cleared.push_back("CHANNEL[" + juce::String(j) + "]/channelCurrentFxPreset=-1");
                                     return cleared;
                                 }, {}, [] { return std::vector<juce::String> { "-FXPRESETS[0]/FXPRESET[2]" }; } },
                           });
        }
    }
    expectMessages(app, console,
                   {
                       // Back by the presets toggle, or by the processing tab when the page shows it.
                       { "back to processing", [&] {
                             // The page offers one of two ways back, depending on whether the
                             // processing tab is visible beside the presets. Neither sends
                             // anything, so the row expects no message either way.
                             if (tab().processingTab->isVisible())
                                 clickShown(*tab().processingTab);
                             else
                                 clickShown(*tab().presetsToggle);
                         }, {} },
                   });
    // A drag's row names the property and gives no value, since the values passed on the way
    // depend on the mouse's steps. The three knobs are addressed by position: 0 is Depth, 1
    // Sparkle and 2 Punch.
    expectDrags(app, console,
                {
                    { "Depth dragged up", [&] { dragUp(tab().basicControls->knobs[0]->slider, 50); }, node + "channelDepth" },
                    { "Sparkle dragged up", [&] { dragUp(tab().basicControls->knobs[1]->slider, 40); }, node + "channelSparkle" },
                    { "Punch dragged up", [&] { dragUp(tab().basicControls->knobs[2]->slider, 30); }, node + "channelPunch" },
                });
    expectMessages(app, console,
                   {
                       { "Advanced", [&] { clickShown(*tab().advancedToggle); }, { node + "channelAdvancedProcessing=1" } },
                       { "the chain's compressor", [&] {
                             // The chain's buttons are addressed by place. The rows of this test
                             // use 0 for the high-pass filter, 2 for the gate, 3 for the
                             // compressor, 5 for the exciter and 7 for panning; a changed order of
                             // the chain has to be followed in all of these.
                             clickShown(*tab().advancedControls->chainButtons[3]);
                             // The rack is asked for twice on purpose: it may still be null right
                             // after the click, and the first test keeps the second from
                             // dereferencing it. The knobs can be dragged once the threshold is on
                             // show.
                             ASSERT_TRUE(pollWhilePumping([&] { return rack() != nullptr && rack()->compressorControls->threshold->isShowing(); }))
                                 << "no compressor; the screen is in " << app.screenshot("gestures-compressor").getFullPathName();
                         }, {} },
                       { "the compressor's power", [&] { clickShown(*rack()->processorPower->powerButton); }, {},
                         {}, [&] { return std::vector<juce::String> { node + "compressorOn=" + ((bool) channelNode()["compressorOn"] ? "0" : "1") }; } },
                       { "the compressor's power again", [&] { clickShown(*rack()->processorPower->powerButton); }, {},
                         {}, [&] { return std::vector<juce::String> { node + "compressorOn=" + ((bool) channelNode()["compressorOn"] ? "0" : "1") }; } },
                   });
    // These two drags run for both consoles. They need the rack open at the compressor, which the
    // row before them left it at, with its power switched twice and so back where it was.
    expectDrags(app, console,
                {
                    { "THRESHOLD dragged up", [&] { dragUp(*rack()->compressorControls->threshold, 50); }, node + "compressorThreshold" },
                    { "GAIN dragged up", [&] { dragUp(*rack()->compressorControls->gain, 40); }, node + "compressorGain" },
                });
    // The rest of the compressor's knobs, dragged for the large console alone. The rack stays on
    // the compressor, so the step to the next processor below starts from the same place in both
    // walks.
    if (whole)
        expectDrags(app, console,
                    {
                        { "RATIO dragged up", [&] { dragUp(*rack()->compressorControls->ratio, 40); }, node + "compressorRatio" },
                        { "ATTACK dragged up", [&] { dragUp(*rack()->compressorControls->attack, 40); }, node + "compressorAttack" },
                        { "RELEASE dragged up", [&] { dragUp(*rack()->compressorControls->release, 40); }, node + "compressorRelease" },
                    });
    expectMessages(app, console,
                   { { "Next processor", [&] {
                           clickShown(*rack()->selector->nextButton);
                           // One step on from the compressor comes the equaliser. Its mid gain is
                           // awaited because it is the knob that the next drag takes hold of.
                           ASSERT_TRUE(pollWhilePumping([&] { return rack()->eqControls->midGain->isShowing(); }))
                               << "no equaliser; the screen is in " << app.screenshot("gestures-eq").getFullPathName();
                       }, {} } });
    // Gives a function that expects the opposite of what the console holds, so it has to be called
    // before the click: with eqOn at 1 it gives "eqOn=0", and for the second click "eqOn=1". The
    // property is held by value, because the parameter is gone once flip has returned.
    const auto flip = [&](const char* property) {
        return [&, property] {
            return std::vector<juce::String> { node + property + "=" + ((bool) channelNode()[property] ? "0" : "1") };
        };
    };
    expectDrags(app, console,
                {
                    { "MID GAIN dragged up", [&] { dragUp(*rack()->eqControls->midGain, 50); }, node + "eqMidGain" },
                });
    // From here the large console's walk goes on round the ring of processors. It ends inside the
    // rack, as the short walk does, so that "Next channel" is tried from there in both.
    if (whole)
    {
        // The low and the high band each show their gain or their Q, as the console-wide swap holds
        // them: the knob on show is dragged, and sends its own property.
        const auto shownOfBand = [&](juce::Component& gain, juce::Component& q, const char* gainName, const char* qName) {
            // Chooses the component and its property together, so the drag and the expected path
            // cannot part. When the gain is not on show the Q is taken without asking; the drag
            // then waits for it to show and reports it if it does not.
            return gain.isShowing() ? std::pair<juce::Component*, juce::String> { &gain, node + gainName }
                                    : std::pair<juce::Component*, juce::String> { &q, node + qName };
        };
        // The choice is made once, here, with the equaliser already on show. Made before the rack
        // reached the equaliser, it would find neither knob showing and would settle on the Q.
        const auto low = shownOfBand(*rack()->eqControls->lowGain, *rack()->eqControls->lowQ, "eqLowGain", "eqLowQ");
        const auto high = shownOfBand(*rack()->eqControls->highGain, *rack()->eqControls->highQ, "eqHighGain", "eqHighQ");
        // The component may be the gain or the Q, and the expected path comes from the same pair.
        // If the low band shows its Q, the first row drags that knob and expects "eqLowQ" for the
        // channel.
        expectDrags(app, console,
                    {
                        { "LOW GAIN or Q dragged up", [&] { dragUp(*low.first, 40); }, low.second },
                        { "HIGH GAIN or Q dragged down", [&] { dragUp(*high.first, -40); }, high.second },
                        { "MID BELL dragged up", [&] { dragUp(*rack()->eqControls->midBell, 40); }, node + "eqMidBell" },
                    });
        // The equaliser's band powers and its own, each click one flag, then back.
        expectMessages(app, console,
                       {
                           { "Equalizer Low Power", [&] { clickShown(*rack()->eqPower->lowButton); }, {}, {}, flip("eqLowOn") },
                           { "Equalizer Low Power again", [&] { clickShown(*rack()->eqPower->lowButton); }, {}, {}, flip("eqLowOn") },
                           { "Equalizer Mid Power", [&] { clickShown(*rack()->eqPower->midButton); }, {}, {}, flip("eqMidOn") },
                           { "Equalizer Mid Power again", [&] { clickShown(*rack()->eqPower->midButton); }, {}, {}, flip("eqMidOn") },
                           { "Equalizer High Power", [&] { clickShown(*rack()->eqPower->highButton); }, {}, {}, flip("eqHighOn") },
                           { "Equalizer High Power again", [&] { clickShown(*rack()->eqPower->highButton); }, {}, {}, flip("eqHighOn") },
                           { "Equalizer Power", [&] { clickShown(*rack()->eqPower->eqButton); }, {}, {}, flip("eqOn") },
                           { "Equalizer Power again", [&] { clickShown(*rack()->eqPower->eqButton); }, {}, {}, flip("eqOn") },
                       });
        // Round the ring from the equaliser: the exciter, panning, the high-pass filter, the
        // de-esser and the gate, each knob dragged.
        const auto nextProcessor = [&](const char* what, const std::function<juce::Component&()> shownKnob) {
            // Builds a row that steps on and waits for a knob of the processor that should come.
            // The row outlives this call, so the caption and the knob's getter are held by value;
            // the getter is called after the click, when the rack shows the new processor.
            return GestureRow { what, [&, what, shownKnob] {
                                   clickShown(*rack()->selector->nextButton);
                                   ASSERT_TRUE(pollWhilePumping([&] { return shownKnob().isShowing(); }))
                                       << what << " shows no knob; the screen is in " << app.screenshot("gestures-ring").getFullPathName();
                               }, {} };
        };
        // From the equaliser the next step is the exciter. The step is a list of its own because
        // the drags that follow are checked by another function and need the processor on show.
        expectMessages(app, console, { nextProcessor("Next processor: the exciter", [&]() -> juce::Component& { return *rack()->exciterControls->harmonicsRotary; }) });
        // Caption and property do not share their words here: HARMONICS is sent as sorvikLXMix and
        // DRIVE as sorvikDXDrive. The two TUNE knobs differ in the middle of the property's name,
        // LX for the one and DX for the other.
        expectDrags(app, console,
                    {
                        { "LUMEXA TUNE dragged up", [&] { dragUp(*rack()->exciterControls->lumexaTune, 40); }, node + "sorvikLXTune" },
                        { "HARMONICS dragged up", [&] { dragUp(*rack()->exciterControls->harmonicsRotary, 40); }, node + "sorvikLXMix" },
                        { "DRIVE dragged up", [&] { dragUp(*rack()->exciterControls->driveRotary, 40); }, node + "sorvikDXDrive" },
                        { "DUNVEX TUNE dragged up", [&] { dragUp(*rack()->exciterControls->dunvexTune, 40); }, node + "sorvikDXTune" },
                    });
        // The rack has one power button, which serves the processor on show: the same component
        // that switched compressorOn earlier sends sorvikOn here. Which flag is expected therefore
        // depends on how far the walk has stepped round the ring.
        expectMessages(app, console,
                       {
                           { "the exciter's power", [&] { clickShown(*rack()->processorPower->powerButton); }, {}, {}, flip("sorvikOn") },
                           { "the exciter's power again", [&] { clickShown(*rack()->processorPower->powerButton); }, {}, {}, flip("sorvikOn") },
                           nextProcessor("Next processor: panning", [&]() -> juce::Component& { return *rack()->panningControls->panRotary; }),
                       });
        // A channel with this single PAN knob sends channelPan. The stereo input further down in
        // the test shows two knobs in the same place, with a property for each side.
        expectDrags(app, console, { { "PAN dragged up", [&] { dragUp(*rack()->panningControls->panRotary, 30); }, node + "channelPan" } });
        expectMessages(app, console, { nextProcessor("Next processor: the high-pass filter", [&]() -> juce::Component& { return *rack()->highPassControls->frequency; }) });
        // Both knobs are the channel's own filter settings. A channel that edits a USB device's
        // processing shows two fixed choices in this editor instead, which has its own rows later.
        expectDrags(app, console,
                    {
                        { "FREQUENCY dragged up", [&] { dragUp(*rack()->highPassControls->frequency, 40); }, node + "hpfFrequency" },
                        { "SLOPE dragged up", [&] { dragUp(*rack()->highPassControls->slope, 60); }, node + "hpfSlope" },
                    });
        // The power is switched twice so that the filter is left as it was found, and the last row
        // of the list steps on to the de-esser for the drags that follow.
        expectMessages(app, console,
                       {
                           { "the high-pass filter's power", [&] { clickShown(*rack()->processorPower->powerButton); }, {}, {}, flip("hpfOn") },
                           { "the high-pass filter's power again", [&] { clickShown(*rack()->processorPower->powerButton); }, {}, {}, flip("hpfOn") },
                           nextProcessor("Next processor: the de-esser", [&]() -> juce::Component& { return *rack()->deEssControls->threshold; }),
                       });
        // The properties carry the deesser prefix, although the knobs bear the same captions as
        // the compressor's. Threshold, ratio, attack, release and gain exist in both, so a drag
        // that reached the wrong processor would show up as a wrong path.
        expectDrags(app, console,
                    {
                        { "de-esser THRESHOLD dragged down", [&] { dragUp(*rack()->deEssControls->threshold, -40); }, node + "deesserThreshold" },
                        { "de-esser RATIO dragged up", [&] { dragUp(*rack()->deEssControls->ratio, 40); }, node + "deesserRatio" },
                        { "de-esser ATTACK dragged up", [&] { dragUp(*rack()->deEssControls->attack, 40); }, node + "deesserAttack" },
                        { "de-esser RELEASE dragged up", [&] { dragUp(*rack()->deEssControls->release, 40); }, node + "deesserRelease" },
                        { "de-esser GAIN dragged up", [&] { dragUp(*rack()->deEssControls->gain, 40); }, node + "deesserGain" },
                        { "de-esser FREQUENCY dragged up", [&] { dragUp(*rack()->deEssControls->frequency, 40); }, node + "deesserFrequency" },
                    });
        // As with the other processors, the flag is flipped and flipped back, and the step at the
        // end brings the gate on show.
        expectMessages(app, console,
                       {
                           { "the de-esser's power", [&] { clickShown(*rack()->processorPower->powerButton); }, {}, {}, flip("deesserOn") },
                           { "the de-esser's power again", [&] { clickShown(*rack()->processorPower->powerButton); }, {}, {}, flip("deesserOn") },
                           nextProcessor("Next processor: the gate", [&]() -> juce::Component& { return *rack()->noiseGateControls->threshold; }),
                       });
        // The gate is the last processor of this round. Its threshold, attack and release again
        // share their captions with other processors, and the noiseGate prefix tells them apart.
        expectDrags(app, console,
                    {
                        { "gate THRESHOLD dragged up", [&] { dragUp(*rack()->noiseGateControls->threshold, 40); }, node + "noiseGateThreshold" },
                        { "gate HYSTERESIS dragged up", [&] { dragUp(*rack()->noiseGateControls->hysteresis, 40); }, node + "noiseGateHysteresis" },
                        { "gate RANGE dragged up", [&] { dragUp(*rack()->noiseGateControls->range, 40); }, node + "noiseGateRange" },
                        { "gate ATTACK dragged up", [&] { dragUp(*rack()->noiseGateControls->attack, 40); }, node + "noiseGateAttack" },
                        { "gate HOLD dragged up", [&] { dragUp(*rack()->noiseGateControls->hold, 40); }, node + "noiseGateHold" },
                        { "gate RELEASE dragged up", [&] { dragUp(*rack()->noiseGateControls->release, 40); }, node + "noiseGateRelease" },
                    });
        // After the power's two clicks the ring is walked one step backwards. From the gate that
        // leads to the de-esser, which shows that "Previous" undoes the last "Next"; neither step
        // writes anything.
        expectMessages(app, console,
                       {
                           { "the gate's power", [&] { clickShown(*rack()->processorPower->powerButton); }, {}, {}, flip("noiseGateOn") },
                           { "the gate's power again", [&] { clickShown(*rack()->processorPower->powerButton); }, {}, {}, flip("noiseGateOn") },
                           { "Previous processor: the de-esser", [&] {
                                 clickShown(*rack()->selector->previousButton);
                                 ASSERT_TRUE(pollWhilePumping([&] { return rack()->deEssControls->threshold->isShowing(); }))
                                     << "no de-esser; the screen is in " << app.screenshot("gestures-previous").getFullPathName();
                             }, {} },
                       });
    }
    // "Next channel" leaves the rack for the next channel with a source.
    expectMessages(app, console,
                   { { "Next channel", [&] {
                           // The new channel is read from the dialog after the click and put in
                           // place of "@", because it depends on which channels have a source.
                           // From channel 2 it is 6 on the large console, where 3 to 5 are free,
                           // and 3 on the compact one, where Chat sits on strip 3. The close
                           // button on show tells that the rack was left.
                           clickShown(*content()->nextButton);
                           ASSERT_TRUE(pollWhilePumping([&] { return dialog.channelIndex.get() != c && content()->closeButton->isShowing(); }))
                               << "still on the rack; the screen is in " << app.screenshot("gestures-next").getFullPathName();
                       }, { "SYSTEM[0]/systemChannelSelected=@" }, [&] { return juce::String(dialog.channelIndex.get()); } },
                     { "Previous channel", [&] {
                           // Going back must lead to the channel the walk started from, so the
                           // number is known and written out. The callers rely on it: the dialog
                           // is left open on channel c.
                           clickShown(*content()->previousButton);
                           ASSERT_TRUE(pollWhilePumping([&] { return dialog.channelIndex.get() == c; }))
                               << "not back on channel " << c << "; the screen is in " << app.screenshot("gestures-previous-channel").getFullPathName();
                       }, { "SYSTEM[0]/systemChannelSelected=" + juce::String(c) } } });
}

// From the home page: "Device Configuration", "Routing", output `output`'s button and "Custom";
// then strip 1's fader dragged and its link button round its three states, as the console holds
// the strip's mix node before each click.
void walkRouting(AppOnScreen& app, SimulatedConsole& console, int output)
{
    // The helper fills this pointer. If it fails, the macro ends the function before the reference
    // below is taken from a pointer that is still null.
    DeviceConfigPanel* shownScreen = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDeviceConfigurationFromHome(app, shownScreen));
    auto& screen = *shownScreen;
    // Looks for the page's button by its type among the children of the column's list. The static
    // cast takes it as given that the list holds nothing but these buttons; a child of another
    // kind would have to be sorted out here first.
    const auto pageButton = [&](ConfigButtonType type) -> juce::Component* {
        for (auto* c : screen.pageColumn->list.getChildren())
            if (static_cast<ConfigTypeSelectPanel::ConfigSelectButton*>(c)->type == type)
                return c;
        return nullptr;
    };
    // The ASSERT leaves this lambda without clicking when the component does not show. It does not
    // end the surrounding function, which is why the failures are asked for again after the rows.
    const auto clickShown = [&](juce::Component& c) {
        ASSERT_TRUE(pollWhilePumping([&] { return c.isShowing(); }))
            << "not on show; the screen is in " << app.screenshot("gestures-not-shown").getFullPathName();
        app.click(c);
    };
    // The rows lead one level deeper at a time, and each waits for the control that the next one
    // needs. Up to "Custom" they are mere navigation and send nothing.
    expectMessages(app, console,
                   {
                       { "the Output tab", [&] { clickShown(*screen.tabs[0]); }, {} },
                       { "Routing", [&] {
                             auto* routingButton = pageButton(ConfigButtonType::Routing);
                             ASSERT_NE(routingButton, nullptr);
                             clickShown(*routingButton);
                             // The page must be on show and also marked as active. Waiting for
                             // both keeps the next row from clicking while the page is still being
                             // brought up.
                             ASSERT_TRUE(pollWhilePumping([&] { return screen.routingPage->isShowing() && screen.routingPage->active.get(); }))
                                 << "no routing page; the screen is in " << app.screenshot("gestures-routing").getFullPathName();
                         }, {} },
                       { "the output's button", [&] {
                             // The number is the output's place in the page's buttons and also in
                             // the console's nodes: with output 7 the later choice of "Custom" is
                             // expected as MIXMINUSES[7]/outputMixMinus=2.
                             clickShown(*screen.routingPage->outputButtons[(size_t) output]);
                             ASSERT_TRUE(pollWhilePumping([&] { return screen.routingPage->mixesPanel->customButton->isShowing(); }));
                         }, {} },
                       { "Custom", [&] {
                             clickShown(*screen.routingPage->mixesPanel->customButton);
                             ASSERT_TRUE(pollWhilePumping([&] { return screen.routingPage->mixesPanel->strips[0]->fader.isShowing(); }))
                                 << "no strips; the screen is in " << app.screenshot("gestures-custom").getFullPathName();
                         }, { "MIXMINUSES[" + juce::String(output) + "]/outputMixMinus=2" } },
                   });
    // An ASSERT inside a row's lambda ends the row and nothing more. This check ends the walk
    // before the strips, which may not be on show, are used; it also reacts to failures from
    // earlier in the test.
    if (::testing::Test::HasFailure())
        return;
    // The first strip has index 0 and is called strip 1 in the captions. It belongs to channel 0,
    // whose source decides which mix node it works on.
    auto& strip = *screen.routingPage->mixesPanel->strips[0];
    // Read now and not assumed, because linking and unlinking the inputs changed channel 0's
    // source earlier. After the unlink it is source 0 again.
    const int source = (int) getChildOfTypeAt(console.state, "CHANNEL", 0)["channelInputSource"];
    // Without a source the sum below would be nonsense: -1 * 10 + 7 gives -3, which is no position
    // of a node.
    ASSERT_GE(source, 0) << "channel 1 has no source";
    // Source 0 in output 7 gives 0 * 10 + 7, so the strip is expected to write to MIX[7].
    const auto mixNode = "MIX[" + juce::String(source * 10 + output) + "]";
    expectDrags(app, console,
                { { "strip 1's fader dragged up", [&] {
                       // The drag starts at the fader's present value and not at its middle, since
                       // the knob has to be under the pointer when the button goes down. The
                       // lambda turns a value into the screen point at which the slider draws it.
                       auto& slider = strip.fader.slider;
                       const auto at = [&](double v) {
                           return juce::Point<int>(slider.getScreenX() + slider.getWidth() / 2,
                                                   slider.getScreenY() + juce::roundToInt(slider.getPositionOfValue(v)));
                       };
                       // The drag goes up by 0.2 of the slider's range of values and stops at its
                       // maximum: from 0.5 it would end at 0.7, and from a value less than 0.2
                       // below the top it ends at the top.
                       dragWithMouse(app.x, at(slider.getValue()), at(std::min(slider.getMaximum(), slider.getValue() + 0.2)));
                   }, mixNode + "/mixLevelWithAnchor" } });
    // What a click on the link button sends, from the state the console holds: linked asks to
    // unlink, disabled asks to link and enables, unlinked disables.
    const auto linkClick = [&] {
        // Decided from the node as it stands before the click, with the link first: a linked mix
        // asks to be unlinked whatever its disabled flag says. Just for an unlinked mix does that
        // flag choose between linking with enabling and disabling.
        const auto node = getChildOfTypeAt(console.state, "MIX", source * 10 + output);
        if ((bool) node["mixLink"])
            return std::vector<juce::String> { mixNode + "/mixUnlinkRequest=signal 1" };
        if ((bool) node["mixDisabled"])
            return std::vector<juce::String> { mixNode + "/mixLinkRequest=signal 1", mixNode + "/mixDisabled=0" };
        return std::vector<juce::String> { mixNode + "/mixDisabled=1" };
    };
    // Writes the link into the console's own state, as its answer to a request, and waits until
    // the strip has taken it over. The next row's expectation is read from the console, so a click
    // made before the window followed would be judged against a state that the window did not have
    // yet.
    const auto consoleLinks = [&](bool linked) {
        getChildOfTypeAt(console.state, "MIX", source * 10 + output).setProperty("mixLink", linked, nullptr);
        ASSERT_TRUE(pollWhilePumping([&] { return strip.mix.has_value() && strip.mix->mixLink.get() == linked; }))
            << "the window did not follow the console's link; the screen is in " << app.screenshot("gestures-linked").getFullPathName();
    };
    // From an unlinked, enabled mix the clicks go round: the first sends mixDisabled=1, the second
    // the link request with mixDisabled=0. Once the console has linked, the third sends the unlink
    // request, and after the console has unlinked, the fourth sends mixDisabled=1 again.
    expectMessages(app, console,
                   {
                       { "strip 1's link button", [&] { clickShown(strip.linkButton); }, {}, {}, linkClick },
                       { "strip 1's link button again", [&] { clickShown(strip.linkButton); }, {}, {}, linkClick },
                       // The console answers the request as a console does; the window writes
                       // nothing back, and its next click asks to unlink.
                       { "the console links the mix", [&] { consoleLinks(true); }, {} },
                       { "strip 1's link button, linked", [&] { clickShown(strip.linkButton); }, {}, {}, linkClick },
                       { "the console unlinks the mix", [&] { consoleLinks(false); }, {} },
                       { "strip 1's link button a third time", [&] { clickShown(strip.linkButton); }, {}, {}, linkClick },
                   });
}

// One test holds the whole walk, since its parts build on each other: the strips, inputs and
// presets stay as earlier rows left them, and later expectations count on that. A row taken out or
// moved can change what the following ones send.
TEST(ConsoleGesturesOnScreen, AudioSetupAndChannelProcessingSendEachWriteOnce)
{
    // When this gives false the body ends at once and no gesture is made in this process.
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    // Both consoles are plugged in before the application starts, and each keeps its own state and
    // is asked for its own messages. The references stay in use to the end of the test.
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 0x30, "BRAVIX-G", "bravix-g" });
    // The state is loaded before the start, so the application finds it complete when it connects.
    // Both consoles get a tree of their own from a separate call, and a gesture on one does not
    // alter the other's.
    console.loadState(largeConsoleAtRest());
    auto& compact = app.plug<SimulatedConsole>({ QuorVendorId, 0x4F, "TAMLO-G", "tamlo-g" });
    compact.loadState(largeConsoleAtRest());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("BRAVIX-G"));

    // This object holds the pages of whichever console is current. Its homePage and audioSetupPage
    // are read again after the compact console is chosen.
    auto& host = *app.host().bravixSettings;
    // The page is made some time after the start, so the pointer is tested first and the component
    // afterwards.
    ASSERT_TRUE(pollWhilePumping([&] { return host.homePage != nullptr && host.homePage->isShowing(); }))
        << "no home page; the screen is in " << app.screenshot("gestures-no-home").getFullPathName();
    auto* home = dynamic_cast<BravixHomePanelBravixTamlo*>(host.homePage.get());
    ASSERT_NE(home, nullptr);
    // The button is there before it can be used; a click on it while it is disabled would do
    // nothing and the next wait would run out.
    ASSERT_TRUE(pollWhilePumping([&] { return home->audioSetupButton->isEnabled(); }));
    ASSERT_TRUE(app.consoleLinkDrained());
    app.click(*home->audioSetupButton);
    // The page counts as ready when it has its nine strips and the tile of source 8, which is Chat
    // and the first thing to be dragged. The pointer tests come first, since the page is made by
    // the click above.
    ASSERT_TRUE(pollWhilePumping([&] {
        return host.audioSetupPage != nullptr && host.audioSetupPage->isShowing() && host.audioSetupPage->strips.size() == 9
               && host.audioSetupPage->sourceTile(8) != nullptr;
    })) << "Audio Setup; the screen is in " << app.screenshot("gestures-setup").getFullPathName();
    // Refers to the large console's page. The part for the compact console takes a new reference
    // from the same host and does not use this one.
    auto& page = *host.audioSetupPage;
    // What opening the page sends is let through before the first row, so that the messages
    // counted for a row come from its gesture.
    ASSERT_TRUE(app.consoleLinkDrained());
    pumpMessages(300);

    const auto centre = [](juce::Component& c) { return c.getScreenBounds().getCentre(); };
    // A strip's buttons come up while the pointer is over the strip. The pointer is therefore
    // brought to the strip's centre first, and the click waits until the button shows.
    const auto hoverThenClick = [&](ChanStrip& strip, juce::Component& button) {
        app.x.run({ app.x.xdotool, "mousemove", juce::String(centre(strip).x), juce::String(centre(strip).y) });
        ASSERT_TRUE(pollWhilePumping([&] { return button.isShowing(); }))
            << "the strip's button did not come on hover; the screen is in " << app.screenshot("gestures-hover").getFullPathName();
        app.click(button);
    };
    // The colour is given as the text the console holds for the source, in whatever form the
    // window wrote it, so the rows do not need to know the colour behind a swatch.
    const auto colourOf = [&](int source) { return getChildOfTypeAt(console.state, "INPUTSOURCE", source)["inputColour"].toString(); };

    // The second row moves whole channels: Chat, put on strip 3 by the first row, ends on strip 5,
    // and strip 3 gets strip 5's empty source. That is why the picker is opened on strip 5 and its
    // swatch is expected on INPUTSOURCE[8].
    expectMessages(app, console,
                   {
                       { "Chat dragged onto strip 3",
                         [&] { dragWithMouse(app.x, centre(*page.sourceTile(8)->container), centre(page.strips[3]->dropTarget)); },
                         { "CHANNEL[3]/channelInputSource=8" } },
                       { "strip 3 dragged onto strip 5",
                         [&] { dragWithMouse(app.x, centre(page.strips[3]->dropTarget), centre(page.strips[5]->dropTarget)); },
                         {}, {}, [&] { return exchangeOf(console.state, 3, 5); },
                         [&] { return exchangeOf(console.state, 3, 5, true); } },
                       { "strip 5's colour picker opened", [&] { hoverThenClick(*page.strips[5], page.strips[5]->pickerButton); }, {} },
                   });
    // Checked here, outside the rows, since the next line dereferences the popup: this ASSERT ends
    // the test itself, where one inside a row would end just the row.
    ASSERT_TRUE(pollWhilePumping([&] { return page.colourPopup != nullptr && page.colourPopup->isShowing(); }))
        << "no colour picker; the screen is in " << app.screenshot("gestures-picker").getFullPathName();
    auto& swatches = page.colourPopup->picker.slider;
    // The swatches are a horizontal slider, so a value becomes an x position and y is the slider's
    // middle. Clicking on a value's position chooses the swatch there.
    const auto swatchAt = [&](double value) {
        return juce::Point<int>(swatches.getScreenX() + (int) swatches.getPositionOfValue(value),
                                swatches.getScreenBounds().getCentreY());
    };
    // Read when the second row runs and not before, so the click goes to the swatch that the first
    // one has just chosen.
    const auto swatchValue = [&] { return swatches.getValue(); };
    // The first row's colour is read after the click and put in place of "@". The second click
    // finds the slider's value unchanged, and a choice that changes nothing must not be sent
    // again.
    expectMessages(app, console,
                   {
                       { "a swatch clicked", [&] { app.x.clickAt(swatchAt(swatches.getMaximum() / 2)); },
                         { "INPUTSOURCE[8]/inputColour=@" }, [&] { return colourOf(8); } },
                       { "the same swatch again", [&] { app.x.clickAt(swatchAt(swatchValue())); }, {} },
                   });
    app.x.press(*page.colourPopup, "Escape");
    // If the key has not closed the picker by now, its own close function is called. Either way
    // the page underneath is free for the next rows, and closing the picker is not what is being
    // checked here.
    if (page.colourPopup->isShowing())
        page.colourPopup->closeButtonPressed();
    ASSERT_TRUE(pollWhilePumping([&] { return ! page.colourPopup->isShowing(); }));

    // Linking inputs 1 and 2, which channels 0 and 1 hold: the question, Cancel, then Re-assign.
    auto& question = *page.reassignDialog;
    // Strip 5 is cleared first, which takes Chat off again. Sources 0 and 1 sit on channels 0 and
    // 1, so linking them has to ask. After Re-assign the pair, source 4, is on channel 0 and
    // channel 1 stays empty; the unlink then leaves source 0 on channel 0.
    expectMessages(app, console,
                   {
                       { "strip 5 unassigned", [&] { hoverThenClick(*page.strips[5], page.strips[5]->unassignButton); },
                         { "CHANNEL[5]/channelInputSource=-1" } },
                       { "link inputs 1 and 2, asked", [&] { app.click(*page.linkButtons[0]); }, {} },
                       { "Cancel", [&] {
                             // The question comes up after the click of the row before. Button 2
                             // is Cancel and button 1 is Re-assign, here and in the rows below;
                             // Cancel must leave both channels as they are.
                             ASSERT_TRUE(pollWhilePumping([&] { return question.isShowing(); }));
                             app.click(*question.getContent().button2);
                         }, {} },
                       { "link inputs 1 and 2, Re-assign", [&] {
                             app.click(*page.linkButtons[0]);
                             ASSERT_TRUE(pollWhilePumping([&] { return question.isShowing(); }));
                             app.click(*question.getContent().button1);
                         },
                         // Both inputs leave their channels, the linked pair takes channel 0 and
                         // its microphone type is cleared, then set to the first.
                         { "CHANNEL[0]/channelInputSource=-1", "CHANNEL[1]/channelInputSource=-1", "CHANNEL[0]/channelInputSource=4",
                           "INPUTSOURCE[4]/inputMicrophoneType=-1", "INPUTSOURCE[4]/inputMicrophoneType=0" } },
                       // The linked tile's unlink, with the pair on channel 0, asks the same way:
                       // Re-assign takes the pair off and gives the channel the pair's first input.
                       { "the linked tile's unlink, Re-assign", [&] {
                             // Source 4 is the tile of the linked pair. The cast succeeds when the
                             // tile is of the linked kind, so the ASSERT also shows that the
                             // window has drawn the pair as linked.
                             auto* linked = dynamic_cast<LinkedChanSource*>(page.sourceTile(4));
                             ASSERT_NE(linked, nullptr);
                             auto& unlink = linked->linkedContainer().unlinkButton;
                             ASSERT_TRUE(pollWhilePumping([&] { return unlink.isShowing(); }))
                                 << "no unlink; the screen is in " << app.screenshot("gestures-unlink").getFullPathName();
                             app.click(unlink);
                             ASSERT_TRUE(pollWhilePumping([&] { return question.isShowing(); }));
                             app.click(*question.getContent().button1);
                         },
                         { "CHANNEL[0]/channelInputSource=-1", "CHANNEL[0]/channelInputSource=0" } },
                   });

    // Channel 2's configuration: opening it, Advanced, the bypass each way, the tabs, a preset.
    auto& dialog = *app.content().chanConfigPopup;
    // Fetched at each call, so a tab that is built anew is found. The cast is dereferenced without
    // a test: this must not be called before the dialog has the large console's source processing.
    const auto tab = [&]() -> SrcProcessingBravixTamloShared& {
        return *dynamic_cast<SrcProcessingBravixTamloShared*>(dialog.bravixContent->sourceProcessing.get());
    };
    auto& panel = *dialog.bravixContent;
    // The test's own version, with an ASSERT that leaves the lambda before the click when the
    // component does not show.
    const auto clickShown = [&](juce::Component& c) {
        ASSERT_TRUE(pollWhilePumping([&] { return c.isShowing(); }))
            << "not on show; the screen is in " << app.screenshot("gestures-not-shown").getFullPathName();
        app.click(c);
    };
    // A drag `by` pixels up from the middle of `c` (down for a negative `by`).
    const auto dragUpOn = [&](juce::Component& c, int by) {
        ASSERT_TRUE(pollWhilePumping([&] { return c.isShowing(); }))
            << "not on show; the screen is in " << app.screenshot("gestures-not-shown").getFullPathName();
        dragWithMouse(app.x, centre(c), centre(c) - juce::Point<int>(0, by));
    };
    expectMessages(app, console,
                   {
                       { "strip 2's configuration opened", [&] {
                             hoverThenClick(*page.strips[2], page.strips[2]->configureButton);
                             // The dialog may be on show while it still holds another channel, so
                             // the channel is awaited too. The rows after this one work on channel
                             // 2.
                             ASSERT_TRUE(pollWhilePumping([&] { return dialog.isShowing() && dialog.channelIndex.get() == 2; }));
                         }, { "SYSTEM[0]/systemChannelSelected=2" } },
                   });
    // Channel 2's source setup: its input's phantom power and phase flip each way, its gain a
    // step down and up, each on the input's own node.
    {
        auto& setup = *dialog.bravixSourceSetup;
        // Goes from the channel to its input by the source number the console holds. For channel 2
        // that is source 2, so the settings below are expected on INPUTSOURCE[2] and not on the
        // channel.
        const auto input = [&] {
            return getChildOfTypeAt(console.state, "INPUTSOURCE", (int) getChildOfTypeAt(console.state, "CHANNEL", 2)["channelInputSource"]);
        };
        // Expects the opposite of the input's present flag, read before the click. The property is
        // held by value, since the returned function outlives the call that named it.
        const auto inputFlip = [&](const char* property) {
            return [&, property] { return std::vector<juce::String> { nodeName(input()) + "/" + property + "=" + ((bool) input()[property] ? "0" : "1") }; };
        };
        // Expects the present gain plus the step. Input 3 was given a gain of 20 at the start, so
        // "Decrease" sends 19 and "Increase" sends 20 again.
        const auto gainStep = [&](int by) {
            return [&, by] { return std::vector<juce::String> { nodeName(input()) + "/inputMicrophoneGain=" + juce::String((int) input()["inputMicrophoneGain"] + by) }; };
        };
        expectMessages(app, console,
                       {
                           { "Phantom Power", [&] { clickShown(*setup.phantomToggle->onOffButton); }, {}, {}, inputFlip("inputPower") },
                           { "Phantom Power again", [&] { clickShown(*setup.phantomToggle->onOffButton); }, {}, {}, inputFlip("inputPower") },
                           { "Phase Flip", [&] { clickShown(*setup.phaseToggle->onOffButton); }, {}, {}, inputFlip("inputPhaseFlip") },
                           { "Phase Flip again", [&] { clickShown(*setup.phaseToggle->onOffButton); }, {}, {}, inputFlip("inputPhaseFlip") },
                           { "Decrease gain", [&] { clickShown(*setup.gainReadout->minus); }, {}, {}, gainStep(-1) },
                           { "Increase gain", [&] { clickShown(*setup.gainReadout->plus); }, {}, {}, gainStep(+1) },
                       });
        // The microphone selector: a condenser microphone chosen, then the dynamic one again,
        // each button scrolled into view first as a user scrolls the row.
        auto& selector = *setup.micSelector;
        // Binds the selector and the screenshot's name, leaving a function of the type alone,
        // which is the form wirelessPairRows takes.
        const auto chooseMicrophone = [&](int type) { chooseMicrophoneOnScreen(app, selector, type, "gestures-microphones"); };
        const auto microphoneType = [&](int type) {
            return [&, type] { return std::vector<juce::String> { nodeName(input()) + "/inputMicrophoneType=" + juce::String(type) }; };
        };
        // In this list type 3 is the condenser microphone and type 2 the dynamic one. The rows
        // alternate between the two, because choosing the type that is already set would change
        // nothing and leave no message to expect.
        expectMessages(app, console,
                       {
                           { "a condenser microphone chosen", [&] { chooseMicrophone(3); }, {}, {}, microphoneType(3) },
                           { "the dynamic microphone chosen again", [&] { chooseMicrophone(2); }, {}, {}, microphoneType(2) },
                           // A screen reader's press is the click, also after a drag that
                           // scrolled the row (which left its button taking no click).
                           { "a condenser microphone chosen by a screen reader",
                             [&] {
                                 for (auto& button : selector.buttons)
                                     if (button->type == 3)
                                     {
                                         button->moved = true;
                                         screenReaderActs(*button);
                                     }
                             },
                             {}, {}, microphoneType(3) },
                           { "the dynamic microphone chosen again", [&] { chooseMicrophone(2); }, {}, {}, microphoneType(2) },
                       });
        // The wireless microphone: "Pair New Device" asks the console to pair for the input; the
        // console searches, gives up, and the dynamic microphone is chosen again.
        expectMessages(app, console, wirelessPairRows(app, console, setup, chooseMicrophone, input));
        // "Color Selector" over the header, and a swatch: the input's colour.
        auto& swatches = panel.colourSelector->slider;
        expectMessages(app, console,
                       {
                           { "Color Selector", [&] {
                                 clickShown(*panel.colourPickButton);
                                 ASSERT_TRUE(pollWhilePumping([&] { return swatches.isShowing(); }))
                                     << "no colours; the screen is in " << app.screenshot("gestures-dialog-colours").getFullPathName();
                             }, {} },
                           { "a swatch of the dialog's colours", [&] {
                                 // The target lies on the other side of the range from the present
                                 // value: below 6 it is 9, otherwise 3. The swatch is thus a
                                 // different one whatever the input's colour was, and the half
                                 // added below aims at the middle of the swatch and not its edge.
                                 const int target = swatches.getValue() < 6 ? 9 : 3;
                                 app.x.clickAt({ swatches.getScreenX() + juce::roundToInt(swatches.getPositionOfValue(target + 0.5)),
                                                 swatches.getScreenBounds().getCentreY() });
                             }, { "@" }, [&] { return nodeName(input()) + "/inputColour=" + input()["inputColour"].toString(); } },
                       });
    }
    // The rows leave the channel in the advanced form with the bypass off. The part about leaving
    // the advanced form needs the former, since its toggle asks its question from there.
    expectMessages(app, console,
                   {
                       { "Advanced", [&] { clickShown(*tab().advancedToggle); }, { "CHANNEL[2]/channelAdvancedProcessing=1" } },
                       { "bypass on", [&] { clickShown(tab().bypassButton->toggle); }, { "CHANNEL[2]/channelBypassProcessing=1" } },
                       { "bypass off", [&] { clickShown(tab().bypassButton->toggle); }, { "CHANNEL[2]/channelBypassProcessing=0" } },
                       // The bypass as a screen reader switches it: its press and its toggle
                       // are the click.
                       { "bypass on by a screen reader", [&] { screenReaderActs(tab().bypassButton->toggle); }, { "CHANNEL[2]/channelBypassProcessing=1" } },
                       // Which a screen reader reads as checked, once the console has it.
                       { "the bypass read as checked", [&] {
                             // The state is asked of the accessibility handler, which is where a
                             // screen reader gets it. It is polled, because it follows once the
                             // console's value has come round.
                             EXPECT_TRUE(pollWhilePumping([&] {
                                 return tab().bypassButton->toggle.getAccessibilityHandler()->getCurrentState().isChecked();
                             }));
                         }, {} },
                       { "bypass off by a screen reader", [&] {
                             screenReaderActs(tab().bypassButton->toggle, juce::AccessibilityActionType::toggle);
                         }, { "CHANNEL[2]/channelBypassProcessing=0" } },
                   });
    // Leaving the advanced form asks first: Cancel keeps it; Clear resets the channel to the
    // console's preset 1, and the bypass with it.
    {
        auto& question = *app.content().advancedResetPop;
        // Turns the advanced toggle, waits for the question and presses the given button. Button 1
        // clears and button 3 cancels. It returns when the question has closed and the dialog is
        // on show again.
        const auto answer = [&](SVDialogComponent::SVDialogButton& button) {
            clickShown(*tab().advancedToggle);
            ASSERT_TRUE(pollWhilePumping([&] { return question.isShowing(); }))
                << "no question; the screen is in " << app.screenshot("gestures-leave-advanced").getFullPathName();
            app.click(button);
            ASSERT_TRUE(pollWhilePumping([&] { return ! question.isShowing() && dialog.isShowing(); }))
                << "the dialog did not come back; the screen is in " << app.screenshot("gestures-leave-advanced-back").getFullPathName();
        };
        // The expected writes are those of preset 1 applied as a reset, worked out from the
        // channel as it stands before the answer. As with an ordinary preset, the values already
        // alike are allowed and not demanded.
        const auto reset = [&] { return presetWrites(console.state, 2, storedPreset(console.state, 1), 1, PresetApplied::reset); };
        // Cancel comes first, while there is still an advanced form to keep. Clear leaves the
        // channel in the basic form, so the last row switches the advanced one on again: the next
        // rows click on the chain, which belongs to it.
        expectMessages(app, console,
                       {
                           { "Advanced off, Cancel", [&] { answer(*question.getContent().button3); }, {} },
                           { "Advanced off, Clear", [&] {
                                 // The reset must also show in the window. The basic knobs on show
                                 // are the sign that the form has changed back.
                                 answer(*question.getContent().button1);
                                 EXPECT_TRUE(pollWhilePumping([&] { return tab().basicControls->isShowing(); })) << "the knobs did not come back";
                             }, {}, {}, [&] { return reset().changed; }, [&] { return reset().alike; } },
                           { "Advanced again", [&] { clickShown(*tab().advancedToggle); }, { "CHANNEL[2]/channelAdvancedProcessing=1" } },
                       });
    }
    expectMessages(app, console,
                   {
                       // A processor's editor, and back: neither writes.
                       { "the compressor's editor", [&] {
                             // On this channel a click on the chain opens the processor's editor.
                             // On channel 6 further down, a click on the same button switches the
                             // device's compressor instead.
                             clickShown(*tab().advancedControls->chainButtons[3]);
                             ASSERT_TRUE(pollWhilePumping([&] { return panel.processorPage->isShowing(); }))
                                 << "no compressor editor; the screen is in " << app.screenshot("gestures-compressor").getFullPathName();
                         }, {} },
                       { "back from the compressor", [&] {
                             clickShown(*panel.backButton);
                             EXPECT_TRUE(pollWhilePumping([&] { return ! panel.processorPage->isShowing(); }))
                                 << "the back button's click left the editor open; the screen is in "
                                 << app.screenshot("gestures-back").getFullPathName();
                         }, {} },
                       { "the effects tab", [&] { clickShown(*tab().effectsTab); }, {} },
                       // An effect's editor, and "Done" pressed as a hand presses it, the button held a
                       // moment: the editor closes, and what lies under the button then takes nothing.
                       { "the echo's editor", [&] {
                             // The editor is opened here and stays open for the drags and the
                             // lever below; the row that presses "Done" closes it.
                             clickShown(*tab().effectsControls->echoButton);
                             ASSERT_TRUE(pollWhilePumping([&] { return panel.effectsPage->echo->isShowing(); }))
                                 << "no echo editor; the screen is in " << app.screenshot("gestures-echo").getFullPathName();
                         }, {} },
                   });
    // The echo's knobs and its lever, each on channel 2's effect set alone.
    const auto effectsNode = "EFFECTS_PARAMETERS[2]/";
    // The lever sends the opposite of the flag in channel 2's effect set, read before the click.
    // The set at position 2 is the one for channel 2, since the sets are made in the order of the
    // channels.
    const auto leverFlip = [&](const char* property) {
        return [&console, effectsNode, property] {
            const bool on = (bool) getChildOfTypeAt(console.state, "EFFECTS_PARAMETERS", 2)[property];
            return std::vector<juce::String> { juce::String(effectsNode) + property + "=" + (on ? "0" : "1") };
        };
    };
    {
        // The reference is taken once the editor is on show. The drags name the knobs by caption
        // and the expected properties by what the console calls them: LEVEL is sent as echoMix.
        auto& echo = *panel.effectsPage->echo;
        expectDrags(app, console,
                    {
                        { "echo DELAY dragged up", [&] { dragUpOn(echo.delayKnob, 40); }, juce::String(effectsNode) + "echoDelay" },
                        { "echo LEVEL dragged up", [&] { dragUpOn(echo.levelKnob, 40); }, juce::String(effectsNode) + "echoMix" },
                        { "echo DECAY dragged up", [&] { dragUpOn(echo.decayKnob, 40); }, juce::String(effectsNode) + "echoDecay" },
                        { "echo LOW CUT dragged up", [&] { dragUpOn(echo.lowCutKnob, 30); }, juce::String(effectsNode) + "echoLowCut" },
                        { "echo HIGH CUT dragged down", [&] { dragUpOn(echo.highCutKnob, -30); }, juce::String(effectsNode) + "echoHighCut" },
                    });
        // The lever is turned and turned back, so the echo ends as it began.
        expectMessages(app, console,
                       {
                           { "the echo's lever", [&] { clickShown(echo.powerSwitch); }, {}, {}, leverFlip("echoOn") },
                           { "the echo's lever again", [&] { clickShown(echo.powerSwitch); }, {}, {}, leverFlip("echoOn") },
                       });
    }
    expectMessages(app, console,
                   {
                       { "Done, held 30 ms", [&] {
                             auto& done = *panel.effectsPage->doneButton;
                             ASSERT_TRUE(pollWhilePumping([&] { return done.isShowing(); }));
                             // Press, pause and release go out in one command, so the button is
                             // held for about 30 ms whatever this process does in the meantime. A
                             // plain click would release at once and not show what a click held
                             // for a moment does.
                             const auto at = app.screenCentreOf(done);
                             app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y), "mousedown", "1",
                                         "sleep", "0.03", "mouseup", "1" });
                             EXPECT_TRUE(pollWhilePumping([&] { return ! panel.effectsPage->echo->isShowing(); }))
                                 << "Done's click left the editor open; the screen is in "
                                 << app.screenshot("gestures-done").getFullPathName();
                             // Time is given for a click that went on to the page below to have
                             // its effect. Without it the check after this could pass before a
                             // second editor had opened.
                             pumpMessages(300);
                             // After the editor has closed, no other effect may have become the
                             // open one; the value None says that the release did not reach a
                             // button underneath.
                             EXPECT_EQ(panel.openEffect.get(), ChannelFXTypes::None) << "the click went on to what lay under Done";
                         }, {} },
                       { "the reverb's editor", [&] {
                             clickShown(*tab().effectsControls->reverbButton);
                             ASSERT_TRUE(pollWhilePumping([&] { return panel.effectsPage->reverb->isShowing(); }))
                                 << "no reverb editor; the screen is in " << app.screenshot("gestures-reverb").getFullPathName();
                         }, {} },
                   });
    {
        // The reverb shares LEVEL and the two cuts with the echo, under its own properties. The
        // room size knob is the one whose property bears another name, reverbModel.
        auto& reverb = *panel.effectsPage->reverb;
        expectDrags(app, console,
                    {
                        { "reverb LEVEL dragged up", [&] { dragUpOn(reverb.levelKnob, 40); }, juce::String(effectsNode) + "reverbMix" },
                        { "reverb LOW CUT dragged up", [&] { dragUpOn(reverb.lowCutKnob, 30); }, juce::String(effectsNode) + "reverbLowCut" },
                        { "reverb HIGH CUT dragged down", [&] { dragUpOn(reverb.highCutKnob, -30); }, juce::String(effectsNode) + "reverbHighCut" },
                        { "reverb room size dragged up", [&] { dragUpOn(reverb.sizeModelKnob, 60); }, juce::String(effectsNode) + "reverbModel" },
                    });
        // Switched and switched back, with the flag's opposite expected each time, read from
        // channel 2's set.
        expectMessages(app, console,
                       {
                           { "the reverb's switch", [&] { clickShown(reverb.powerSwitch); }, {}, {}, leverFlip("reverbOn") },
                           { "the reverb's switch again", [&] { clickShown(reverb.powerSwitch); }, {}, {}, leverFlip("reverbOn") },
                       });
    }
    // Closes the reverb and goes by the processing tab to the presets. The walk after this needs
    // the preset list on show and ends at once without it.
    expectMessages(app, console,
                   {
                       { "Done", [&] {
                             clickShown(*panel.effectsPage->doneButton);
                             EXPECT_TRUE(pollWhilePumping([&] { return ! panel.effectsPage->reverb->isShowing(); }))
                                 << "Done's click left the editor open; the screen is in "
                                 << app.screenshot("gestures-reverb-done").getFullPathName();
                         }, {} },
                       { "the processing tab", [&] { clickShown(*tab().processingTab); }, {} },
                       { "the presets", [&] { clickShown(*tab().presetsToggle); }, {} },
                   });
    // The content is handed over as a function giving the common base type, so the same walk
    // serves both consoles' dialogs. The last argument asks for the long walk, and at its end the
    // dialog is on channel 2 again.
    walkPresetsAndProcessors(app, console, 2, tab, dialog, [&]() -> ChanConfigCompBase* { return dialog.bravixContent.get(); }, true);
    // An ASSERT in the walk ends the walk and returns here as if nothing had happened. The
    // recorded failures are asked for, so that the rest does not run on a window left in an
    // unknown place.
    if (::testing::Test::HasFailure())
        return;

    // Channel 6, on the USB 2 input with a supported device on it: the chain switches the
    // device's gate, compressor and exciter with bass enhancer at a click, each on the hosted
    // channel, and its high-pass editor offers the device's two choices.
    {
        // The device's processing lives on channel 9, though the dialog is opened on channel 6;
        // the rows below expect their messages there.
        const auto hosted = [&] { return getChildOfTypeAt(console.state, "CHANNEL", 9); };
        // One flag, by, is read before the click and decides the value for the listed properties,
        // so switches that go together get the same value even if they differed before.
        const auto hostedFlip = [&](std::initializer_list<const char*> properties, const char* by) {
            return [&, properties, by] {
                const bool on = (bool) hosted()[by];
                std::vector<juce::String> messages;
                for (auto* property : properties)
                    messages.push_back(juce::String("CHANNEL[9]/") + property + "=" + (on ? "0" : "1"));
                return messages;
            };
        };
        // Taken while the dialog is still on channel 2 and used after it is opened on channel 6.
        // It holds because the tab keeps its controls from one channel to the next; if they were
        // rebuilt, this would have to be fetched in the rows.
        auto& chain = tab().advancedControls->chainButtons;
        const auto rack = [&]() -> ChannelProcessorComp& { return *panel.processorPage; };
        // The chosen flag is expected as 1, and the other as 0 just if it was on before. From the
        // state at rest, with the lower choice on, "150Hz" gives hpfHigherOn=1 and hpfLowerOn=0,
        // together with the frequency that the row names itself.
        const auto hpfChoice = [&](bool lower) {
            return [&, lower] {
                std::vector<juce::String> messages { juce::String("CHANNEL[9]/") + (lower ? "hpfLowerOn" : "hpfHigherOn") + "=1" };
                if ((bool) hosted()[lower ? "hpfHigherOn" : "hpfLowerOn"])
                    messages.push_back(juce::String("CHANNEL[9]/") + (lower ? "hpfHigherOn" : "hpfLowerOn") + "=0");
                return messages;
            };
        };
        // The frequency the choice stands for, as the console now holds it.
        const auto hpfFrequency = [&] { return "CHANNEL[9]/hpfFrequency=" + shown(hosted()["hpfFrequency"]); };
        // The rows build on each other: the dialog is closed and opened on channel 6, the chain is
        // used from there, and the high-pass choices need the editor that an earlier row opened.
        // "75Hz again" finds its choice already made and sends nothing.
        expectMessages(app, console,
                       {
                           // The close button leaves the dialog without a channel.
                           { "Close Channel Configuration", [&] {
                                 clickShown(*panel.closeButton);
                                 ASSERT_TRUE(pollWhilePumping([&] { return ! dialog.isVisible(); }));
                             }, { "SYSTEM[0]/systemChannelSelected=-1" } },
                           { "strip 6's configuration opened", [&] {
                                 hoverThenClick(*page.strips[6], page.strips[6]->configureButton);
                                 // Waits for the chain as well as the channel. The chain shows
                                 // without a click on "Advanced" because the device's channel was
                                 // loaded with its advanced processing on.
                                 ASSERT_TRUE(pollWhilePumping([&] { return dialog.isShowing() && dialog.channelIndex.get() == 6 && chain[3]->isShowing(); }))
                                     << "no hosted chain; the screen is in " << app.screenshot("gestures-hosted").getFullPathName();
                             }, { "SYSTEM[0]/systemChannelSelected=6" } },
                           { "the gate switched from the chain", [&] { clickShown(*chain[2]); }, {}, {}, hostedFlip({ "noiseGateOn" }, "noiseGateOn") },
                           { "the compressor switched from the chain", [&] { clickShown(*chain[3]); }, {}, {},
                             hostedFlip({ "compressorOn" }, "compressorOn") },
                           { "the compressor switched back", [&] { clickShown(*chain[3]); }, {}, {}, hostedFlip({ "compressorOn" }, "compressorOn") },
                           { "the high-pass editor", [&] {
                                 // Of the chain's buttons used here, this one opens an editor,
                                 // while the gate, the compressor and the exciter are switched at
                                 // a click. The two fixed choices take the place of the channel's
                                 // own knobs.
                                 clickShown(*chain[0]);
                                 ASSERT_TRUE(pollWhilePumping([&] { return rack().highPassControls->hpf150Button->isShowing(); }))
                                     << "no hosted high-pass choices; the screen is in " << app.screenshot("gestures-hosted-hpf").getFullPathName();
                                 EXPECT_FALSE(rack().highPassControls->frequency->isVisible()) << "the channel's own knobs show";
                             },
                             // The device's choice is 75 Hz; the console's frequency is not yet
                             // 75 Hz, and the editor sets it as it takes the device's processing.
                             { "CHANNEL[9]/hpfFrequency=0.55" } },
                           // Switched on, the filter takes the device's other choice and back.
                           { "the high-pass filter's power", [&] { clickShown(*rack().processorPower->powerButton); }, {}, {},
                             hostedFlip({ "hpfOn" }, "hpfOn") },
                           { "150Hz", [&] { clickShown(*rack().highPassControls->hpf150Button); }, { "@" }, hpfFrequency, hpfChoice(false) },
                           { "75Hz", [&] { clickShown(*rack().highPassControls->hpf75Button); }, { "@" }, hpfFrequency, hpfChoice(true) },
                           { "75Hz again", [&] { clickShown(*rack().highPassControls->hpf75Button); }, {} },
                           { "back from the high-pass filter", [&] {
                                 clickShown(*panel.backButton);
                                 ASSERT_TRUE(pollWhilePumping([&] { return ! panel.processorPage->isShowing(); }));
                             }, {} },
                           // The exciter's row switches the exciter and the bass enhancer, which the
                           // console holds as one switch.
                           { "the exciter switched from the chain", [&] { clickShown(*chain[5]); }, {}, {}, hostedFlip({ "sorvikOn" }, "sorvikOn") },
                       });
    }

    // The compact console, chosen next by its tile: its own audio setup and channel
    // configuration. The window first goes back to the home page, as a user closes the dialog
    // and steps back.
    app.click(*dialog.bravixContent->closeButton);
    // The closing is done outside the rows, since the same gesture was checked further up. The
    // dialog must be gone before the title bar's back button is used.
    ASSERT_TRUE(pollWhilePumping([&] { return ! dialog.isVisible(); }));
    // The back button sits in a panel that the window's look returns as its maximise button, so
    // that is where it is fetched from. The cast gives null when another look is in use.
    auto* bar = dynamic_cast<TessivLookAndFeelWithTitlebar::CustomPanel*>(app.window().getMaximiseButton());
    ASSERT_NE(bar, nullptr);
    app.click(*bar->backButton);
    ASSERT_TRUE(pollWhilePumping([&] { return host.homePage != nullptr && host.homePage->isShowing(); }));
    // Output 7 is used, so the rows there speak of MIXMINUSES[7] and, with source 0 on channel 0,
    // of MIX[7]. The walk starts from the home page and ends on the routing page.
    walkRouting(app, console, 7);
    if (::testing::Test::HasFailure())
        return;
    // The walk leaves the routing page open. The same title bar button leads from there to the
    // home page, from which the compact console's part sets out.
    app.click(*bar->backButton);
    ASSERT_TRUE(pollWhilePumping([&] { return host.homePage != nullptr && host.homePage->isShowing(); }))
        << "device configuration's back button did not lead home; the screen is in "
        << app.screenshot("gestures-config-back").getFullPathName();
    ASSERT_TRUE(app.makeCurrent("TAMLO-G"));
    // The home page is cast anew at each try, because the host may put another page in its place
    // when the current console changes; the pointer taken for the large console is not used here.
    ASSERT_TRUE(pollWhilePumping([&] {
        auto* h = dynamic_cast<BravixHomePanelBravixTamlo*>(host.homePage.get());
        return h != nullptr && h->isShowing() && h->audioSetupButton->isEnabled();
    })) << "no compact home page; the screen is in " << app.screenshot("gestures-compact-home").getFullPathName();
    // The messages from changing consoles and building the home page are let through before the
    // next page is opened.
    ASSERT_TRUE(app.consoleLinkDrained());
    app.click(*dynamic_cast<BravixHomePanelBravixTamlo*>(host.homePage.get())->audioSetupButton);
    ASSERT_TRUE(pollWhilePumping([&] {
        return host.audioSetupPage != nullptr && host.audioSetupPage->isShowing() && host.audioSetupPage->sourceTile(8) != nullptr;
    })) << "compact Audio Setup; the screen is in " << app.screenshot("gestures-compact-setup").getFullPathName();
    // The compact console's own page, from the same host. The gestures below go to it and are
    // checked against the compact console's messages.
    auto& compactPage = *host.audioSetupPage;
    ASSERT_TRUE(app.consoleLinkDrained());
    pumpMessages(300);
    // The same tab type as for the large console, found in the compact content. It is again
    // fetched at each call and needs that content's source processing to exist.
    const auto compactTab = [&]() -> SrcProcessingBravixTamloShared& {
        return *dynamic_cast<SrcProcessingBravixTamloShared*>(dialog.tamloContent->sourceProcessing.get());
    };
    // Chat goes onto strip 3 and stays there: the walk's "Next channel" from channel 2 leads to
    // it, and the last part opens its panning. The dialog is then opened on strip 0, whose input
    // takes part in the pairing.
    expectMessages(app, compact,
                   {
                       { "Chat dragged onto strip 3",
                         [&] { dragWithMouse(app.x, centre(*compactPage.sourceTile(8)->container), centre(compactPage.strips[3]->dropTarget)); },
                         { "CHANNEL[3]/channelInputSource=8" } },
                       { "strip 0's configuration opened", [&] {
                             hoverThenClick(*compactPage.strips[0], compactPage.strips[0]->configureButton);
                             ASSERT_TRUE(pollWhilePumping([&] { return dialog.isShowing() && dialog.channelIndex.get() == 0; }));
                         },
                         // (Nothing when the console has channel 0 selected already.)
                         {}, {}, [&] {
                             // Read before the click. With channel 0 already selected the click
                             // changes nothing and no message is due; otherwise the selection is
                             // expected once.
                             const bool held = (int) compact.state.getChildWithName("SYSTEM")["systemChannelSelected"] == 0;
                             return held ? std::vector<juce::String> {} : std::vector<juce::String> { "SYSTEM[0]/systemChannelSelected=0" };
                         } },
                   });
    // The compact console's wireless microphone pairs on its first input as the large one's.
    {
        auto& setup = *dialog.tamloSourceSetup;
        auto& selector = *setup.micSelector;
        const auto chooseMicrophone = [&](int type) { chooseMicrophoneOnScreen(app, selector, type, "gestures-compact-microphones"); };
        // Follows channel 0 to its input in the compact console's state. That is source 0, so the
        // pairing request is expected as radioPair=0, where the large console's was for source 2.
        const auto input = [&] {
            return getChildOfTypeAt(compact.state, "INPUTSOURCE", (int) getChildOfTypeAt(compact.state, "CHANNEL", 0)["channelInputSource"]);
        };
        expectMessages(app, compact, wirelessPairRows(app, compact, setup, chooseMicrophone, input));
    }
    // The dialog is closed and opened again on channel 2, and the rows lead it to the presets page
    // with the advanced form chosen. The walk that follows starts on that page.
    expectMessages(app, compact,
                   {
                       { "Close Channel Configuration", [&] {
                             clickShown(*dialog.tamloContent->closeButton);
                             ASSERT_TRUE(pollWhilePumping([&] { return ! dialog.isVisible(); }));
                         }, { "SYSTEM[0]/systemChannelSelected=-1" } },
                       { "strip 2's configuration opened", [&] {
                             hoverThenClick(*compactPage.strips[2], compactPage.strips[2]->configureButton);
                             ASSERT_TRUE(pollWhilePumping([&] { return dialog.isShowing() && dialog.channelIndex.get() == 2; }));
                         }, { "SYSTEM[0]/systemChannelSelected=2" } },
                       { "Advanced", [&] { clickShown(*compactTab().advancedToggle); }, { "CHANNEL[2]/channelAdvancedProcessing=1" } },
                       { "bypass on", [&] { clickShown(compactTab().bypassButton->toggle); }, { "CHANNEL[2]/channelBypassProcessing=1" } },
                       { "bypass off", [&] { clickShown(compactTab().bypassButton->toggle); }, { "CHANNEL[2]/channelBypassProcessing=0" } },
                       // The pointer comes onto the high-pass button and clicks at once: its tag
                       // shows on the way, and that one click opens the editor.
                       { "the high-pass editor, one click", [&] {
                             // There is one click and no second try: if the button's tag took the
                             // first click, the editor would stay closed and the check below would
                             // say so.
                             clickShown(*compactTab().advancedControls->chainButtons[0]);
                             EXPECT_TRUE(pollWhilePumping([&] { return dialog.tamloContent->processorPage->isShowing(); }))
                                 << "the click left the chain showing; the screen is in "
                                 << app.screenshot("gestures-compact-high-pass").getFullPathName();
                         }, {} },
                       { "back from the high-pass editor", [&] {
                             // The editor must be closed again before the presets toggle, on the
                             // page behind it, can be clicked.
                             clickShown(*dialog.tamloContent->backButton);
                             EXPECT_TRUE(pollWhilePumping([&] { return ! dialog.tamloContent->processorPage->isShowing(); }))
                                 << "the back button's click left the editor open; the screen is in "
                                 << app.screenshot("gestures-compact-back").getFullPathName();
                         }, {} },
                       { "the presets", [&] { clickShown(*compactTab().presetsToggle); }, {} },
                   });
    // The compact console's processing tab and rack are the large one's: its walk leaves out the
    // rest of the ring and the preset list's rename and delete.
    walkPresetsAndProcessors(app, compact, 2, compactTab, dialog, [&]() -> ChanConfigCompBase* { return dialog.tamloContent.get(); }, false);
    // As after the long walk, a failure inside the short one ends the test here, before the dialog
    // is taken to strip 3.
    if (::testing::Test::HasFailure())
        return;

    // Strip 3, with Chat on it since the first row: its stereo panning, then "Output Routing",
    // which leaves the dialog for the routing of Chat's mix and tells the console nothing.
    expectMessages(app, compact,
                   {
                       { "Close Channel Configuration", [&] {
                             // The walk left the dialog open on channel 2. It is closed first,
                             // because strip 3's button lies on the page behind it, and closing
                             // sends the selection -1.
                             clickShown(*dialog.tamloContent->closeButton);
                             ASSERT_TRUE(pollWhilePumping([&] { return ! dialog.isVisible(); }));
                         }, { "SYSTEM[0]/systemChannelSelected=-1" } },
                       { "strip 3's configuration opened", [&] {
                             hoverThenClick(*compactPage.strips[3], compactPage.strips[3]->configureButton);
                             ASSERT_TRUE(pollWhilePumping([&] { return dialog.isShowing() && dialog.channelIndex.get() == 3; }));
                         }, { "SYSTEM[0]/systemChannelSelected=3" } },
                       // Chat is a stereo input: its panning shows LEFT and RIGHT, each on the channel.
                       { "Advanced", [&] { clickShown(*compactTab().advancedToggle); }, { "CHANNEL[3]/channelAdvancedProcessing=1" } },
                       { "the chain's panning", [&] {
                             // Button 7 of the chain is panning. For a stereo input it shows two
                             // knobs, so the left one is awaited and not the single PAN knob of
                             // the earlier walk.
                             clickShown(*compactTab().advancedControls->chainButtons[7]);
                             ASSERT_TRUE(pollWhilePumping([&] { return dialog.tamloContent->processorPage->panningControls->leftRotary->isShowing(); }))
                                 << "no LEFT and RIGHT; the screen is in " << app.screenshot("gestures-stereo-pan").getFullPathName();
                         }, {} },
                   });
    {
        // Taken once the panning page is on show. The two knobs are dragged in opposite
        // directions, and a knob that wrote to the other side's property would be found out by its
        // path.
        auto& panning = *dialog.tamloContent->processorPage->panningControls;
        const auto dragOn = [&](juce::Component& c, int by) {
            ASSERT_TRUE(pollWhilePumping([&] { return c.isShowing(); }));
            dragWithMouse(app.x, centre(c), centre(c) - juce::Point<int>(0, by));
        };
        expectDrags(app, compact,
                    {
                        { "LEFT dragged up", [&] { dragOn(*panning.leftRotary, 40); }, "CHANNEL[3]/channelPanL" },
                        { "RIGHT dragged down", [&] { dragOn(*panning.rightRotary, -40); }, "CHANNEL[3]/channelPanR" },
                    });
    }
    expectMessages(app, compact,
                   {
                       { "back from the panning", [&] {
                             // The panning page covers the source setup, so it is closed before
                             // "Output Routing" is clicked.
                             clickShown(*dialog.tamloContent->backButton);
                             ASSERT_TRUE(pollWhilePumping([&] { return ! dialog.tamloContent->processorPage->isShowing(); }));
                         }, {} },
                       { "Output Routing", [&] {
                             clickShown(*dialog.tamloSourceSetup->outputRoutingButton);
                             // Three things are awaited: the dialog gone, the device configuration
                             // on show and, in it, the routing page. The empty list of the row
                             // asks that this way out, unlike the close button, does not send a
                             // selection.
                             ASSERT_TRUE(pollWhilePumping([&] {
                                 return ! dialog.isVisible() && host.deviceConfigPanel->isShowing() && host.deviceConfigPanel->routingPage->isShowing();
                             })) << "no routing page; the screen is in " << app.screenshot("gestures-output-routing").getFullPathName();
                         }, {} },
                   });
}

} // namespace consoleGestures
