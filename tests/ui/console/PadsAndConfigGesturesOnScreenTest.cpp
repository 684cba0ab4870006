// What one gesture on the large audio console's pads page, its voice-effects popup and its device
// configuration sends, as a user makes it in the real main window (xdotool under openbox), two
// consoles plugged in for one start. The first, in pad transfer mode, is chosen by its tile,
// which opens "Customize ZOPPA Pads": an empty pad, the bank buttons, a pad renamed and coloured,
// its sound page's play modes, then the same pad made an effect pad (its trigger toggle, inputs
// and the popup's editors), a mixer pad (its trigger toggle and each mode's controls) and a MIDI
// pad (its message controls), and cleared. The second is chosen by its tile for "Device
// Configuration": the Display, System and Output tabs' pages. A second start walks the compact
// and the streaming console's pads pages the same way, each console chosen by its tile while the
// large console's pads page holds its pads, and then a streaming console on its older firmware:
// its grid's banks, presentation mode switch and the presentation information popup. At the
// consoles' end every property message is counted, a value sent again included, and so is each
// child added or removed.
#include "transport/QuorVendorId.h"
#include "ui/console/EffectsPopup.h"
#include "ui/console/ResetTreeDevicePop.h"
#include "ui/console/config/BrightnessConfig.h"
#include "ui/console/config/DeviceConfigPanel.h"
#include "ui/console/config/DeviceInfo.h"
#include "ui/console/config/DimAfterComponent.h"
#include "ui/console/config/DisplayBrightnessComponent.h"
#include "ui/console/config/HapticsConfig.h"
#include "ui/console/config/HeadphoneColorPicker.h"
#include "ui/console/config/HeadphonesConfig.h"
#include "ui/console/config/ListenConfig.h"
#include "ui/console/config/MasterProcessingConfig.h"
#include "ui/console/config/MeteringConfig.h"
#include "ui/console/config/MidiConfig.h"
#include "ui/console/config/MonitorConfig.h"
#include "ui/console/config/MultitrackConfig.h"
#include "ui/console/config/MultitrackPanels.h"
#include "ui/console/config/RecButtonConfig.h"
#include "ui/console/config/RoutingConfig.h"
#include "ui/console/processing/MasterPower.h"
#include "ui/console/processing/MasterProcessorPanels.h"
#include "ui/console/processing/MasterProcessors.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"
#include "ui/console/pads/CustomizePadsPage.h"
#include "ui/console/pads/PadBankPanel.h"
#include "ui/console/vocalo/PresentationSelector.h"
#include "ui/console/pads/BackChannelPage.h"
#include "ui/console/pads/CensorPage.h"
#include "ui/console/pads/DraggableValueLabel.h"
#include "ui/console/pads/EchoInterface.h"
#include "ui/console/pads/MegaPhoneInterface.h"
#include "ui/console/pads/MixModeSelector.h"
#include "ui/console/pads/MixerFadePage.h"
#include "ui/console/pads/PadsFXPage.h"
#include "ui/console/pads/PadsMidiPage.h"
#include "ui/console/pads/PadsMixerPage.h"
#include "ui/console/pads/PadsSoundPage.h"
#include "ui/console/pads/PitchShiftInterface.h"
#include "ui/console/pads/ReverbInterface.h"
#include "ui/console/pads/RobotInterface.h"
#include "ui/console/pads/VoiceDisguiseInterface.h"
#include "ui/kit/ProgressOverlay.h"

#include "ConsoleGestureTable.h"
#include "config/ConfigScreenThroughWindow.h"
#include "pads/PadVolumeRig.h"
#include "pads/PadsOnScreenRig.h"
#include "vocalo/PresentInfoGestures.h"
#include "support/AudioFixtures.h"
#include "support/ChooserTyping.h"
#include "support/OwnDisplay.h"
#include "support/ScreenReader.h"
#include "support/ScriptedMassStorage.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace padsAndConfigGestures {

using namespace consoleGestures;

// The pads console: in pad transfer mode, pad 1 a sound pad with a sound and a set of voice
// effects kept for it, away from their defaults (the effect pad it becomes edits them).
juce::ValueTree padsConsoleAtRest()
{
    // The resting values are chosen so that later gestures change something. Colour 5 is neither
    // the 9 the colour click gives nor the 0 a retyped pad of index 0 gets, and padReplay false
    // makes the step to Hold send padReplay as well. The name "Intro" is what the walks wait for
    // in the grid's label to know that pad 1 has been selected, so renaming it here breaks that
    // wait.
    juce::ValueTree pad("PAD");
    pad.setProperty("padIdx", 0, nullptr)
        .setProperty("padType", 1, nullptr)
        .setProperty("padName", "Intro", nullptr)
        .setProperty("padColourIndex", 5, nullptr)
        .setProperty("padPlayMode", 0, nullptr)
        .setProperty("padLoop", false, nullptr)
        .setProperty("padReplay", false, nullptr)
        .setProperty("padFilePath", "/Application/emmc-data/pads/1/sound.wav", nullptr);
    auto root = padTransferConsole(pad);
    // The base tree may bring its own PADEFFECTS node, so it goes before the one built below is
    // appended; otherwise a lookup by type could find the wrong one. If there is none,
    // getChildWithName gives an invalid tree and removing that does nothing.
    root.removeChild(root.getChildWithName("PADEFFECTS"), nullptr);
    juce::ValueTree set("EFFECTS_PARAMETERS");
    // Several values differ from the table in effectDefaultsOn: reverbModel 0.2 against 0.60,
    // echoDelay 0.4 against 0.17, pitchShiftSemitones -3 against 7.00, and pitchShiftOn true
    // against 0. pitchShiftOn must be the one of robot, disguise and pitch that is on, because the
    // robot's switch is walked first and has to turn another one off.
    set.setProperty("effectsIdx", 0, nullptr)
        .setProperty("reverbOn", false, nullptr)
        .setProperty("reverbModel", 0.2f, nullptr)
        .setProperty("echoOn", false, nullptr)
        .setProperty("echoDelay", 0.4f, nullptr)
        .setProperty("distortionOn", false, nullptr)
        .setProperty("robotOn", false, nullptr)
        .setProperty("robotMix", 0.0f, nullptr)
        .setProperty("voiceDisguiseOn", false, nullptr)
        .setProperty("pitchShiftOn", true, nullptr)
        .setProperty("pitchShiftSemitones", -3.0f, nullptr);
    juce::ValueTree effects("PADEFFECTS");
    effects.appendChild(set, nullptr);
    root.appendChild(effects, nullptr);
    // The ducker starts at the low end of its range. The walk types -6 first, a real change, and
    // then -40, which lands back on -12; with -12 held at that moment the second entry would have
    // nothing to change.
    root.getOrCreateChildWithName("DUCKER", nullptr).setProperty("duckerDepth", -12.0f, nullptr);
    return root;
}

// The compact or the streaming console's pads as the large one's, holding every node the
// application's views bind to when it becomes current, so that becoming current adds no node:
// the channels' and the pad's voice-effect sets, the build information, and (compact) the
// hosted channel's switches as the application keeps them, or (streaming) its mix at the
// Streaming preset's levels.
juce::ValueTree smallerPadsConsoleAtRest(bool streaming)
{
    auto root = padsConsoleAtRest();
    root.getOrCreateChildWithName("BUILD", nullptr);
    // These nine sets, numbered 0 to 8, hang directly from the root, while the pad's set lies
    // inside PADEFFECTS. They have to exist beforehand because the row for becoming current
    // expects an empty list of added and removed children.
    for (int i = 0; i < 9; ++i)
        root.appendChild(juce::ValueTree("EFFECTS_PARAMETERS").setProperty("effectsIdx", i, nullptr), nullptr);
    if (! streaming)
    {
        // Index 9 is the tenth CHANNEL node in tree order, so the base tree must hold at least
        // ten. The compact console is finished here and returns before the streaming mixes are
        // built.
        getChildOfTypeAt(root, "CHANNEL", 9)
            .setProperty("channelAdvancedProcessing", true, nullptr)
            .setProperty("channelBypassProcessing", false, nullptr);
        return root;
    }
    root.getOrCreateChildWithName("AUDIO", nullptr).setProperty("activeVocaloMixPreset", 0, nullptr);
    // Counts the MIX nodes the base tree already has, so that the loop below only tops them up.
    // With 100 present, 20 are appended; with 120 or more, none. Existing nodes keep their place
    // and therefore their index in the message paths.
    int mixes = 0;
    for (auto child : root)
        if (child.hasType("MIX"))
            ++mixes;
    for (; mixes < 120; ++mixes)
        root.appendChild(juce::ValueTree("MIX"), nullptr);
    // Runs after the top-up, since index 110 needs at least 111 MIX nodes. The level goes in as
    // one text of two numbers separated by a bar, not as a float, so a change of format here must
    // match what the views read.
    for (int m : { 0, 10, 20, 70, 80, 90, 110 })
        getChildOfTypeAt(root, "MIX", m).setProperty("mixLink", true, nullptr).setProperty("mixLevelWithAnchor", "0.71|0.25", nullptr);
    // The count is taken again on each pass and grows by one with each append, so the loop ends at
    // 16 whatever the base tree held. The loop after it can then address indexes 0 to 15 without a
    // check.
    while (countChildrenOfType(root, "VOCALOSTREAMMIX") < 16)
        root.appendChild(juce::ValueTree("VOCALOSTREAMMIX"), nullptr);
    for (int i = 0; i < 16; ++i)
        getChildOfTypeAt(root, "VOCALOSTREAMMIX", i).setProperty("streammixmixLevel", 0.71f, nullptr);
    return root;
}

// The configuration console: the values its pages show as a console holds them, four headphone
// outputs on the studio type, multitrack off, its master processors off and the output delay at
// half a second.
juce::ValueTree deviceConfigConsoleAtRest()
{
    auto root = bridgedConsoleAtRest();
    // Each value leaves room for the gestures on the Display tab. The dim delay of 300 seconds is
    // neither the 60 nor the 0 that gets clicked, brightness 100 is below the 200 it is dragged
    // to, and the button levels 50 and 200 lie far enough apart for the thumbs to go to 100 and
    // 150 without meeting.
    root.getOrCreateChildWithName("GUI", nullptr)
        .setProperty("autoBrightness", false, nullptr)
        .setProperty("screenBrightness", 100, nullptr)
        .setProperty("screenDimAfterSeconds", 300, nullptr)
        .setProperty("inactiveButtonsBrightness", 50, nullptr)
        .setProperty("activeButtonsBrightness", 200, nullptr)
        .setProperty("metering", 0, nullptr);
    // The choice pages send nothing for the option the console already holds, so the first click
    // on each must be another one. Haptics at 0 is walked 2, 1, 0, and the REC button at 1 is
    // walked 0, then 1.
    root.getOrCreateChildWithName("SYSTEM", nullptr)
        .setProperty("systemHapticSetting", 0, nullptr)
        .setProperty("systemRecButtonSetting", 1, nullptr)
        .setProperty("systemMidiControl", false, nullptr)
        .setProperty("systemFirmwareVersion", "2.0.1", nullptr);
    // With both multitrack modes at 0, the walks go 0, 1, 2, 0, so each choice is a change and the
    // console ends as it began. For the USB output this also decides when a question appears:
    // leaving 0 and returning to 0 ask, 1 to 2 does not.
    root.getOrCreateChildWithName("OUTPUT", nullptr)
        .setProperty("outputMonAutoMute", false, nullptr)
        .setProperty("outputBTAutoMute", false, nullptr)
        .setProperty("outputMonFixed", false, nullptr)
        .setProperty("outputPrefader", false, nullptr)
        .setProperty("outputMultiMode", 0, nullptr)
        .setProperty("outputMultiBypass", false, nullptr)
        .setProperty("recordingMultitrackMode", 0, nullptr)
        .setProperty("recordingProcessingBypass", false, nullptr);
    // The stored delay is not in the unit of the button labels: the step called 100 milliseconds
    // moves it by 0.05, from 0.25 to 0.30 and back. Delay and Levorix start off, so the first
    // click on a power button turns the processor on, which the delay's step buttons need.
    root.getOrCreateChildWithName("MASTERCHANNEL", nullptr)
        .setProperty("masterLevorixOn", false, nullptr)
        .setProperty("masterDelayOn", false, nullptr)
        .setProperty("masterDelaySeconds", 0.25f, nullptr);
    // The fixture's file holds these as text; a console holds numbers.
    for (auto child : root)
        if (child.hasType("HEADPHONE"))
            child.setProperty("headphoneType", 0, nullptr).setProperty("headphoneColour", "ffd43580", nullptr);
        else if (child.hasType("MIXMINUSES"))
            child.setProperty("outputMixMinus", 0, nullptr);
    return root;
}

// Pad `index`'s path as the console's messages name it.
juce::String padPath(SimulatedConsole& console, int index)
{
    // The path is worked out from the node at the moment of the call. A pad that left the console
    // and came back may sit at another place among its siblings, so a path kept from earlier must
    // not be used for a message about the present pad.
    return SimulatedConsole::pathOf(padOf(console, index));
}

// A node as SimulatedConsole::childMessagesReceived gives it when it is added: "+path" and its
// properties, sorted.
juce::String addedWhole(const juce::ValueTree& node)
{
    juce::StringArray properties;
    // Reads the properties the node holds now, so the expected text follows whatever values the
    // application gave the new node; the important ones are checked separately by expectPadHolds.
    // The text is therefore only right when it is built after the gesture and before anything else
    // writes to the node.
    for (int i = 0; i < node.getNumProperties(); ++i)
        properties.add(node.getPropertyName(i).toString() + "=" + node[node.getPropertyName(i)].toString());
    // A ValueTree keeps its properties in the order they were set, which says nothing about
    // correctness. Sorting, with case respected, removes that order: padType=1 set before padIdx=3
    // still gives "padIdx=3 padType=1".
    properties.sort(false);
    // A node without properties gives just the plus sign and the path, with no space after it; a
    // trailing space would make the text unequal to a message that has none.
    return "+" + SimulatedConsole::pathOf(node) + (properties.isEmpty() ? "" : " " + properties.joinIntoString(" "));
}

// Checks, on the pad as the console now holds it, the values the gesture gave it.
void expectPadHolds(SimulatedConsole& console, int index, std::initializer_list<std::pair<const char*, const char*>> held)
{
    const auto node = padOf(console, index);
    // A failed ASSERT leaves this helper only, not the test that called it. The callers therefore
    // look at HasFailure before they go on to steps that need the pad.
    ASSERT_TRUE(node.isValid()) << "the console has no pad " << index;
    // Values are compared as the text that shown() makes of them, the same form the message rows
    // use: a pad envelope value is written "1.00" in the table, a type or a switch "1". An absent
    // property is compared too, so a missing value does not pass for a given one.
    for (const auto& [name, value] : held)
        EXPECT_EQ(shown(node[name]), juce::String(value)) << name;
}

// The pads pages' gestures that the walks of every console model share, and the rows that
// change a pad's type. It stays where it was made: its actions refer to it.
struct PadsGestures
{
    // The lambdas stored below capture this object's address through [&], and the rows they return
    // refer to its leftPath. A copy would hold functions still pointing at the first object, which
    // is why the class is non-copyable and has to outlive every row it made.
    explicit PadsGestures(AppOnScreen& a) : app(a)
    {
        clickShown = [&](juce::Component& c) {
            // A page may still be on its way in, or a button still disabled, when the previous
            // step ends, so the click waits for both states. The text after << is evaluated only
            // when the check fails, so a passing run takes no screenshot.
            ASSERT_TRUE(pollWhilePumping([&] { return c.isShowing() && c.isEnabled(); }))
                << "not on show; the screen is in " << app.screenshot("pads-gestures-not-shown").getFullPathName();
            app.click(c);
        };

        typeInto = [&](juce::Label& label, const char* text) {
            ASSERT_TRUE(pollWhilePumping([&] { return label.isShowing(); }));
            const auto at = app.screenCentreOf(label);
            // The two clicks come 80 ms apart from one xdotool call, close enough to count as a
            // double click. Two separate runs would put the start of a process between them.
            app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y), "click", "--repeat", "2", "--delay", "80", "1" });
            // The keys go to whatever has the keyboard focus, not to the label, so nothing may be
            // typed before the editor exists. Without this wait the first characters could be lost
            // or act as shortcuts in the main window.
            ASSERT_TRUE(pollWhilePumping([&] { return label.getCurrentTextEditor() != nullptr; }))
                << "no editor; the screen is in " << app.screenshot("pads-gestures-editor").getFullPathName();
            // Selecting everything first makes the typed text replace the old value. Otherwise the
            // digits would be added to it: typing 64 into a field showing 0 could give 640 or 064.
            app.x.run({ app.x.xdotool, "key", "ctrl+a" });
            // xdotool would take a leading "-" for an option of its own: the minus goes as a key.
            juce::String rest(text);
            // Example: "-6" is sent as the key "minus" followed by the text "6". Only a leading
            // minus needs this; in "1.2.3" nothing is split off and the whole text is typed.
            if (rest.startsWith("-"))
            {
                app.x.run({ app.x.xdotool, "key", "--clearmodifiers", "minus" });
                rest = rest.substring(1);
            }
            app.x.run({ app.x.xdotool, "type", "--delay", "20", rest });
            app.x.run({ app.x.xdotool, "key", "Return" });
            // The editor closing shows that Return was taken and the value handed over. Returning
            // earlier would let the next row begin while this one's message is still to come, and
            // the message would be counted against the wrong row.
            ASSERT_TRUE(pollWhilePumping([&] { return label.getCurrentTextEditor() == nullptr; }));
        };

        retypeOn = [&](SimulatedConsole& device, CustomizePadsPage& padsPage, PadTypeTab& tab, const char* what) {
            // The helper names the device in its capture because the rows outlive this call. The
            // lambdas below take padAt itself by value for the same reason: it is a local that is
            // gone once the row has been returned.
            const auto padAt = [&device](const char* property, const juce::String& value) {
                return padPath(device, 0) + "/" + property + "=" + value;
            };
            // The row separates four kinds of expectation: fixed messages (none here), those
            // worked out from the state before the gesture, those that may come but need not, and
            // the children removed and added. The device, page and tab are only referred to, so
            // they must still exist when the row is run, not just when it is built.
            return GestureRow { what, [&, &page = padsPage] {
                                   // The path must be noted before the tab is clicked. Afterwards
                                   // index 0 belongs to the new node, and the old one has no place
                                   // in the tree from which a path could be made, yet the expected
                                   // removal has to name it.
                                   leftPath = padPath(device, 0);
                                   clickShown(tab);
                                   ASSERT_TRUE(pollWhilePumping([&] { return page.typeDialog->isShowing(); }))
                                       << "no question; the screen is in " << app.screenshot("pads-gestures-type").getFullPathName();
                                   app.click(*page.typeDialog->getContent().button1);
                                   // Both conditions are needed: the dialog can disappear before
                                   // the page has taken on the new type, and the next step clicks
                                   // controls of the new type's page. The expected list also reads
                                   // the new pad from the console, which has to have arrived by
                                   // then.
                                   ASSERT_TRUE(pollWhilePumping([&] { return tab.isCurrentType && ! page.typeDialog->isShowing(); }))
                                       << "the screen is in " << app.screenshot("pads-gestures-retyped").getFullPathName();
                               },
                                {}, {},
                                // A latched effect pad is released as it leaves the selection, on its
                                // old node, just before that node goes.
                                [&, padAt] {
                                    // The test reads the pad before the gesture: an effect pad
                                    // made with padActive 1 is expected to send padActive=0, a
                                    // sound, mixer or MIDI pad that is not active sends nothing. A
                                    // pad without the property reads as false and counts as not
                                    // active.
                                    return (bool) padOf(device, 0)["padActive"] ? std::vector<juce::String> { padAt("padActive", "0") }
                                                                                : std::vector<juce::String> {};
                                },
                                // The old sound's path may be cleared on the old node before it goes.
                                [&, padAt] { return std::vector<juce::String> { padAt("padFilePath", "") }; },
                                [&] { return std::vector<juce::String> { "-" + leftPath, addedWhole(padOf(device, 0)) }; } };
        };

        // One table serves two questions. With apart true the result is the defaults that differ
        // from what the console holds, which have to be sent; with apart false it is the remaining
        // ones, which are already in place. Together the two calls name every entry of the table
        // exactly once.
        effectDefaultsOn = [&](SimulatedConsole& device, bool apart) {
            const std::pair<const char*, const char*> defaults[] {
                { "reverbOn", "0" }, { "reverbMix", "0.50" }, { "reverbLowCut", "0.67" }, { "reverbHighCut", "0.33" },
                { "reverbModel", "0.60" }, { "echoOn", "0" }, { "echoLowCut", "0.50" }, { "echoHighCut", "0.50" },
                { "echoDelay", "0.17" }, { "echoMix", "0.50" }, { "echoDecay", "0.50" }, { "distortionOn", "0" },
                { "distortionIntensity", "0.70" }, { "robotOn", "0" }, { "robotMix", "0.00" }, { "robotLevel", "0.00" },
                { "voiceDisguiseOn", "0" }, { "pitchShiftOn", "0" }, { "pitchShiftSemitones", "7.00" },
            };
            std::vector<juce::String> messages;
            // The set is fetched on each call, so the comparison uses what the knob drags and
            // switches have left in it. Since the drags end on values no row fixes in advance, the
            // list of messages cannot be written down beforehand.
            const auto set = padEffectsOf(device, 0);
            for (const auto& [name, value] : defaults)
            {
                auto held = shown(set[name]);
                // A switch may be held as a bool or as a number and so print as true, 1, false or
                // 0. All four are brought to the 1 or 0 the table uses, or a switch already off
                // would look different from its default and a message would be demanded for it.
                if (held == "1" || held == "0" || held == "true" || held == "false")
                    held = (bool) set[name] ? "1" : "0";
                // Example: echoDelay held at 0.40 differs from 0.17, so it is listed for apart
                // true as echoDelay=0.17. robotMix held at 0.00 equals its default, so it is
                // listed only for apart false.
                if ((held != juce::String(value)) == apart)
                    messages.push_back(SimulatedConsole::pathOf(set) + "/" + name + "=" + value);
            }
            return messages;
        };

        retypeFromEffects = [&](SimulatedConsole& device, CustomizePadsPage& padsPage, PadTypeTab& tab, const char* what) {
            // The ordinary retype row is taken as the base and two of its functions are widened.
            // Its gesture, the removal and the addition stay as they are, so a change to retypeOn
            // reaches this row too.
            auto row = retypeOn(device, padsPage, tab, what);
            // Both functions are copied out before they are replaced. The new ones capture the
            // copies by value; had they called through row, they would be calling themselves, and
            // row is in any case a local of this lambda.
            const auto pathOnly = row.mayCome;
            const auto released = row.before;
            // The expected messages are the defaults that differ plus the pad's own release if it
            // is latched. Both parts are evaluated when the row is run, not here, so the drags and
            // switches made between building and running are taken into account.
            row.before = [&, &device = device, released] {
                auto all = effectDefaultsOn(device, true);
                for (const auto& m : released())
                    all.push_back(m);
                return all;
            };
            // Defaults the console already holds are allowed but not required, along with the
            // cleared sound path. The same value therefore never appears as both required and
            // optional, because the two lists split the table by the apart flag.
            row.mayCome = [&, &device = device, pathOnly] {
                auto all = effectDefaultsOn(device, false);
                for (const auto& m : pathOnly())
                    all.push_back(m);
                return all;
            };
            return row;
        };
    }

    AppOnScreen& app;
    // The pad's path before a gesture that removes it.
    juce::String leftPath;
    std::function<void(juce::Component&)> clickShown;
    // A double click on `label`, `text` typed over what it holds, Return.
    std::function<void(juce::Label&, const char*)> typeInto;
    // A type tab, confirmed: the pad leaves the console and comes back whole with its new type,
    // its name, its index's colour and its type's values, and nothing is written into it after.
    std::function<GestureRow(SimulatedConsole&, CustomizePadsPage&, PadTypeTab&, const char*)> retypeOn;
    // What putting the effect set back sends: each value the console holds apart from a new
    // set's, once.
    std::function<std::vector<juce::String>(SimulatedConsole&, bool)> effectDefaultsOn;
    // From an effect pad to `tab`: the effect set goes back to a new set's values, then the pad
    // is made anew.
    std::function<GestureRow(SimulatedConsole&, CustomizePadsPage&, PadTypeTab&, const char*)> retypeFromEffects;

    JUCE_DECLARE_NON_COPYABLE(PadsGestures)
};

TEST(PadsAndConfigGesturesOnScreen, PadsEffectsAndDeviceConfigurationSendEachWriteOnce)
{
    // When this returns false the body is skipped altogether, before any console is plugged or
    // window opened. Nothing that needs a screen may be placed above it.
    if (! runOnOwnDisplay(true))
        return;
    // Where the pads console's storage mounts once the censor page loads a sound into a pad.
    ScriptedMassStorage storage;
    // The storage is declared before the application so that it is destroyed after it: the
    // adjustment below gives the engine a reference into the storage, which has to stay valid
    // until the application has gone.
    AppOnScreen app;
    app.adjustPlatform = [&storage](AppPlatform& p) {
        // The earlier adjustment is captured as machine before the member is overwritten and is
        // called first, so its settings hold except for the volume roots and the storage, which
        // are replaced here. Leaving out the call would drop everything the rig had set up.
        p.adjustEngine = [machine = p.adjustEngine, &storage](TessivEngineOptions& o) {
            machine(o);
            o.session.volumeRoots = { storage.mediaRoot() };
            o.session.storage = storage.environment();
        };
    };
    // Created after the application it refers to, so it is destroyed first. The rows built from it
    // call back into both.
    PadsGestures gestures(app);
    // Both consoles carry the same vendor and product number, so the serial is what tells them
    // apart; makeCurrent and uidOf are given it. State is loaded into each before start, so the
    // application finds complete consoles when it first connects.
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 0x30, "BRAVIX-P", "bravix-p" });
    console.loadState(padsConsoleAtRest());
    auto& configured = app.plug<SimulatedConsole>({ QuorVendorId, 0x30, "BRAVIX-C", "bravix-c" });
    configured.loadState(deviceConfigConsoleAtRest());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("BRAVIX-P"));

    auto* opened = openPadsPage(app, "pads-gestures");
    ASSERT_NE(opened, nullptr);
    auto& page = *opened;
    auto& grid = *page.bankPanel;
    // The eight buttons exist as soon as the grid is built, but the first one has a pad only once
    // the console's tree has come across. Clicking earlier would treat pad 1 as empty, and a click
    // on an empty pad creates one.
    ASSERT_TRUE(pollWhilePumping([&] { return grid.padButtons.size() == 8 && grid.padButtons[0]->pad != nullptr; }))
        << "the console's pad did not arrive";
    // Whatever starting up and opening the page sent has to be through before the first row counts
    // its messages. The link is drained first and the loop then runs for another 300 ms for
    // anything the arrival sets off in the views.
    ASSERT_TRUE(app.consoleLinkDrained());
    pumpMessages(300);

    const auto clickShown = [&](juce::Component& c) { gestures.clickShown(c); };
    // A double click on `label`, `text` typed over what it holds, Return.
    const auto typeInto = [&](juce::Label& label, const char* text) { gestures.typeInto(label, text); };
    // The path is looked up on each call because pad 0 is removed and made anew several times in
    // this test. Rows that pass a finished string, such as the padName one for the loaded sound,
    // are built while the pad already has its final place.
    const auto pad0 = [&](const char* property, const juce::String& value) { return padPath(console, 0) + "/" + property + "=" + value; };
    // A message for pad 0's `property` that flips what the console holds.
    const auto padFlip = [&](const char* property) {
        // The function is returned, not its result, so the value is read when the row runs. In two
        // rows that click the same switch, the first expects 1 and the second 0 from the same
        // expression.
        return [&, property] { return std::vector<juce::String> { pad0(property, (bool) padOf(console, 0)[property] ? "0" : "1") }; };
    };

    // The grid: an empty pad becomes a sound pad, whole, in its index's colour, and so does its
    // (new) set of voice effects; the bank buttons.
    expectMessages(app, console,
                   {
                       { "an empty pad", [&] {
                             // Button 3 shows pad index 3, which the console lacks. The step waits
                             // until the pad is in the console's own tree, then reads it back; the
                             // expected additions are built from that tree, so they would be wrong
                             // if the pad had not arrived.
                             clickShown(*grid.padButtons[3]);
                             ASSERT_TRUE(pollWhilePumping([&] { return padOf(console, 3).isValid(); }))
                                 << "the screen is in " << app.screenshot("pads-gestures-empty").getFullPathName();
                             expectPadHolds(console, 3, { { "padType", "1" }, { "padName", "Sound 4" }, { "padColourIndex", "3" } });
                         }, {}, {}, {}, {},
                         // The voice effects' editors take the chosen pad's set, made whole too.
                         [&] { return std::vector<juce::String> { addedWhole(padOf(console, 3)), addedWhole(padEffectsOf(console, 3)) }; } },
                       { "Increment sound bank", [&] {
                             // The first button's index shows that the bank has really changed:
                             // bank 1 of a grid of eight begins at pad 8, bank 0 at pad 0. The
                             // count of eight is checked as well because the buttons may be
                             // rebuilt, and element 0 is read right after.
                             clickShown(*grid.bankUpButton);
                             ASSERT_TRUE(pollWhilePumping([&] { return grid.padButtons.size() == 8 && grid.padButtons[0]->index == 8; }));
                         }, { "GUI[0]/selectedBank=1" } },
                       { "Decrement sound bank", [&] {
                             clickShown(*grid.bankDownButton);
                             ASSERT_TRUE(pollWhilePumping([&] { return grid.padButtons.size() == 8 && grid.padButtons[0]->index == 0; }));
                         }, { "GUI[0]/selectedBank=0" } },
                       { "pad 1 chosen", [&] {
                             // The empty expected list says that choosing a pad is a matter of the
                             // window alone. Pad 1 already has its set of effects, so unlike the
                             // new pad above, the choice has none to add.
                             clickShown(*grid.padButtons[0]);
                             ASSERT_TRUE(pollWhilePumping([&] { return grid.nameLabel.getText() == "Intro" && page.soundPage->isShowing(); }));
                         }, {} },
                       { "Rename, typed", [&] {
                             // The rename button opens the label's editor by itself, so typeInto,
                             // which double-clicks, is not used. From there the steps are the
                             // same: editor present, everything selected, text, Return.
                             clickShown(*grid.renameButton);
                             ASSERT_TRUE(pollWhilePumping([&] { return grid.nameLabel.getCurrentTextEditor() != nullptr; }))
                                 << "no editor; the screen is in " << app.screenshot("pads-gestures-rename").getFullPathName();
                             app.x.run({ app.x.xdotool, "key", "ctrl+a" });
                             app.x.run({ app.x.xdotool, "type", "--delay", "20", "Jingle" });
                             app.x.run({ app.x.xdotool, "key", "Return" });
                         }, { "@" }, [&] { return pad0("padName", "Jingle"); } },
                       { "a pad colour", [&] {
                             auto& swatches = grid.colourSlider;
                             ASSERT_TRUE(pollWhilePumping([&] { return swatches.isShowing(); }));
                             // The strip is addressed by value, not by pixel: 9.5 lies in the
                             // middle of the stretch from 9 to 10, so rounding the position to a
                             // whole pixel still picks colour 9. Aiming at exactly 9 could fall
                             // into the neighbour.
                             app.x.clickAt({ swatches.getScreenX() + (int) swatches.getPositionOfValue(9.5), swatches.getScreenBounds().getCentreY() });
                         }, { "@" }, [&] { return pad0("padColourIndex", "9"); } },
                   });
    // A failed check inside a row or helper does not end this function. Since each block starts
    // from the state the last one left, going on would produce a string of follow-up failures, so
    // the test stops at the first block that has any.
    if (::testing::Test::HasFailure())
        return;

    // The sound pad page: play mode round Toggle, Hold, One Shot (a mode other than Toggle turns
    // Replay on when it is off), Loop and Replay each way.
    auto& sound = *page.soundPage;
    // Modes 0 and 1 step up by one, while 2 or anything outside the range goes to 0. After the
    // four rows above it in the table, padReplay is false again, so the three clicks give
    // padPlayMode=1 with padReplay=1, then padPlayMode=2 alone, then padPlayMode=0 alone.
    const auto playModeStep = [&] {
        const int mode = (int) padOf(console, 0)["padPlayMode"];
        const int next = mode >= 0 && mode < 2 ? mode + 1 : 0;
        std::vector<juce::String> messages { pad0("padPlayMode", juce::String(next)) };
        if (next != 0 && ! (bool) padOf(console, 0)["padReplay"])
            messages.push_back(pad0("padReplay", "1"));
        return messages;
    };
    expectMessages(app, console,
                   {
                       { "Loop", [&] { clickShown(*sound.loopButton); }, {}, {}, padFlip("padLoop") },
                       { "Loop Off", [&] { clickShown(*sound.loopButton); }, {}, {}, padFlip("padLoop") },
                       { "Replay", [&] { clickShown(*sound.replayButton); }, {}, {}, padFlip("padReplay") },
                       { "Continue", [&] { clickShown(*sound.replayButton); }, {}, {}, padFlip("padReplay") },
                       { "play mode Hold", [&] { clickShown(*sound.holdButton); }, {}, {}, playModeStep },
                       { "play mode One Shot", [&] { clickShown(*sound.holdButton); }, {}, {}, playModeStep },
                       { "play mode Toggle", [&] { clickShown(*sound.holdButton); }, {}, {}, playModeStep },
                   });
    if (::testing::Test::HasFailure())
        return;

    // The type tabs, confirmed; from an effect pad its voice effects go back to a new set's
    // values first.
    auto& leftPath = gestures.leftPath;
    const auto& retypeFromEffects = gestures.retypeFromEffects;
    const auto retype = [&](PadTypeTab& tab, const char* what) { return gestures.retypeOn(console, page, tab, what); };

    // The pad goes from sound to effect first because it still has its sound path; the cleared
    // path in the new node is then checked. This retype uses the plain row, as the effect set only
    // has to be put back when an effect pad is left.
    expectMessages(app, console, { retype(*page.effectsTab, "Effects, overwritten") });
    expectPadHolds(console, 0, { { "padType", "2" }, { "padName", "Effect1" }, { "padColourIndex", "0" }, { "padActive", "1" },
                                 { "padEffectInput", "0" }, { "padEffectTriggerMode", "1" }, { "padFilePath", "" } });
    // The page pointer is tested before isShowing because the page may not exist until an effect
    // pad has been chosen. The reference taken further down relies on this wait having succeeded.
    ASSERT_TRUE(pollWhilePumping([&] { return page.fxPage != nullptr && page.fxPage->isShowing(); }))
        << "no effect pad page; the screen is in " << app.screenshot("pads-gestures-fx").getFullPathName();
    if (::testing::Test::HasFailure())
        return;

    // The effect pad page: the trigger toggle each way, the inputs.
    auto& fx = *page.fxPage;
    // A new effect pad starts with trigger mode 1, so Momentary comes first and is a change; a
    // second click on it must send nothing. The inputs go 1, 3, 0 from a start of 0 for the same
    // reason, each a value the pad does not hold yet.
    expectMessages(app, console,
                   {
                       { "Momentary", [&] { clickShown(fx.momentaryButton); }, { "@" }, [&] { return pad0("padEffectTriggerMode", "0"); } },
                       { "Momentary again", [&] { clickShown(fx.momentaryButton); }, {} },
                       { "Latching", [&] { clickShown(fx.latchingButton); }, { "@" }, [&] { return pad0("padEffectTriggerMode", "1"); } },
                       { "Input 2 effects", [&] { clickShown(*fx.inputButtons[1]); }, { "@" }, [&] { return pad0("padEffectInput", "1"); } },
                       { "Input 4 effects", [&] { clickShown(*fx.inputButtons[3]); }, { "@" }, [&] { return pad0("padEffectInput", "3"); } },
                       { "Input 1 effects", [&] { clickShown(*fx.inputButtons[0]); }, { "@" }, [&] { return pad0("padEffectInput", "0"); } },
                   });
    if (::testing::Test::HasFailure())
        return;

    // The voice-effects popup, opened on each effect from the page: a power switch flips its
    // effect; robot, disguise and pitch switch the one that is on off first; the robot's voices
    // and each editor's knobs write their own value alone.
    auto& popup = *app.content().effectsPopup;
    auto& effects = popup.getContent();
    // Ends in a slash so that a property name can simply be added. The drag tables below call it
    // while they are being built, which holds because no gesture inside the popup removes or moves
    // the pad's set.
    const auto setPath = [&] { return SimulatedConsole::pathOf(padEffectsOf(console, 0)) + "/"; };
    // The first effect is opened from the page, which the popup then covers, so the later ones use
    // the popup's own row of buttons. Pressing the row's button of the effect already on show
    // would switch its power, so openOn must be used for an effect other than the current one.
    const auto openOn = [&](int effect) {
        return [&, effect] {
            if (popup.isShowing())
                clickShown(*effects.typeButtons[(size_t) effect]);
            else
                clickShown(*fx.effectButtons[(size_t) effect]);
            ASSERT_TRUE(pollWhilePumping([&] { return popup.isShowing() && effects.editors[(size_t) effect]->isShowing(); }))
                << "no editor " << effect << "; the screen is in " << app.screenshot("pads-gestures-popup").getFullPathName();
        };
    };
    // Switching `property` on or off, and before it, when it goes on, the one of robot, disguise
    // and pitch that is on.
    const auto powerOf = [&](const char* property, bool exclusive) {
        // Starting with pitch on: the robot's switch expects robotOn=1 and pitchShiftOn=0, the
        // disguise's voiceDisguiseOn=1 and robotOn=0, and the pitch's pitchShiftOn=1 and
        // voiceDisguiseOn=0. Switching an effect off concerns that effect alone, so no other
        // message is added then.
        return [&, property, exclusive] {
            const auto set = padEffectsOf(console, 0);
            const bool on = (bool) set[property];
            std::vector<juce::String> messages { setPath() + property + "=" + (on ? "0" : "1") };
            if (exclusive && ! on)
                for (const char* other : { "robotOn", "voiceDisguiseOn", "pitchShiftOn" })
                    if (juce::String(other) != property && (bool) set[other])
                        messages.push_back(setPath() + other + "=0");
            return messages;
        };
    };
    // Screen coordinates grow downwards, so a positive distance is subtracted to move up and a
    // negative one moves down. A knob must have room in the chosen direction: a drag against its
    // end stop would send nothing and the row would fail.
    const auto dragUp = [&](juce::Component& c, int by) {
        ASSERT_TRUE(pollWhilePumping([&] { return c.isShowing(); }))
            << "not on show; the screen is in " << app.screenshot("pads-gestures-knob").getFullPathName();
        const auto at = c.getScreenBounds().getCentre();
        dragWithMouse(app.x, at, at - juce::Point<int>(0, by));
    };
    // The casts rely on the order of the editors: reverb, echo, megaphone, robot, disguise, pitch,
    // the same indexes openOn uses. Cast to a reference, a wrong type throws std::bad_cast here
    // and does not lead to clicks on the wrong controls.
    auto& reverb = dynamic_cast<ReverbInterface&>(*effects.editors[0]);
    auto& echo = dynamic_cast<EchoInterface&>(*effects.editors[1]);
    auto& megaphone = dynamic_cast<MegaPhoneInterface&>(*effects.editors[2]);
    auto& robot = dynamic_cast<RobotInterface&>(*effects.editors[3]);
    auto& disguise = dynamic_cast<VoiceDisguiseInterface&>(*effects.editors[4]);
    auto& pitch = dynamic_cast<PitchShiftInterface&>(*effects.editors[5]);
    expectMessages(app, console,
                   {
                       { "Reverb", openOn(0), {} },
                       { "the reverb's switch", [&] { clickShown(reverb.powerSwitch); }, {}, {}, powerOf("reverbOn", false) },
                   });
    // For a drag only the property is named, not a value, since the end value depends on how the
    // pixels map to the knob. LOW CUT and the echo's LEVEL go down and the rest up, so both
    // directions are covered.
    expectDrags(app, console,
                {
                    { "reverb LEVEL dragged up", [&] { dragUp(reverb.levelKnob, 40); }, setPath() + "reverbMix" },
                    { "reverb room dragged up", [&] { dragUp(reverb.sizeModelKnob, 60); }, setPath() + "reverbModel" },
                    { "reverb LOW CUT dragged down", [&] { dragUp(reverb.lowCutKnob, -30); }, setPath() + "reverbLowCut" },
                    { "reverb HIGH CUT dragged up", [&] { dragUp(reverb.highCutKnob, 30); }, setPath() + "reverbHighCut" },
                });
    expectMessages(app, console,
                   {
                       { "Echo", openOn(1), {} },
                       { "the echo's switch", [&] { clickShown(echo.powerSwitch); }, {}, {}, powerOf("echoOn", false) },
                   });
    expectDrags(app, console,
                {
                    { "echo DELAY dragged up", [&] { dragUp(echo.delayKnob, 40); }, setPath() + "echoDelay" },
                    { "echo LOW CUT dragged up", [&] { dragUp(echo.lowCutKnob, 30); }, setPath() + "echoLowCut" },
                    { "echo HIGH CUT dragged up", [&] { dragUp(echo.highCutKnob, 30); }, setPath() + "echoHighCut" },
                    { "echo LEVEL dragged down", [&] { dragUp(echo.levelKnob, -40); }, setPath() + "echoMix" },
                    { "echo DECAY dragged up", [&] { dragUp(echo.decayKnob, 40); }, setPath() + "echoDecay" },
                });
    expectMessages(app, console,
                   {
                       { "Megaphone", openOn(2), {} },
                       { "the megaphone's power", [&] { clickShown(megaphone.powerButton); }, {}, {}, powerOf("distortionOn", false) },
                   });
    expectDrags(app, console, { { "INTENSITY dragged up", [&] { dragUp(megaphone.intensityKnob, 40); }, setPath() + "distortionIntensity" } });
    // The robot's voice is one number with three positions: 0.67, 0.33 and 0.00. The set starts at
    // 0.00, which is Little Robot, so the walk begins with Big and comes to Little last, when it
    // is a change. The voices are chosen while the robot itself is still switched off.
    expectMessages(app, console,
                   {
                       { "Robot", openOn(3), {} },
                       { "Big Robot", [&] { clickShown(robot.bigButton); }, { "@" }, [&] { return setPath() + "robotMix=0.67"; } },
                       { "Medium Robot", [&] { clickShown(robot.mediumButton); }, { "@" }, [&] { return setPath() + "robotMix=0.33"; } },
                       { "Medium Robot again", [&] { clickShown(robot.mediumButton); }, {} },
                       { "Little Robot", [&] { clickShown(robot.littleButton); }, { "@" }, [&] { return setPath() + "robotMix=0.00"; } },
                       // Pitch is on: the robot's switch turns it off first.
                       { "the robot's switch", [&] { clickShown(robot.powerSwitch); }, {}, {}, powerOf("robotOn", true) },
                       { "Disguise", openOn(4), {} },
                       { "the disguise's switch", [&] { clickShown(disguise.powerSwitch); }, {}, {}, powerOf("voiceDisguiseOn", true) },
                       { "Pitch", openOn(5), {} },
                       { "the pitch's switch", [&] { clickShown(pitch.powerSwitch); }, {}, {}, powerOf("pitchShiftOn", true) },
                       // The row's button of the effect on show toggles it.
                       { "Pitch in the row again", [&] { clickShown(*effects.typeButtons[5]); }, {}, {}, powerOf("pitchShiftOn", true) },
                   });
    // By now pitch has been switched on and off again, so both knobs are dragged with the effect
    // off. They share one property, which means each of them moves the value the other shows.
    expectDrags(app, console,
                {
                    { "Semitones dragged up", [&] { dragUp(pitch.coarseKnob, 40); }, setPath() + "pitchShiftSemitones" },
                    // Fine edits the same semitones, in tenths.
                    { "Fine dragged down", [&] { dragUp(pitch.fineKnob, -30); }, setPath() + "pitchShiftSemitones" },
                });
    expectMessages(app, console,
                   {
                       { "Done", [&] {
                             // The popup has to be gone before the type tabs are used, because it
                             // lies over the page. The window's visibility is waited for, and the
                             // empty list makes sure that closing it does not write the effects
                             // once more.
                             clickShown(effects.doneButton);
                             ASSERT_TRUE(pollWhilePumping([&] { return ! popup.isVisible(); }))
                                 << "the screen is in " << app.screenshot("pads-gestures-done").getFullPathName();
                         }, {} },
                   });
    if (::testing::Test::HasFailure())
        return;

    // Mixer: the effect set goes back to a new set's values, then the pad is made anew.
    expectMessages(app, console, { retypeFromEffects(console, page, *page.mixerTab, "Mixer, overwritten") });
    expectPadHolds(console, 0, { { "padType", "3" }, { "padName", "Mixer1" }, { "padColourIndex", "0" }, { "padActive", "0" } });
    ASSERT_TRUE(pollWhilePumping([&] { return page.mixerPage != nullptr && page.mixerPage->isShowing(); }))
        << "no mixer page; the screen is in " << app.screenshot("pads-gestures-mixer").getFullPathName();
    if (::testing::Test::HasFailure())
        return;

    auto& mixer = *page.mixerPage;
    // On this console the selector is a scrolling strip. The cast gives access to its viewport,
    // which chooseMode needs to tell whether a tile can be clicked, and throws if another kind of
    // selector was made.
    auto& strip = dynamic_cast<MixModeSelectorBravix&>(*mixer.modeSelector);
    // The wheel over the strip until `tile` lies whole in its view, as a user scrolls to it, then
    // a click on it.
    const auto chooseMode = [&](int mode) {
        return [&, mode] {
            auto& tile = *mixer.modeSelector->tiles[(size_t) mode];
            // A tile partly outside the viewport could be missed by a click at its centre, so it
            // must lie inside whole. The running timer means the strip is still moving: a position
            // read then would be out of date when the click arrives.
            const auto inView = [&] { return strip.viewport.getScreenBounds().contains(tile.getScreenBounds()) && ! strip.isTimerRunning(); };
            // At most 20 wheel steps, so a strip that does not move ends in the failed check below
            // with a screenshot and not in an endless loop. A tile already in view takes no step
            // at all.
            for (int i = 0; i < 20 && ! inView(); ++i)
            {
                const auto at = app.screenCentreOf(strip.viewport);
                const bool right = tile.getScreenBounds().getCentreX() > at.x;
                // In X11 the wheel is sent as mouse buttons: 5 is one step down, 4 one step up,
                // which moves the strip right or left. The direction is worked out anew for each
                // step, so overshooting is corrected by turning back.
                app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y), "click", right ? "5" : "4" });
                // Gives the strip up to 300 ms to settle after each step. The result is not used,
                // since the loop's condition asks the same question again and adds another step if
                // needed.
                pollWhilePumping(inView, 300);
            }
            ASSERT_TRUE(inView()) << "the screen is in " << app.screenshot("pads-gestures-strip").getFullPathName();
            app.click(tile);
            ASSERT_TRUE(pollWhilePumping([&] { return tile.selected; }))
                << "the screen is in " << app.screenshot("pads-gestures-mode").getFullPathName();
        };
    };
    const auto modeIs = [&](int mode) { return [&, mode] { return pad0("padMixerMode", juce::String(mode)); }; };
    expectMessages(app, console,
                   {
                       { "mixer Latching", [&] { clickShown(*mixer.latchingButton); }, { "@" }, [&] { return pad0("padMixerTriggerMode", "1"); } },
                       { "mixer Momentary", [&] { clickShown(*mixer.momentaryButton); }, { "@" }, [&] { return pad0("padMixerTriggerMode", "0"); } },
                       { "Trash Talk", chooseMode(1), { "@" }, modeIs(1) },
                       { "Fade In/Out", chooseMode(2), { "@" }, modeIs(2) },
                       // A screen reader's press chooses the tile, also after a drag that
                       // scrolled the strip (which left the tile taking no click).
                       { "Trash Talk chosen by a screen reader", [&] {
                             // Setting dragged puts the tile in the state a scroll by dragging
                             // leaves behind, without having to perform one. The mode was 2
                             // before, so the press really changes it to 1, and the next row
                             // returns to 2, which brings back the page with the fade controls.
                             auto& tile = *mixer.modeSelector->tiles[1];
                             tile.dragged = true;
                             screenReaderActs(tile);
                         }, { "@" }, modeIs(1) },
                       { "Fade In/Out again", chooseMode(2), { "@" }, modeIs(2) },
                   });
    if (::testing::Test::HasFailure())
        return;
    auto& fade = *mixer.fadePage;
    // The numbers are typed as a person would and expected as the console's two-decimal text:
    // "2.5" gives 2.50. 99 is checked against the label's own maximum, so a new longest fade needs
    // no change here. It follows 2.5 so that the limit is a change.
    expectMessages(app, console,
                   {
                       { "Exclude Host", [&] { clickShown(*fade.excludeButton); }, {}, {}, padFlip("padMixerFadeExcludeHost") },
                       { "Exclude Host again", [&] { clickShown(*fade.excludeButton); }, {}, {}, padFlip("padMixerFadeExcludeHost") },
                       { "Fade In typed 2.5", [&] { typeInto(*fade.fadeInValue, "2.5"); }, { "@" }, [&] { return pad0("padMixerFadeInSeconds", "2.50"); } },
                       { "Fade Out typed 1", [&] { typeInto(*fade.fadeOutValue, "1"); }, { "@" }, [&] { return pad0("padMixerFadeOutSeconds", "1.00"); } },
                       // Beyond the longest fade: the longest, once.
                       { "Fade In typed 99", [&] { typeInto(*fade.fadeInValue, "99"); }, { "@" },
                         [&] { return pad0("padMixerFadeInSeconds", juce::String(fade.maximumSeconds, 2)); } },
                       { "Back Channel", chooseMode(3), { "@" }, modeIs(3) },
                   });
    if (::testing::Test::HasFailure())
        return;
    auto& back = *mixer.backChannelPage;
    // Each button has a property of its own, and the expected value is the opposite of what the
    // pad holds, so the rows do not depend on the defaults of a new mixer pad. Button 1 in the
    // list is channel 2, as the index counts from 0.
    expectMessages(app, console,
                   {
                       { "Channel 2", [&] { clickShown(*back.channelButtons[1]); }, {}, {}, padFlip("padMixerBackChannelMic2") },
                       { "Channel 3", [&] { clickShown(*back.channelButtons[2]); }, {}, {}, padFlip("padMixerBackChannelMic3") },
                       { "Channel 4", [&] { clickShown(*back.channelButtons[3]); }, {}, {}, padFlip("padMixerBackChannelMic4") },
                       { "USB 1 Chat", [&] { clickShown(*back.usb1ChatButton); }, {}, {}, padFlip("padMixerBackChannelUsb1Comms") },
                       { "USB 2 Main", [&] { clickShown(*back.usb2MainButton); }, {}, {}, padFlip("padMixerBackChannelUsb2Main") },
                       { "Bluetooth", [&] { clickShown(*back.bluetoothButton); }, {}, {}, padFlip("padMixerBackChannelBluetooth") },
                       { "Censor", chooseMode(0), { "@" }, modeIs(0) },
                   });
    if (::testing::Test::HasFailure())
        return;
    auto& censor = *mixer.censorPage;
    expectMessages(app, console,
                   { { "Custom", [&] { clickShown(*censor.customButton); }, { "@" }, [&] { return pad0("padMixerCensorCustom", "1"); } } });
    if (::testing::Test::HasFailure())
        return;
    // The custom sound: the console's pad storage is mounted, "Load sound file." answered with a
    // WAV, the preview played and stopped, and "Clear sound file.".
    {
        const auto mountPoint = juce::File(storage.mount({ "ZOPPA", { "pads" }, "BRAVIX-P" }));
        const auto uid = app.uidOf("BRAVIX-P");
        ASSERT_TRUE(pollWhilePumping([&] { return consoleVolumeMountPoint(*app.engine().session, uid) == mountPoint.getFullPathName(); }))
            << "the session did not tie the pad storage to its console";
        FixtureTree padMounts;
        mountStandInPadVolume(*app.engine().padAssigner, padMounts, mountPoint);
        // This object works on the console's state for as long as it lives, so it is kept in a
        // variable to the end of the block. Created as a temporary, it would be gone before the
        // first request to remount.
        ConsoleRemountsPadStorage remounts(console.state);
        const auto folder = makeTempFolder("tessiv-censor-wav");
        const auto chosenFile = folder.getChildFile("Bleep.wav");
        // A short tone whose samples stay within 0.2 either way. The content matters only as
        // something to compare: after loading, the file in the storage must be byte for byte the
        // one written here. The sine, unlike silence, makes the two hard to confuse with an empty
        // file.
        ASSERT_TRUE(writeWav(chosenFile, 2, 48000, 16, 12000, [](int c, std::int64_t i) { return 0.2f * std::sin(0.03f * (float) (i + c)); }));
        Fifo fifo(folder.getChildFile("Waiting.wav"));
        ASSERT_TRUE(fifo.made());
        const auto systemChooser = censor.chooseFile;
        // Answers in place of the file chooser. The file is handed over through callAsync, so the
        // answer comes after chooseFile has returned, as with a real chooser, and not in the
        // middle of the click. Both captures are copies, since the call runs later.
        const auto standIn = [&](const juce::String&, const ChooserStart&, const juce::String&, bool,
                                 std::function<void(const juce::File&)> chosen) {
            juce::MessageManager::callAsync([chosen, chosenFile] { chosen(chosenFile); });
        };
        censor.chooseFile = standIn;
        auto& assigner = *app.engine().padAssigner;
        const auto written = mountPoint.getChildFile("1").getChildFile("sound.wav");
        expectMessages(app, console,
                       {
                           // A FIFO named like a sound, its path typed into the system's chooser:
                           // the assigner refuses it without waiting for a writer, the window
                           // says so, and nothing reaches the console.
                           { "Load sound file., a FIFO's path typed", [&] {
                                 censor.chooseFile = systemChooser;
                                 clickShown(*censor.loadButton);
                                 ASSERT_TRUE(answerChooserByTyping(app.x, folder.getChildFile("Waiting.wav").getFullPathName()));
                                 auto& overlay = *app.content().progressOverlay;
                                 // The overlay also appears while work is in progress. Its button
                                 // being offered and its bar hidden tell the final message from
                                 // the progress display, so the title and the assigner's error are
                                 // read only in that state.
                                 ASSERT_TRUE(pollWhilePumping([&] {
                                     return overlay.isShowing() && overlay.info.get().showButton && ! overlay.barVisible.get();
                                 })) << "the refusal is not shown; the screen is in " << app.screenshot("censor-fifo").getFullPathName();
                                 EXPECT_EQ(assigner.error.get(), PadAssigner::UnsupportedFormat);
                                 EXPECT_EQ(overlay.info.get().title, "Unsupported file format");
                                 app.x.clickAt(app.screenCentreOf(overlay.panel->button));
                                 ASSERT_TRUE(pollWhilePumping([&] { return ! overlay.isVisible(); }));
                                 censor.chooseFile = standIn;
                             }, {} },
                           // The pad let go of no sound (it had none), the storage is asked to
                           // remount once, and the pad names its new sound after it.
                           { "Load sound file., a WAV chosen", [&] {
                                 // The pad's name is waited for first and the assigner's return to
                                 // Idle second: the error code and the written file are only worth
                                 // reading once the assigner has finished. "Bleep" is the chosen
                                 // file's name without its ending.
                                 clickShown(*censor.loadButton);
                                 ASSERT_TRUE(pollWhilePumping([&] { return padOf(console, 0)["padName"].toString() == "Bleep"; }))
                                     << "the console's pad is called " << padOf(console, 0)["padName"].toString()
                                     << "; the screen is in " << app.screenshot("censor-loaded").getFullPathName();
                                 ASSERT_TRUE(pollWhilePumping([&] { return assigner.getState() == PadAssigner::Idle; }));
                                 EXPECT_EQ(assigner.error.get(), PadAssigner::NoError);
                                 EXPECT_TRUE(written.hasIdenticalContentTo(chosenFile)) << written.getFullPathName();
                             },
                             { "SYSTEM[0]/remountPadStorage=1", "@", pad0("padName", "Bleep") },
                             [&] { return pad0("padFilePath", "/Application/emmc-data/pads/1/sound.wav"); }, {},
                             [&] { return std::vector<juce::String> { pad0("padFilePath", "") }; } },
                           // The preview is the application's own: nothing reaches the console.
                           { "Play, then Stop", [&] {
                                 clickShown(*censor.playButton);
                                 ASSERT_TRUE(pollWhilePumping([&] { return ! censor.lookingForPreview(); }));
                                 // The sound lasts only a moment and may have ended by itself
                                 // while the preview was being looked for. Another click would
                                 // then start it again, so the button is pressed only if it still
                                 // plays. The final wait covers both ways of stopping.
                                 if (censor.playButton->playing)
                                     clickShown(*censor.playButton);
                                 ASSERT_TRUE(pollWhilePumping([&] { return ! censor.playButton->playing; }));
                             }, {} },
                           // The sound leaves the pad and the storage, which is asked to remount
                           // once; the pad is named after its index.
                           { "Clear sound file.", [&] {
                                 clickShown(*censor.clearButton);
                                 ASSERT_TRUE(pollWhilePumping([&] { return padOf(console, 0)["padName"].toString() == "Mixer1"; }))
                                     << "the screen is in " << app.screenshot("censor-cleared").getFullPathName();
                                 EXPECT_FALSE(written.exists()) << written.getFullPathName();
                             }, { pad0("padFilePath", ""), "SYSTEM[0]/remountPadStorage=1", pad0("padName", "Mixer1") } },
                       });
        censor.chooseFile = systemChooser;
        folder.deleteRecursively();
    }
    if (::testing::Test::HasFailure())
        return;
    // Custom was turned on above, so Beep Tone is a change back to 0. The depth then goes from -12
    // to -6 and by the typed -40 back to -12; "1.2.3" comes last and must leave that value unsent.
    expectMessages(app, console,
                   {
                       { "Beep Tone", [&] { clickShown(*censor.beepButton); }, { "@" }, [&] { return pad0("padMixerCensorCustom", "0"); } },
                       { "Ducking", chooseMode(4), { "@" }, modeIs(4) },
                       { "Depth typed -6", [&] { typeInto(*mixer.depthValue, "-6"); }, { "DUCKER[0]/duckerDepth=-6.00" } },
                       // Beyond the range: the nearest end, once.
                       { "Depth typed -40", [&] { typeInto(*mixer.depthValue, "-40"); }, { "DUCKER[0]/duckerDepth=-12.00" } },
                       // Not a number: nothing.
                       { "Depth typed 1.2.3", [&] { typeInto(*mixer.depthValue, "1.2.3"); }, {} },
                   });
    if (::testing::Test::HasFailure())
        return;

    // MIDI: the pad made anew, then its trigger toggle, message, send, type and numbers.
    expectMessages(app, console, { retype(*page.midiTab, "Midi, overwritten") });
    expectPadHolds(console, 0, { { "padType", "4" }, { "padName", "Trigger1" }, { "padColourIndex", "0" } });
    ASSERT_TRUE(pollWhilePumping([&] { return page.midiPage->isShowing(); }))
        << "no MIDI page; the screen is in " << app.screenshot("pads-gestures-midi").getFullPathName();
    if (::testing::Test::HasFailure())
        return;
    auto& midi = *page.midiPage;
    // Three clicks lead once round the three values and back to the first, whichever it was: from
    // 0 the rows expect 1, 2 and 0. An absent property reads as 0, so it counts as the first.
    const auto sendStep = [&] {
        return std::vector<juce::String> { pad0("padTriggerSend", juce::String(((int) padOf(console, 0)["padTriggerSend"] + 1) % 3)) };
    };
    // The order keeps each entry a change. The channel goes to 16 by typing 20, then to 5, and
    // only then to 99, whose result is again the highest; directly after the first it would be the
    // held value. The on value goes 64, 127, 100 likewise.
    expectMessages(app, console,
                   {
                       { "MIDI Momentary", [&] { clickShown(*midi.momentaryButton); }, { "@" }, [&] { return pad0("padTriggerMode", "0"); } },
                       { "MIDI Latching", [&] { clickShown(*midi.latchingButton); }, { "@" }, [&] { return pad0("padTriggerMode", "1"); } },
                       { "Custom message", [&] { clickShown(*midi.customButton); }, { "@" }, [&] { return pad0("padTriggerCustom", "1"); } },
                       { "Send", [&] { clickShown(*midi.sendButton); }, {}, {}, sendStep },
                       { "Send again", [&] { clickShown(*midi.sendButton); }, {}, {}, sendStep },
                       { "Send a third time", [&] { clickShown(*midi.sendButton); }, {}, {}, sendStep },
                       { "Type", [&] { clickShown(*midi.typeButton); }, {}, {},
                         [&] { return std::vector<juce::String> { pad0("padTriggerType", (int) padOf(console, 0)["padTriggerType"] == 1 ? "0" : "1") }; } },
                       { "Channel typed 20", [&] { typeInto(midi.channelField->valueLabel, "20"); }, { "@" }, [&] { return pad0("padTriggerChannel", "16"); } },
                       { "Control typed 64", [&] { typeInto(midi.controlField->valueLabel, "64"); }, { "@" }, [&] { return pad0("padTriggerControl", "64"); } },
                       { "On value typed 64", [&] { typeInto(midi.onField->valueLabel, "64"); }, { "@" }, [&] { return pad0("padTriggerOn", "64"); } },
                       // Beyond the range: the highest, once.
                       { "On value typed 300", [&] { typeInto(midi.onField->valueLabel, "300"); }, { "@" }, [&] { return pad0("padTriggerOn", "127"); } },
                       { "Off value typed x", [&] { typeInto(midi.offField->valueLabel, "x"); }, {} },
                       // A screen reader sets a field as a drag does: the number, within its range.
                       { "On value set to 100 by a screen reader", [&] { screenReaderSets(*midi.onField, 100.0); }, { "@" },
                         [&] { return pad0("padTriggerOn", "100"); } },
                       { "Channel set to 5 by a screen reader", [&] { screenReaderSets(*midi.channelField, 5.0); }, { "@" },
                         [&] { return pad0("padTriggerChannel", "5"); } },
                       { "Channel set to 99 by a screen reader: its highest", [&] { screenReaderSets(*midi.channelField, 99.0); }, { "@" },
                         [&] { return pad0("padTriggerChannel", juce::String(midi.channelField->maximum)); } },
                       { "Default message", [&] { clickShown(*midi.defaultButton); }, { "@" }, [&] { return pad0("padTriggerCustom", "0"); } },
                   });
    if (::testing::Test::HasFailure())
        return;

    // Back to a sound pad, and its sound page.
    expectMessages(app, console, { retype(*page.soundTab, "Sound, overwritten") });
    // The new sound pad gets its envelope values, among them 1.00 for stop and fade-out, as part
    // of the node that is added. They are read from the console afterwards, and the row before has
    // already checked that no separate message carried them.
    expectPadHolds(console, 0, { { "padType", "1" }, { "padName", "Sound1" }, { "padColourIndex", "0" }, { "padEnvStop", "1.00" },
                                 { "padEnvFadeOut", "1.00" } });
    EXPECT_TRUE(pollWhilePumping([&] { return page.soundPage->isShowing(); }))
        << "no sound page; the screen is in " << app.screenshot("pads-gestures-sound").getFullPathName();

    // Clear, asked, and Yes: the pad leaves the console, and nothing else is written.
    expectMessages(app, console,
                   {
                       { "Clear, Yes! Clear the Pad.", [&] {
                             // The path is kept before the click for the same reason as in a
                             // retype, but here no pad takes the old one's place, so the expected
                             // children are the removal alone. The wait reads the console's own
                             // tree, where the node has to be gone.
                             leftPath = padPath(console, 0);
                             clickShown(*grid.clearButton);
                             ASSERT_TRUE(pollWhilePumping([&] { return page.clearDialog->isShowing(); }))
                                 << "no question; the screen is in " << app.screenshot("pads-gestures-clear").getFullPathName();
                             app.click(*page.clearDialog->getContent().button1);
                             ASSERT_TRUE(pollWhilePumping([&] { return ! padOf(console, 0).isValid(); }));
                         }, {}, {}, {}, [&] { return std::vector<juce::String> { pad0("padFilePath", "") }; },
                         [&] { return std::vector<juce::String> { "-" + leftPath }; } },
                   });

    if (::testing::Test::HasFailure())
        return;

    // The second console, chosen by its tile: the window keeps the pads page, whose back button
    // leads home, and "Device Configuration" there.
    ASSERT_TRUE(app.makeCurrent("BRAVIX-C"));
    auto& host = *app.host().bravixSettings;
    // The back button lives in a custom panel that the title bar returns as its maximise button,
    // so it is reached through that accessor. The cast gives null if the window has an ordinary
    // button, which is checked before use.
    auto* bar = dynamic_cast<TessivLookAndFeelWithTitlebar::CustomPanel*>(app.window().getMaximiseButton());
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return (host.homePage != nullptr && host.homePage->isShowing())
                                              || (host.padsPage != nullptr && host.padsPage->isShowing()); }));
    // Both pages are accepted, as the window may stay where it was or go home when the console
    // changes. Back is pressed only if home is not on show already.
    if (host.homePage == nullptr || ! host.homePage->isShowing())
        clickShown(*bar->backButton);
    DeviceConfigPanel* shownScreen = nullptr;
    // The function reports its result through the reference and may fail inside. The macro carries
    // a fatal failure from there to here; without it the test would go on and use a screen that is
    // still null.
    ASSERT_NO_FATAL_FAILURE(openDeviceConfigurationFromHome(app, shownScreen));
    auto& screen = *shownScreen;
    pumpMessages(300);
    // Searches the column for the button of a page type, as its place in the list is not fixed.
    // The cast is unchecked and relies on the list holding nothing but these buttons. The list
    // belongs to the tab on show, so a button can be found only after its tab has been opened.
    const auto pageButton = [&](ConfigButtonType type) -> juce::Component* {
        for (auto* c : screen.pageColumn->list.getChildren())
            if (static_cast<ConfigTypeSelectPanel::ConfigSelectButton*>(c)->type == type)
                return c;
        return nullptr;
    };
    // A tab, or a page of the tab on show: nothing reaches the console.
    const auto openPage = [&](const char* what, std::function<juce::Component&()> button, std::function<juce::Component&()> shows) {
        // The button and the page are passed as functions, not references, because all rows of a
        // table are built before the first one runs. A page button of a tab not yet opened does
        // not exist at that point and is looked up only when its row is reached.
        return GestureRow { what, [&, button, shows] {
                               clickShown(button());
                               ASSERT_TRUE(pollWhilePumping([&] { return shows().isShowing(); }))
                                   << "the screen is in " << app.screenshot("config-gestures-page").getFullPathName();
                           }, {} };
    };
    const auto page_ = [&](ConfigButtonType type) {
        return [&, type]() -> juce::Component& {
            // EXPECT is used because this lambda returns a reference, and ASSERT, which returns
            // without a value, would not compile in it.
            auto* b = pageButton(type);
            EXPECT_NE(b, nullptr);
            return *b;
        };
    };
    const auto at = [&](const char* node, const char* property) {
        return juce::String(node) + "[0]/" + property;
    };
    // A message for `node`'s `property` that flips what the console holds.
    const auto flipOf = [&](const char* node, const char* property) {
        return [&, node, property] {
            const bool on = (bool) configured.state.getChildWithName(node)[property];
            return std::vector<juce::String> { at(node, property) + "=" + (on ? "0" : "1") };
        };
    };
    auto& brightness = *screen.brightnessPage;
    // The switch is used twice so that automatic brightness is off again, as at rest, for the drag
    // of the slider that follows. In the list of delays, button 1 stands for 60 seconds and button
    // 5 for 0, which is Never.
    expectMessages(app, configured,
                   {
                       openPage("the Display tab", [&]() -> juce::Component& { return *screen.tabs[1]; },
                                [&]() -> juce::Component& { return brightness; }),
                       { "Automatic Brightness", [&] { clickShown(*brightness.autoSwitch); }, {}, {}, flipOf("GUI", "autoBrightness") },
                       { "Automatic Brightness again", [&] { clickShown(*brightness.autoSwitch); }, {}, {}, flipOf("GUI", "autoBrightness") },
                       { "Dim After 1 minute", [&] { clickShown(*brightness.dimAfter->buttons[1]); }, { "GUI[0]/screenDimAfterSeconds=60" } },
                       { "Dim After 1 minute again", [&] { clickShown(*brightness.dimAfter->buttons[1]); }, {} },
                       { "Dim After Never", [&] { clickShown(*brightness.dimAfter->buttons[5]); }, { "GUI[0]/screenDimAfterSeconds=0" } },
                   });
    expectDrags(app, configured,
                { { "Display brightness dragged", [&] {
                       // The drag starts on the thumb, at the position of the present value, and
                       // ends where 200 lies. Working from values keeps it right at any window
                       // size. The row asks only for the property, since the exact end depends on
                       // rounding to pixels.
                       auto& slider = brightness.displayBrightness->slider;
                       ASSERT_TRUE(pollWhilePumping([&] { return slider.isShowing() && slider.isEnabled(); }));
                       const int y = slider.getScreenY() + slider.getHeight() / 2;
                       const auto xOf = [&](double value) { return slider.getScreenX() + juce::roundToInt(slider.getPositionOfValue(value)); };
                       dragWithMouse(app.x, { xOf(slider.getValue()), y }, { xOf(200.0), y });
                   }, "GUI[0]/screenBrightness" } });
    // The buttons' light: a thumb moved writes its own level; the other one, where it stood,
    // is not sent again.
    const auto dragThumb = [&](bool upper, double to) {
        // The slider has two thumbs: its upper value is the active level, its lower one the
        // inactive level. Starting at the value of the wanted thumb is what selects it, so the two
        // must not lie on top of each other.
        return [&, upper, to] {
            auto& slider = brightness.buttonBrightness->slider;
            ASSERT_TRUE(pollWhilePumping([&] { return slider.isShowing() && slider.isEnabled(); }));
            const int y = slider.getScreenY() + slider.getHeight() / 2;
            const auto xOf = [&](double value) { return slider.getScreenX() + juce::roundToInt(slider.getPositionOfValue(value)); };
            dragWithMouse(app.x, { xOf(upper ? slider.getMaxValue() : slider.getMinValue()), y }, { xOf(to), y });
        };
    };
    // The active level moves from 200 to about 150 and the inactive one from 50 to about 100. They
    // do not cross, so neither drag can push the other thumb along and cause a second message.
    expectDrags(app, configured,
                {
                    { "Buttons' L.E.D. brightness, the active level dragged down", dragThumb(true, 150.0), "GUI[0]/activeButtonsBrightness" },
                    { "Buttons' L.E.D. brightness, the inactive level dragged up", dragThumb(false, 100.0), "GUI[0]/inactiveButtonsBrightness" },
                });
    auto& metering = *screen.meteringPage;
    auto& haptics = *screen.hapticsPage;
    auto& rec = *screen.recButtonPage;
    expectMessages(app, configured,
                   {
                       openPage("Metering", page_(ConfigButtonType::Metering), [&]() -> juce::Component& { return metering; }),
                       { "Broadcast", [&] { clickShown(*metering.broadcastButton); }, { "GUI[0]/metering=1" } },
                       { "Broadcast again", [&] { clickShown(*metering.broadcastButton); }, {} },
                       { "Default", [&] { clickShown(*metering.defaultButton); }, { "GUI[0]/metering=0" } },
                       openPage("Haptics", page_(ConfigButtonType::Haptics), [&]() -> juce::Component& { return haptics; }),
                       { "Haptic Feedback Always On", [&] { clickShown(*haptics.alwaysOnButton); }, { "SYSTEM[0]/systemHapticSetting=2" } },
                       { "Haptic Feedback On Hold", [&] { clickShown(*haptics.onHoldButton); }, { "SYSTEM[0]/systemHapticSetting=1" } },
                       { "Haptic Feedback On Hold again", [&] { clickShown(*haptics.onHoldButton); }, {} },
                       { "No Haptic Feedback", [&] { clickShown(*haptics.offButton); }, { "SYSTEM[0]/systemHapticSetting=0" } },
                       // A tile pressed by a screen reader: the click, once.
                       { "Haptic Feedback Always On by a screen reader", [&] { screenReaderActs(*haptics.alwaysOnButton); },
                         { "SYSTEM[0]/systemHapticSetting=2" } },
                       { "No Haptic Feedback by a screen reader", [&] { screenReaderActs(*haptics.offButton); },
                         { "SYSTEM[0]/systemHapticSetting=0" } },
                       openPage("REC Button", page_(ConfigButtonType::RecButton), [&]() -> juce::Component& { return rec; }),
                       { "Press to Pause", [&] { clickShown(*rec.pauseButton); }, { "SYSTEM[0]/systemRecButtonSetting=0" } },
                       { "Press to Stop", [&] { clickShown(*rec.stopButton); }, { "SYSTEM[0]/systemRecButtonSetting=1" } },
                       { "Press to Stop again", [&] { clickShown(*rec.stopButton); }, {} },
                   });
    if (::testing::Test::HasFailure())
        return;

    auto& midiControl = *screen.midiPage;
    auto& info = *screen.infoPage;
    auto& reset = *app.content().resetTreeDevicePop;
    expectMessages(app, configured,
                   {
                       openPage("the System tab", [&]() -> juce::Component& { return *screen.tabs[2]; },
                                [&]() -> juce::Component& { return midiControl; }),
                       { "MIDI Control", [&] { clickShown(*midiControl.midiButton); }, {}, {}, flipOf("SYSTEM", "systemMidiControl") },
                       { "MIDI Control again", [&] { clickShown(*midiControl.midiButton); }, {}, {}, flipOf("SYSTEM", "systemMidiControl") },
                       openPage("Information", page_(ConfigButtonType::Information), [&]() -> juce::Component& { return info; }),
                       { "Reset Device, Cancel", [&] {
                             // Only Cancel is tried, and the row expects silence. The warning is
                             // waited for both ways, as it lies over the window and would take the
                             // clicks meant for the tabs that come next.
                             clickShown(*info.resetButton);
                             ASSERT_TRUE(pollWhilePumping([&] { return reset.isShowing(); }))
                                 << "no warning; the screen is in " << app.screenshot("config-gestures-reset").getFullPathName();
                             app.click(*reset.getContent().cancelButton);
                             ASSERT_TRUE(pollWhilePumping([&] { return ! reset.isShowing(); }));
                         }, {} },
                   });
    if (::testing::Test::HasFailure())
        return;

    // The Output tab: headphones, monitor, listen, routing's choices, multitrack's recording and
    // the master processors.
    // (The headphones page is made when the tab first shows it.)
    const auto headphones = [&]() -> HeadphonesConfig& { return *screen.headphonesPage; };
    // A component that is never added to a window, so isShowing stays false. While the page does
    // not exist, the wait gets this one to ask and simply goes on; a null could not be returned as
    // a reference.
    juce::Component notYetMade;
    auto& monitor = *screen.monitorPage;
    auto& listen = *screen.listenPage;
    // The buttons are indexed by type first and output second, so [2][1] is type 2 on the second
    // output and writes HEADPHONE[1]. Output 2 goes from 0 to 1 to 2; the question appears only on
    // leaving 1. Output 1 is pressed on the type it already has and stays silent.
    expectMessages(app, configured,
                   {
                       openPage("the Output tab", [&]() -> juce::Component& { return *screen.tabs[0]; },
                                [&]() -> juce::Component& {
                                    if (screen.headphonesPage == nullptr)
                                        return notYetMade;
                                    return *screen.headphonesPage;
                                }),
                       { "Headphones channel 2 High Sensitivity", [&] { clickShown(*headphones().typeButtons[1][1]); }, { "HEADPHONE[1]/headphoneType=1" } },
                       // Leaving high sensitivity asks first; OK sends the type.
                       { "Headphones channel 2 Low Sensitivity, OK", [&] {
                             clickShown(*headphones().typeButtons[2][1]);
                             ASSERT_TRUE(pollWhilePumping([&] { return headphones().warningDialog->isShowing(); }))
                                 << "no warning; the screen is in " << app.screenshot("config-gestures-headphones").getFullPathName();
                             app.click(*headphones().warningDialog->getContent().button1);
                             ASSERT_TRUE(pollWhilePumping([&] { return ! headphones().warningDialog->isShowing(); }));
                         }, { "HEADPHONE[1]/headphoneType=2" } },
                       { "Headphones channel 1 QUOR Perko again", [&] { clickShown(*headphones().typeButtons[0][0]); }, {} },
                       // The picker opens on the output's colour and writes nothing until a colour is chosen.
                       { "Headphones channel 2's colour picker", [&] {
                             clickShown(*headphones().pickerButtons[1]);
                             ASSERT_TRUE(pollWhilePumping([&] { return headphones().colorPopup->isShowing(); }))
                                 << "no picker; the screen is in " << app.screenshot("config-gestures-picker").getFullPathName();
                         }, {} },
                       { "a colour chosen", [&] {
                             auto& strip = headphones().colorPopup->picker().slider;
                             ASSERT_TRUE(pollWhilePumping([&] { return strip.isShowing(); }));
                             // As with the pad colours, 9.5 is the middle of colour 9. The
                             // expected text comes from the picker's own list, so it follows a
                             // change of the palette. The next row clicks at 9.3, another place
                             // within the same colour, which must not send it again.
                             app.x.clickAt({ strip.getScreenX() + (int) strip.getPositionOfValue(9.5), strip.getScreenBounds().getCentreY() });
                         }, { "@" }, [&] { return "HEADPHONE[1]/headphoneColour=" + HeadphoneColorPicker::colourList()[9].toString(); } },
                       { "the same colour again", [&] {
                             auto& strip = headphones().colorPopup->picker().slider;
                             app.x.clickAt({ strip.getScreenX() + (int) strip.getPositionOfValue(9.3), strip.getScreenBounds().getCentreY() });
                         }, {} },
                       { "the picker closed by Escape", [&] {
                             app.x.press(*headphones().colorPopup, "Escape");
                             ASSERT_TRUE(pollWhilePumping([&] { return ! headphones().colorPopup->isShowing(); }))
                                 << "the screen is in " << app.screenshot("config-gestures-picker-closed").getFullPathName();
                         }, {} },
                       openPage("Monitor", page_(ConfigButtonType::Monitor), [&]() -> juce::Component& { return monitor; }),
                       { "Auto-mute Output", [&] { clickShown(*monitor.monitorAutoMuteButton); }, {}, {}, flipOf("OUTPUT", "outputMonAutoMute") },
                       { "Auto-mute Bluetooth Output", [&] { clickShown(*monitor.bluetoothAutoMuteButton); }, {}, {}, flipOf("OUTPUT", "outputBTAutoMute") },
                       { "Fixed Output Level", [&] { clickShown(*monitor.fixedLevelButton); }, {}, {}, flipOf("OUTPUT", "outputMonFixed") },
                       { "Fixed Output Level again", [&] { clickShown(*monitor.fixedLevelButton); }, {}, {}, flipOf("OUTPUT", "outputMonFixed") },
                       openPage("Listen", page_(ConfigButtonType::Listen), [&]() -> juce::Component& { return listen; }),
                       { "Pre-fader Listen", [&] { clickShown(*listen.preFaderButton); }, { "OUTPUT[0]/outputPrefader=1" } },
                       { "Pre-fader Listen again", [&] { clickShown(*listen.preFaderButton); }, {} },
                       { "After-fader Listen", [&] { clickShown(*listen.afterFaderButton); }, { "OUTPUT[0]/outputPrefader=0" } },
                   });
    if (::testing::Test::HasFailure())
        return;

    // Output 7 is walked by itself first, with the repeated Mix Minus, and is left out of the loop
    // that follows. Its number is the same in the button list, the names and the MIXMINUSES path,
    // which the loop relies on for the other outputs.
    auto& routing = *screen.routingPage;
    auto& mixes = *routing.mixesPanel;
    auto& multitrack = *screen.multitrackPage;
    expectMessages(app, configured,
                   {
                       openPage("Routing", page_(ConfigButtonType::Routing), [&]() -> juce::Component& { return routing; }),
                       openPage("USB 1 Main Mix", [&]() -> juce::Component& { return *routing.outputButtons[7]; },
                                [&]() -> juce::Component& { return *mixes.mixMinusButton; }),
                       { "Mix Minus", [&] { clickShown(*mixes.mixMinusButton); }, { "MIXMINUSES[7]/outputMixMinus=1" } },
                       { "Mix Minus again", [&] { clickShown(*mixes.mixMinusButton); }, {} },
                       { "Main Mix", [&] { clickShown(*mixes.mainMixButton); }, { "MIXMINUSES[7]/outputMixMinus=0" } },
                   });
    if (::testing::Test::HasFailure())
        return;
    // Every other output: its choices write its own mix node alone. The headphone, monitor and
    // recording outputs offer Main Mix and Custom; Bluetooth and the other USB outputs Mix Minus too.
    {
        static const char* const outputNames[] {
            "Headphones 1 Mix", "Headphones 2 Mix", "Headphones 3 Mix", "Headphones 4 Mix", "Monitor Mix",
            "Recording Mix", "Bluetooth Mix", "USB 1 Main Mix", "USB 1 Chat Mix", "USB 2 Main Mix",
        };
        // The rows' names, each naming its output (a deque keeps them where they are).
        std::deque<std::string> names;
        // A row holds only a pointer to its name, so the joined text needs a lasting owner.
        // emplace_back returns the stored string, and its characters stay put in a deque as more
        // are added; in a growing vector, short strings would move and leave the pointers
        // dangling.
        const auto named = [&](int m, const char* what) { return names.emplace_back(std::string(what) + ", " + outputNames[m]).c_str(); };
        std::vector<GestureRow> rows;
        for (int m : { 0, 1, 2, 3, 4, 5, 6, 8, 9 })
        {
            const auto node = "MIXMINUSES[" + juce::String(m) + "]/outputMixMinus=";
            rows.push_back({ outputNames[m], [&, m] {
                                clickShown(*routing.outputButtons[(size_t) m]);
                                // Both conditions matter: the choices are the same buttons for all
                                // outputs, so their being on show does not tell which output they
                                // act on. Without the first, a choice could still be written to
                                // the output selected before.
                                ASSERT_TRUE(pollWhilePumping([&] { return (int) routing.selectedMix.get() == m && mixes.mainMixButton->isShowing(); }))
                                    << "the screen is in " << app.screenshot("config-gestures-output").getFullPathName();
                            }, {} });
            // Outputs 6, 8 and 9 get the extra Mix Minus row. For these the walk is 0, 1, 2, 0,
            // for the others 0, 2, 0. Main Mix comes last in both cases because it is the value at
            // rest and would be silent if pressed first.
            if (m >= 6)
                rows.push_back({ named(m, "Mix Minus"), [&] { clickShown(*mixes.mixMinusButton); }, { node + "1" } });
            rows.push_back({ named(m, "Custom"), [&] { clickShown(*mixes.customButton); }, { node + "2" } });
            // (A choice made again sends nothing; one output shows it.)
            if (m == 0)
                rows.push_back({ named(m, "Custom again"), [&] { clickShown(*mixes.customButton); }, {} });
            rows.push_back({ named(m, "Main Mix"), [&] { clickShown(*mixes.mainMixButton); }, { node + "0" } });
        }
        // The lambdas in the rows refer to panels outside this block, the names to the deque
        // inside it. The rows are therefore run here, before the block ends and takes the names
        // with it.
        expectMessages(app, configured, rows);
    }
    if (::testing::Test::HasFailure())
        return;
    // The bypass button is used between Pre-Fader and Post-Fader, while the mode that offers it is
    // active, and pressed twice so that it ends as it began. The mode passes through 1 and 2 and
    // returns to 0.
    expectMessages(app, configured,
                   {
                       openPage("Multitrack", page_(ConfigButtonType::Multitrack), [&]() -> juce::Component& { return multitrack; }),
                       openPage("Recording", [&]() -> juce::Component& { return *multitrack.recordingButton; },
                                [&]() -> juce::Component& { return *multitrack.recorderPanel; }),
                       { "Recording Pre-Fader", [&] { clickShown(*multitrack.recorderPanel->choices.preFaderButton); }, { "OUTPUT[0]/recordingMultitrackMode=1" } },
                       // Pre-fader offers the bypass.
                       { "Bypass Processing", [&] { clickShown(*multitrack.recorderPanel->choices.bypassButton); }, {}, {},
                         flipOf("OUTPUT", "recordingProcessingBypass") },
                       { "Bypass Processing again", [&] { clickShown(*multitrack.recorderPanel->choices.bypassButton); }, {}, {},
                         flipOf("OUTPUT", "recordingProcessingBypass") },
                       { "Recording Post-Fader", [&] { clickShown(*multitrack.recorderPanel->choices.postFaderButton); }, { "OUTPUT[0]/recordingMultitrackMode=2" } },
                       { "Recording OFF", [&] { clickShown(*multitrack.recorderPanel->choices.offButton); }, { "OUTPUT[0]/recordingMultitrackMode=0" } },
                   });
    if (::testing::Test::HasFailure())
        return;
    // "USB 1 Output": turning its multitrack on or off interrupts the computer's USB audio, so
    // the choice asks first; Cancel sends nothing, Apply the one mode. Between two modes that are
    // both on it does not ask.
    {
        auto& usb = *multitrack.usbOutPanel;
        auto& question = *screen.confirmPopup;
        // Makes a gesture out of a choice and an answer. The panel is opened first if it is not on
        // show, as answering may lead back to the list. The first button applies and the second
        // cancels; waiting for the question to go keeps it from covering the next click.
        const auto answered = [&](juce::Component& choice, bool apply) {
            return [&, apply] {
                if (! usb.isShowing())
                    clickShown(*multitrack.usbOutputButton);
                clickShown(choice);
                ASSERT_TRUE(pollWhilePumping([&] { return question.isShowing(); }))
                    << "no question; the screen is in " << app.screenshot("config-gestures-usb-question").getFullPathName();
                app.click(apply ? *question.getContent().button1 : *question.getContent().button2);
                ASSERT_TRUE(pollWhilePumping([&] { return ! question.isShowing(); }))
                    << "the question stayed; the screen is in " << app.screenshot("config-gestures-usb-answered").getFullPathName();
            };
        };
        // The message alone shows that the mode was sent. This wait adds that the choice lights up
        // in the window, and it is an EXPECT, so the remaining rows still run when it fails.
        const auto lit = [&](MultiButton& choice) {
            EXPECT_TRUE(pollWhilePumping([&] { return choice.selected; }))
                << "the choice the console took is not lit; the screen is in " << app.screenshot("config-gestures-usb-lit").getFullPathName();
        };
        expectMessages(app, configured,
                       {
                           openPage("USB 1 Output", [&]() -> juce::Component& {
                               // The two Multitrack panels share one page. If the recorder's panel
                               // is still open, the button for the USB output is not on show, and
                               // the page is reached again through its entry in the column.
                               if (! multitrack.usbOutputButton->isShowing())
                                   clickShown(page_(ConfigButtonType::Multitrack)());
                               return *multitrack.usbOutputButton;
                           }, [&]() -> juce::Component& { return usb; }),
                           { "USB Pre-Fader, Cancel", answered(*usb.choices.preFaderButton, false), {} },
                           { "USB Pre-Fader, Apply", [&] {
                                 answered(*usb.choices.preFaderButton, true)();
                                 lit(*usb.choices.preFaderButton);
                             }, { "OUTPUT[0]/outputMultiMode=1" } },
                           { "USB Post-Fader", [&] {
                                 // Going from mode 1 to 2 keeps multitrack on, so there is no
                                 // question to answer, and answered() cannot be used: it would
                                 // wait for one and fail. Once the choice is lit, the question is
                                 // checked to be absent.
                                 if (! usb.isShowing())
                                     clickShown(*multitrack.usbOutputButton);
                                 clickShown(*usb.choices.postFaderButton);
                                 lit(*usb.choices.postFaderButton);
                                 EXPECT_FALSE(question.isShowing()) << "a change between two modes asked";
                             }, { "OUTPUT[0]/outputMultiMode=2" } },
                           { "USB OFF, Apply", [&] {
                                 answered(*usb.choices.offButton, true)();
                                 lit(*usb.choices.offButton);
                             }, { "OUTPUT[0]/outputMultiMode=0" } },
                       });
    }
    if (::testing::Test::HasFailure())
        return;

    auto& processing = *screen.processingPage;
    auto& master = *screen.masterProcPopup;
    expectMessages(app, configured,
                   {
                       openPage("Processing", page_(ConfigButtonType::Processing), [&]() -> juce::Component& { return processing; }),
                       openPage("Master Levorix", [&]() -> juce::Component& { return *processing.levorixButton; },
                                [&]() -> juce::Component& { return *master.processors->levorixControls; }),
                       { "the Levorix's power", [&] { clickShown(*master.processors->power->powerButton); }, {}, {},
                         flipOf("MASTERCHANNEL", "masterLevorixOn") },
                   });
    // The knobs are taken by position: threshold, attack, release, gain. The power was switched on
    // in the table above, so they are dragged with the processor active. The four paths are fixed
    // strings because the master channel is a single node.
    expectDrags(app, configured,
                {
                    { "Threshold dragged up", [&] { dragUp(master.processors->levorixControls->knobs[0], 40); }, "MASTERCHANNEL[0]/masterLevorixThreshold" },
                    { "Attack dragged up", [&] { dragUp(master.processors->levorixControls->knobs[1], 40); }, "MASTERCHANNEL[0]/masterLevorixAttack" },
                    { "Release dragged up", [&] { dragUp(master.processors->levorixControls->knobs[2], 40); }, "MASTERCHANNEL[0]/masterLevorixRelease" },
                    { "Gain dragged up", [&] { dragUp(master.processors->levorixControls->knobs[3], 40); }, "MASTERCHANNEL[0]/masterLevorixGain" },
                });
    // The delay is turned on before its steps are tried and off after them, and the steps undo
    // each other: 0.25 to 0.30 and back to 0.25. The same power button as before serves, but now
    // it acts on the processor selected with Next.
    expectMessages(app, configured,
                   {
                       openPage("Next Master Processor", [&]() -> juce::Component& { return master.processors->selector->nextButton; },
                                [&]() -> juce::Component& { return *master.processors->delayControls; }),
                       // The steps answer only while the delay is on.
                       { "the output delay's power", [&] { clickShown(*master.processors->power->powerButton); }, {}, {},
                         flipOf("MASTERCHANNEL", "masterDelayOn") },
                       { "Increase by 100 milliseconds", [&] { clickShown(*master.processors->delayControls->increaseButton); },
                         { "MASTERCHANNEL[0]/masterDelaySeconds=0.30" } },
                       { "Decrease by 100 milliseconds", [&] { clickShown(*master.processors->delayControls->decreaseButton); },
                         { "MASTERCHANNEL[0]/masterDelaySeconds=0.25" } },
                       { "the output delay's power again", [&] { clickShown(*master.processors->power->powerButton); }, {}, {},
                         flipOf("MASTERCHANNEL", "masterDelayOn") },
                       { "Back", [&] {
                             clickShown(*master.processors->backButton);
                             ASSERT_TRUE(pollWhilePumping([&] { return ! master.isVisible(); }))
                                 << "the screen is in " << app.screenshot("config-gestures-master-back").getFullPathName();
                         }, {} },
                   });
}

// The compact and the streaming console's pads pages, as the large console's above, in one start
// of their own: the grid, the sound page, the effect pad page with its inputs (compact) and its
// effect buttons, the mixer pad page in each of the model's modes, the MIDI pad page and Clear;
// on the streaming console its presentation pads too. The censor's sound and the popup's editors
// are the large console's classes, walked above. Each console is chosen by its tile while the
// large console's pads page is open on its second pad. Last, a streaming console whose firmware
// (1.1.4) gets the older pads page: its grid's two banks, the presentation mode switch the grid
// shows and the information popup from its "i".
TEST(SmallerPadsGesturesOnScreen, CompactAndStreamingPadsPagesSendEachWriteOnce)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    PadsGestures gestures(app);
    auto& large = app.plug<SimulatedConsole>({ QuorVendorId, 0x30, "BRAVIX-H", "bravix-h" });
    {
        // The extra pad is put in front, so the tree holds index 3 first and index 0 second.
        // Button 0 still shows index 0, whose node is now the second child: a view that mistook
        // the place in the tree for the pad's index would show up here.
        auto root = padsConsoleAtRest();
        juce::ValueTree first("PAD");
        first.setProperty("padIdx", 3, nullptr).setProperty("padType", 1, nullptr).setProperty("padName", "Outro", nullptr);
        root.getChildWithName("SOUNDPADS").addChild(first, 0, nullptr);
        large.loadState(root);
    }
    auto& compact = app.plug<SimulatedConsole>({ QuorVendorId, 0x4F, "TAMLO-P", "tamlo-p" });
    compact.loadState(smallerPadsConsoleAtRest(false));
    auto& streaming = app.plug<SimulatedConsole>({ QuorVendorId, 0x38, "VOCALO-P", "vocalo-p" });
    streaming.loadState(smallerPadsConsoleAtRest(true));
    // Same product number as the streaming console before it; the last three arguments give
    // firmware 1.1.4, and that alone should lead to the older page. The check on the page's class
    // further down depends on it.
    auto& legacy = app.plug<SimulatedConsole>({ QuorVendorId, 0x38, "VOCALO-L", "vocalo-l", 1, 1, 4 });
    {
        // Another program than the streaming console's before it, which the popup must show.
        auto root = smallerPadsConsoleAtRest(true);
        // The value differs from what the other streaming console holds, so a popup still showing
        // that console's program would be noticed. The same 2 is passed to popupRows at the end,
        // and the two must be kept equal.
        root.getChildWithName("SYSTEM").setProperty("presenterSoftware", 2, nullptr);
        legacy.loadState(root);
    }
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("BRAVIX-H"));
    auto* held = openPadsPage(app, "smaller-pads-large");
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return held->bankPanel->padButtons.size() == 8 && held->bankPanel->padButtons[0]->pad != nullptr; }))
        << "the large console's pads did not arrive";
    ASSERT_TRUE(app.consoleLinkDrained());
    // A pad of the large console has to be selected and its sound page open before the others
    // become current. Only then do views bound to a pad exist that might write into, or create a
    // pad in, the console that comes next.
    gestures.clickShown(*held->bankPanel->padButtons[0]);
    ASSERT_TRUE(pollWhilePumping([&] { return held->soundPage->isShowing(); }))
        << "the screen is in " << app.screenshot("smaller-pads-large").getFullPathName();

    // Short names for the stored functions and the saved path. leftPath must be a reference: the
    // retype rows write the member and the Clear row writes through this name, and both read the
    // same string when the removal is compared.
    const auto& clickShown = gestures.clickShown;
    const auto& typeInto = gestures.typeInto;
    const auto& retypeOn = gestures.retypeOn;
    const auto& retypeFromEffects = gestures.retypeFromEffects;
    auto& leftPath = gestures.leftPath;
    // Each console chosen by its tile while the large console's pads page still holds its
    // pads: becoming current writes nothing but the defaults of the properties the console
    // lacks, which its views fill in as they bind, and adds no node (the pad views that page
    // holds make no pad in the console that comes). Then every control of its own pads page.
    for (auto* device : { &compact, &streaming })
    {
        const bool isStreaming = device == &streaming;
        const char* const serial = isStreaming ? "VOCALO-P" : "TAMLO-P";
        SCOPED_TRACE(serial);
        auto& d = *device;
        auto& host = *app.host().bravixSettings;
        CustomizePadsPage* shownPads = nullptr;
        expectMessages(app, d,
                       { { "becoming current", [&] {
                              // The wait for the console to settle is part of the gesture, so late
                              // writes by views that are still binding are counted in this row and
                              // not in the next. The function returning an empty list states that
                              // no child may be added or removed.
                              ASSERT_TRUE(app.makeCurrent(serial));
                              ASSERT_TRUE(pollWhilePumping([&] { return (host.homePage != nullptr && host.homePage->isShowing())
                                                                        || (host.padsPage != nullptr && host.padsPage->isShowing()); }))
                                  << "the screen is in " << app.screenshot("pads-gestures-current").getFullPathName();
                              ASSERT_TRUE(app.consoleSettled(d));
                          }, {}, {}, {}, {}, [] { return std::vector<juce::String> {}; }, true } });
        if (::testing::Test::HasFailure())
            return;
        // Becoming current may leave either page on show. The one in the host is used if it is the
        // pads page; otherwise it is opened from home. The pointer from the large console's page
        // is not used again, as that page may have been replaced.
        if (host.padsPage != nullptr && host.padsPage->isShowing())
            shownPads = host.padsPage.get();
        else
            shownPads = openPadsPage(app, std::string("pads-gestures-") + serial);
        ASSERT_NE(shownPads, nullptr);
        auto& p = *shownPads;
        auto& g = *p.bankPanel;
        // The bank size is the one number in which the two grids differ here. It is also the index
        // of the first pad in the second bank: 4 on the streaming console, 6 on the compact one.
        // Button 3 exists on both.
        const int perBank = isStreaming ? 4 : 6;
        ASSERT_TRUE(pollWhilePumping([&] { return (int) g.padButtons.size() == perBank && g.padButtons[0]->pad != nullptr; }))
            << "the console's pad did not arrive; the screen is in " << app.screenshot("pads-gestures-small").getFullPathName();
        const auto at = [&](const char* property, const juce::String& value) { return padPath(d, 0) + "/" + property + "=" + value; };
        const auto flip = [&](const char* property) {
            return [&, property] { return std::vector<juce::String> { at(property, (bool) padOf(d, 0)[property] ? "0" : "1") }; };
        };
        // A short form for rows with a known value. The path is looked up when the message is
        // compared, so the same helper serves before and after a retype; the two texts are
        // literals, and copying the pointers is enough.
        const auto landed = [&](const char* property, const char* value) { return [&, property, value] { return at(property, value); }; };
        expectMessages(app, d,
                       {
                           { "an empty pad", [&] {
                                 clickShown(*g.padButtons[3]);
                                 ASSERT_TRUE(pollWhilePumping([&] { return padOf(d, 3).isValid(); }))
                                     << "the screen is in " << app.screenshot("pads-gestures-small-empty").getFullPathName();
                                 expectPadHolds(d, 3, { { "padType", "1" }, { "padName", "Sound 4" }, { "padColourIndex", "3" } });
                             }, {}, {}, {}, {},
                             [&] { return std::vector<juce::String> { addedWhole(padOf(d, 3)), addedWhole(padEffectsOf(d, 3)) }; } },
                           { "Increment sound bank", [&] {
                                 clickShown(*g.bankUpButton);
                                 ASSERT_TRUE(pollWhilePumping([&] { return g.padButtons.size() > 0 && g.padButtons[0]->index == perBank; }));
                             }, { "GUI[0]/selectedBank=1" } },
                           { "Decrement sound bank", [&] {
                                 clickShown(*g.bankDownButton);
                                 ASSERT_TRUE(pollWhilePumping([&] { return g.padButtons.size() > 0 && g.padButtons[0]->index == 0; }));
                             }, { "GUI[0]/selectedBank=0" } },
                           { "pad 1 chosen", [&] {
                                 clickShown(*g.padButtons[0]);
                                 ASSERT_TRUE(pollWhilePumping([&] { return g.nameLabel.getText() == "Intro" && p.soundPage->isShowing(); }));
                             }, {} },
                           { "Rename, typed", [&] {
                                 clickShown(*g.renameButton);
                                 ASSERT_TRUE(pollWhilePumping([&] { return g.nameLabel.getCurrentTextEditor() != nullptr; }))
                                     << "no editor; the screen is in " << app.screenshot("pads-gestures-small-rename").getFullPathName();
                                 app.x.run({ app.x.xdotool, "key", "ctrl+a" });
                                 app.x.run({ app.x.xdotool, "type", "--delay", "20", "Jingle" });
                                 app.x.run({ app.x.xdotool, "key", "Return" });
                             }, { "@" }, landed("padName", "Jingle") },
                           { "a pad colour", [&] {
                                 auto& swatches = g.colourSlider;
                                 ASSERT_TRUE(pollWhilePumping([&] { return swatches.isShowing(); }));
                                 app.x.clickAt({ swatches.getScreenX() + (int) swatches.getPositionOfValue(9.5), swatches.getScreenBounds().getCentreY() });
                             }, { "@" }, landed("padColourIndex", "9") },
                       });
        if (::testing::Test::HasFailure())
            return;
        auto& sound = *p.soundPage;
        // The same cycle as on the large console, written against this console's pad: 0, 1, 2 and
        // back to 0, with padReplay=1 added on leaving Toggle because Replay has just been
        // switched on and off again.
        const auto playModeStep = [&] {
            const int mode = (int) padOf(d, 0)["padPlayMode"];
            const int next = mode >= 0 && mode < 2 ? mode + 1 : 0;
            std::vector<juce::String> messages { at("padPlayMode", juce::String(next)) };
            if (next != 0 && ! (bool) padOf(d, 0)["padReplay"])
                messages.push_back(at("padReplay", "1"));
            return messages;
        };
        expectMessages(app, d,
                       {
                           { "Loop", [&] { clickShown(*sound.loopButton); }, {}, {}, flip("padLoop") },
                           { "Loop Off", [&] { clickShown(*sound.loopButton); }, {}, {}, flip("padLoop") },
                           { "Replay", [&] { clickShown(*sound.replayButton); }, {}, {}, flip("padReplay") },
                           { "Continue", [&] { clickShown(*sound.replayButton); }, {}, {}, flip("padReplay") },
                           { "play mode Hold", [&] { clickShown(*sound.holdButton); }, {}, {}, playModeStep },
                           { "play mode One Shot", [&] { clickShown(*sound.holdButton); }, {}, {}, playModeStep },
                           { "play mode Toggle", [&] { clickShown(*sound.holdButton); }, {}, {}, playModeStep },
                           retypeOn(d, p, *p.effectsTab, "Effects, overwritten"),
                       });
        if (::testing::Test::HasFailure())
            return;
        ASSERT_TRUE(pollWhilePumping([&] { return p.fxPage != nullptr && p.fxPage->isShowing(); }))
            << "no effect pad page; the screen is in " << app.screenshot("pads-gestures-small-fx").getFullPathName();
        // A new effect pad takes every input on the streaming console, the first on the others.
        expectPadHolds(d, 0, { { "padType", "2" }, { "padName", "Effect1" }, { "padActive", "1" },
                               { "padEffectInput", isStreaming ? "7" : "0" }, { "padEffectTriggerMode", "1" } });

        // The effect pad page: the trigger toggle, each input button of the model (one value
        // each, nothing for the input the pad has), and each effect button, which opens the
        // popup on its editor and writes nothing; "Done" closes it.
        auto& fx = *p.fxPage;
        auto& popup = *app.content().effectsPopup;
        std::vector<GestureRow> fxRows {
            { "Momentary", [&] { clickShown(fx.momentaryButton); }, { "@" }, landed("padEffectTriggerMode", "0") },
            { "Momentary again", [&] { clickShown(fx.momentaryButton); }, {} },
            { "Latching", [&] { clickShown(fx.latchingButton); }, { "@" }, landed("padEffectTriggerMode", "1") },
        };
        static const char* const inputNames[] { "Input 1 effects", "Input 2 effects", "Input 3 effects", "Input 4 effects",
                                                "Input 5 effects", "Input 6 effects", "Input 7 effects", "Input 8 effects" };
        // The buttons are taken from the second on and the first comes last: with four, the order
        // is 1, 2, 3, 0. The remainder keeps the index in range, a single button gives 0, and the
        // limit of 8 protects the table of names.
        for (int i = 0; i < fx.inputButtons.size() && i < 8; ++i)
            fxRows.push_back({ inputNames[(size_t) (i + 1) % (size_t) fx.inputButtons.size()], [&, i] {
                                  clickShown(*fx.inputButtons[(i + 1) % fx.inputButtons.size()]);
                              }, {}, {}, [&, i] {
                                  // The written value stops at 3, so a fifth button would write 3
                                  // like the fourth. If the pad already holds it, the row expects
                                  // nothing. The comparison is made with the state before the
                                  // click, so two such buttons in a row are handled correctly.
                                  const auto value = juce::jmin((i + 1) % fx.inputButtons.size(), 3);
                                  return (int) padOf(d, 0)["padEffectInput"] == value ? std::vector<juce::String> {}
                                                                                       : std::vector<juce::String> { at("padEffectInput", juce::String(value)) };
                              } });
        static const char* const effectNames[] { "Reverb", "Echo", "Megaphone", "Robot", "Disguise", "Pitch" };
        // Each effect is opened from the page and closed again, unlike the large console's walk,
        // which moves between them inside the popup. The popup must be gone before the next button
        // on the page can be clicked.
        for (int e = 0; e < 6; ++e)
        {
            fxRows.push_back({ effectNames[e], [&, e] {
                                  clickShown(*fx.effectButtons[(size_t) e]);
                                  ASSERT_TRUE(pollWhilePumping([&] { return popup.isShowing() && popup.getContent().editors[(size_t) e]->isShowing(); }))
                                      << "no editor " << e << "; the screen is in " << app.screenshot("pads-gestures-small-popup").getFullPathName();
                              }, {} });
            fxRows.push_back({ "Done", [&] {
                                  clickShown(popup.getContent().doneButton);
                                  ASSERT_TRUE(pollWhilePumping([&] { return ! popup.isVisible(); }));
                              }, {} });
        }
        expectMessages(app, d, fxRows);
        if (::testing::Test::HasFailure())
            return;

        // The mixer pad page: the trigger toggle, then each mode of the model's selector with
        // its controls.
        expectMessages(app, d, { retypeFromEffects(d, p, *p.mixerTab, "Mixer, overwritten") });
        if (::testing::Test::HasFailure())
            return;
        ASSERT_TRUE(pollWhilePumping([&] { return p.mixerPage != nullptr && p.mixerPage->isShowing(); }))
            << "no mixer page; the screen is in " << app.screenshot("pads-gestures-small-mixer").getFullPathName();
        auto& mixer = *p.mixerPage;
        // The tile of `mode`, brought whole into view by the wheel where the strip scrolls, then
        // clicked.
        const auto chooseMode = [&](int mode) {
            return [&, mode] {
                MixModeItem* tile = nullptr;
                // The tile is searched by its mode because the models offer different sets, so a
                // place in the list does not give the mode. A model that lacks the wanted mode
                // fails with its number and not by pressing another tile.
                for (auto& t : mixer.modeSelector->tiles)
                    if (t->mode == mode)
                        tile = t.get();
                ASSERT_NE(tile, nullptr) << "no tile for mode " << mode;
                // Only the scrolling strip needs to be brought into position. For any other
                // selector the cast gives null, the block is skipped and the tile is clicked where
                // it is.
                if (auto* strip = dynamic_cast<MixModeSelectorBravix*>(mixer.modeSelector.get()))
                {
                    const auto inView = [&] { return strip->viewport.getScreenBounds().contains(tile->getScreenBounds()) && ! strip->isTimerRunning(); };
                    for (int i = 0; i < 20 && ! inView(); ++i)
                    {
                        const auto centre = app.screenCentreOf(strip->viewport);
                        const bool right = tile->getScreenBounds().getCentreX() > centre.x;
                        app.x.run({ app.x.xdotool, "mousemove", juce::String(centre.x), juce::String(centre.y), "click", right ? "5" : "4" });
                        pollWhilePumping(inView, 300);
                    }
                    ASSERT_TRUE(inView()) << "the screen is in " << app.screenshot("pads-gestures-small-strip").getFullPathName();
                }
                clickShown(*tile);
                ASSERT_TRUE(pollWhilePumping([&] { return tile->selected; }))
                    << "the screen is in " << app.screenshot("pads-gestures-small-mode").getFullPathName();
            };
        };
        const auto modeIs = [&](int mode) { return [&, mode] { return at("padMixerMode", juce::String(mode)); }; };
        auto& fade = *mixer.fadePage;
        std::vector<GestureRow> mixerRows {
            { "mixer Latching", [&] { clickShown(*mixer.latchingButton); }, { "@" }, landed("padMixerTriggerMode", "1") },
            { "mixer Momentary", [&] { clickShown(*mixer.momentaryButton); }, { "@" }, landed("padMixerTriggerMode", "0") },
        };
        // The streaming console has no row for Trash Talk, and none for Back Channel further down.
        // Both rows are added conditionally so that its walk does not look for tiles its selector
        // does not offer.
        if (! isStreaming)
            mixerRows.push_back({ "Trash Talk", chooseMode(1), { "@" }, modeIs(1) });
        // The rows are written as a list and copied one by one, since they follow a row that may
        // be missing. The value 1.23 becomes 1.20, the nearest step of 0.1, and comes after the
        // longest fade, so it is a change.
        for (auto row : std::initializer_list<GestureRow> {
                 { "Fade In/Out", chooseMode(2), { "@" }, modeIs(2) },
                 { isStreaming ? "Exclude Microphone" : "Exclude Host", [&] { clickShown(*fade.excludeButton); }, {}, {}, flip("padMixerFadeExcludeHost") },
                 { "Exclude again", [&] { clickShown(*fade.excludeButton); }, {}, {}, flip("padMixerFadeExcludeHost") },
                 { "Fade In typed 2.5", [&] { typeInto(*fade.fadeInValue, "2.5"); }, { "@" }, landed("padMixerFadeInSeconds", "2.50") },
                 { "Fade Out typed 1", [&] { typeInto(*fade.fadeOutValue, "1"); }, { "@" }, landed("padMixerFadeOutSeconds", "1.00") },
                 { "Fade In typed 99", [&] { typeInto(*fade.fadeInValue, "99"); }, { "@" },
                   [&] { return at("padMixerFadeInSeconds", juce::String(fade.maximumSeconds, 2)); } },
                 // A screen reader sets the number as a drag does, on its steps.
                 { "Fade In set to 1.23 by a screen reader", [&] { screenReaderSets(*fade.fadeInValue, 1.23); }, { "@" },
                   landed("padMixerFadeInSeconds", "1.20") },
             })
            mixerRows.push_back(row);
        if (! isStreaming)
        {
            // The page is dereferenced only inside this branch, where the model has the mode. The
            // selection of channels is shorter than on the large console, but each button is again
            // expected to flip its own property.
            auto& back = *mixer.backChannelPage;
            for (auto row : std::initializer_list<GestureRow> {
                     { "Back Channel", chooseMode(3), { "@" }, modeIs(3) },
                     { "Channel 2", [&] { clickShown(*back.channelButtons[1]); }, {}, {}, flip("padMixerBackChannelMic2") },
                     { "USB 1 Chat", [&] { clickShown(*back.usb1ChatButton); }, {}, {}, flip("padMixerBackChannelUsb1Comms") },
                     { "USB 2 Main", [&] { clickShown(*back.usb2MainButton); }, {}, {}, flip("padMixerBackChannelUsb2Main") },
                     { "Bluetooth", [&] { clickShown(*back.bluetoothButton); }, {}, {}, flip("padMixerBackChannelBluetooth") },
                 })
                mixerRows.push_back(row);
        }
        auto& censor = *mixer.censorPage;
        // Ducking comes before Censor here so that the walk ends on the page whose two buttons are
        // tried last. The depth belongs to the console's ducker and not to the pad, so its path is
        // fixed, and it again goes -12, -6, -12.
        for (auto row : std::initializer_list<GestureRow> {
                 { "Ducking", chooseMode(4), { "@" }, modeIs(4) },
                 { "Depth typed -6", [&] { typeInto(*mixer.depthValue, "-6"); }, { "DUCKER[0]/duckerDepth=-6.00" } },
                 { "Depth typed -40", [&] { typeInto(*mixer.depthValue, "-40"); }, { "DUCKER[0]/duckerDepth=-12.00" } },
                 { "Depth typed 1.2.3", [&] { typeInto(*mixer.depthValue, "1.2.3"); }, {} },
                 { "Censor", chooseMode(0), { "@" }, modeIs(0) },
                 { "Custom", [&] { clickShown(*censor.customButton); }, { "@" }, landed("padMixerCensorCustom", "1") },
                 { "Beep Tone", [&] { clickShown(*censor.beepButton); }, { "@" }, landed("padMixerCensorCustom", "0") },
             })
            mixerRows.push_back(row);
        expectMessages(app, d, mixerRows);
        if (::testing::Test::HasFailure())
            return;

        // The MIDI pad page.
        expectMessages(app, d, { retypeOn(d, p, *p.midiTab, "Midi, overwritten") });
        if (::testing::Test::HasFailure())
            return;
        ASSERT_TRUE(pollWhilePumping([&] { return p.midiPage->isShowing(); }))
            << "no MIDI page; the screen is in " << app.screenshot("pads-gestures-small-midi").getFullPathName();
        auto& midi = *p.midiPage;
        const auto sendStep = [&] {
            return std::vector<juce::String> { at("padTriggerSend", juce::String(((int) padOf(d, 0)["padTriggerSend"] + 1) % 3)) };
        };
        // "5" is typed into the off value before "x", so the row that expects silence starts from
        // a known number that was accepted. Clear is the last row because it removes pad 1, to
        // which every path in this table belongs.
        expectMessages(app, d,
                       {
                           { "MIDI Momentary", [&] { clickShown(*midi.momentaryButton); }, { "@" }, landed("padTriggerMode", "0") },
                           { "MIDI Latching", [&] { clickShown(*midi.latchingButton); }, { "@" }, landed("padTriggerMode", "1") },
                           { "Custom message", [&] { clickShown(*midi.customButton); }, { "@" }, landed("padTriggerCustom", "1") },
                           { "Send", [&] { clickShown(*midi.sendButton); }, {}, {}, sendStep },
                           { "Send again", [&] { clickShown(*midi.sendButton); }, {}, {}, sendStep },
                           { "Send a third time", [&] { clickShown(*midi.sendButton); }, {}, {}, sendStep },
                           { "Type", [&] { clickShown(*midi.typeButton); }, {}, {},
                             [&] { return std::vector<juce::String> { at("padTriggerType", (int) padOf(d, 0)["padTriggerType"] == 1 ? "0" : "1") }; } },
                           { "Channel typed 20", [&] { typeInto(midi.channelField->valueLabel, "20"); }, { "@" }, landed("padTriggerChannel", "16") },
                           { "Control typed 64", [&] { typeInto(midi.controlField->valueLabel, "64"); }, { "@" }, landed("padTriggerControl", "64") },
                           { "On value typed 64", [&] { typeInto(midi.onField->valueLabel, "64"); }, { "@" }, landed("padTriggerOn", "64") },
                           { "On value typed 300", [&] { typeInto(midi.onField->valueLabel, "300"); }, { "@" }, landed("padTriggerOn", "127") },
                           { "Off value typed 5", [&] { typeInto(midi.offField->valueLabel, "5"); }, { "@" }, landed("padTriggerOff", "5") },
                           { "Off value typed x", [&] { typeInto(midi.offField->valueLabel, "x"); }, {} },
                           { "Default message", [&] { clickShown(*midi.defaultButton); }, { "@" }, landed("padTriggerCustom", "0") },
                           // Clear, asked, and Yes: the pad leaves the console, and nothing else is written.
                           { "Clear, Yes! Clear the Pad.", [&] {
                                 leftPath = padPath(d, 0);
                                 clickShown(*g.clearButton);
                                 ASSERT_TRUE(pollWhilePumping([&] { return p.clearDialog->isShowing(); }))
                                     << "no question; the screen is in " << app.screenshot("pads-gestures-small-clear").getFullPathName();
                                 app.click(*p.clearDialog->getContent().button1);
                                 ASSERT_TRUE(pollWhilePumping([&] { return ! padOf(d, 0).isValid(); }));
                             }, {}, {}, {}, [&] { return std::vector<juce::String> { at("padFilePath", "") }; },
                             [&] { return std::vector<juce::String> { "-" + leftPath }; } },
                       });
        // The compact console is done here and the loop goes on to the streaming one; what follows
        // needs the four presentation pads, which the streaming grid alone is asked for.
        if (::testing::Test::HasFailure() || ! isStreaming)
            continue;

        // The streaming console's presentation pads: with presentation mode on (the console's
        // own switch) the grid shows the four presentation pads, which select nothing and write
        // nothing, and the page its notice over disabled tabs; off again, the grid edits pads.
        const auto presenting = [&](bool on) {
            return [&, on] {
                // The mode is set in the console's own state, as if its switch had been pressed.
                // The application has to follow without sending it back, which the rows' empty
                // lists check, and the three waited-for signs come from grid and page.
                d.state.getChildWithName("SYSTEM").setProperty("presenterMode", on, nullptr);
                ASSERT_TRUE(pollWhilePumping([&] { return g.presentationMode == on && (int) g.padButtons.size() == 4
                                                          && p.presentationLabel->isVisible() == on; }))
                    << "the screen is in " << app.screenshot("pads-gestures-presenting").getFullPathName();
                // The condition reads "if on, then the tab is disabled"; with the mode off it is
                // true whatever the tab does. These are EXPECTs, so the console is not left in
                // presentation mode by a check that ends the walk early.
                EXPECT_TRUE(! on || ! p.soundTab->isEnabled()) << "a tab stays live in presentation mode";
                EXPECT_FALSE(g.presentationSelector != nullptr && g.presentationSelector->isShowing())
                    << "the current firmware's grid shows the older one's presentation switch";
            };
        };
        std::vector<GestureRow> presentationRows { { "presentation mode on at the console", presenting(true), {} } };
        static const char* const presentationPads[] { "Start Presentation", "Blank Slide (White)", "Close Presentation", "Blank Slide (Black)" };
        for (int i = 0; i < 4; ++i)
            presentationRows.push_back({ presentationPads[i], [&, i] {
                                            // The description a pad announces is checked against
                                            // the name the row carries, so the order of the list
                                            // is tested along with the silence. After the click
                                            // the loop runs for 200 ms, which gives a wrong
                                            // selection time to happen before the selected index
                                            // is read; -1 stands for none.
                                            EXPECT_EQ(g.padButtons[(size_t) i]->getDescription(), presentationPads[i]);
                                            clickShown(*g.padButtons[(size_t) i]);
                                            pumpMessages(200);
                                            EXPECT_EQ(host.padIntegerProperty.get(), -1) << "a presentation pad selected a pad";
                                        }, {} });
        presentationRows.push_back({ "presentation mode off at the console", presenting(false), {} });
        // Pad 1 was cleared at the end of the MIDI walk, so pad 4, made by the first row of this
        // console, is the one left. It is a sound pad with its own effect set, so choosing it
        // opens the sound page and adds nothing.
        presentationRows.push_back({ "pad 4 chosen", [&] {
                                        clickShown(*g.padButtons[3]);
                                        ASSERT_TRUE(pollWhilePumping([&] { return p.soundPage->isShowing(); }));
                                    }, {} });
        expectMessages(app, d, presentationRows);
    }
    if (::testing::Test::HasFailure())
        return;

    // The streaming console on its older firmware, chosen by its tile after the current one: its
    // grid of 8 pads in 2 banks holds the presentation mode switch with its "i", which opens the
    // presentation information popup with its programs. The switch writes the mode whatever the
    // grid shows; the mode the console sets itself comes back to the switch and is not sent again.
    auto& host = *app.host().bravixSettings;
    expectMessages(app, legacy,
                   { { "the older streaming console becoming current", [&] {
                          ASSERT_TRUE(app.makeCurrent("VOCALO-L"));
                          ASSERT_TRUE(pollWhilePumping([&] { return (host.homePage != nullptr && host.homePage->isShowing())
                                                                    || (host.padsPage != nullptr && host.padsPage->isShowing()); }))
                              << "the screen is in " << app.screenshot("pads-gestures-legacy-current").getFullPathName();
                          ASSERT_TRUE(app.consoleSettled(legacy));
                      }, {}, {}, {}, {}, [] { return std::vector<juce::String> {}; }, true } });
    if (::testing::Test::HasFailure())
        return;
    // Whichever way the page is reached, its class is checked next: the same product number with
    // newer firmware gives another page, and the rows below use parts only the older one has.
    auto* legacyPads = host.padsPage != nullptr && host.padsPage->isShowing() ? host.padsPage.get()
                                                                              : openPadsPage(app, "pads-gestures-legacy");
    ASSERT_NE(legacyPads, nullptr);
    ASSERT_NE(dynamic_cast<CustomizePadsPageVocalo_Legacy*>(legacyPads), nullptr) << "firmware 1.1.4 got the current pads page";
    auto& lg = *legacyPads->bankPanel;
    ASSERT_NE(dynamic_cast<PadBankPanelVocalo_Legacy*>(&lg), nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return lg.padButtons.size() == 4 && lg.padButtons[0]->pad != nullptr; }))
        << "the console's pad did not arrive; the screen is in " << app.screenshot("pads-gestures-legacy").getFullPathName();
    ASSERT_NE(lg.presentationSelector, nullptr);
    auto& selector = *lg.presentationSelector;
    ASSERT_TRUE(pollWhilePumping([&] { return selector.isShowing(); }))
        << "no presentation switch in the grid; the screen is in " << app.screenshot("pads-gestures-legacy-switch").getFullPathName();
    // Four signs are waited for together: the grid's mode, the page's notice and both halves of
    // the switch, exactly one of which is lit. The check is the same whoever changed the mode, so
    // it serves the clicks as well as the changes made at the console.
    const auto presenting = [&](bool on) {
        return [&, on] {
            EXPECT_TRUE(pollWhilePumping([&] { return lg.presentationMode == on && legacyPads->presentationLabel->isVisible() == on
                                                      && selector.onButton.highlighted == on && selector.offButton.highlighted == ! on; }))
                << "the screen is in " << app.screenshot("pads-gestures-legacy-presenting").getFullPathName();
        };
    };
    // The button is bound by name to the component passed in, and on is copied, as the gesture
    // runs after this call. A second click on the lit half runs through the same checks at once
    // and must send nothing.
    const auto clicked = [&](juce::Component& c, bool on) {
        return [&, &button = c, on] {
            clickShown(button);
            presenting(on)();
        };
    };
    // The console changes its own mode and the switch has to follow. If the switch answered by
    // writing the value it was just given, the row's empty list would catch it.
    const auto fromTheConsole = [&](bool on) {
        return [&, on] {
            legacy.state.getChildWithName("SYSTEM").setProperty("presenterMode", on, nullptr);
            presenting(on)();
        };
    };
    // The expected first pad tells the banks apart: 4 for the second and 0 for the first. The
    // number of buttons is checked before element 0 is used, since a change of bank may rebuild
    // them.
    const auto bankStep = [&](juce::Component& b, int firstPad) {
        return [&, &button = b, firstPad] {
            clickShown(button);
            ASSERT_TRUE(pollWhilePumping([&] { return lg.padButtons.size() == 4 && lg.padButtons[0]->index == firstPad; }))
                << "the screen is in " << app.screenshot("pads-gestures-legacy-bank").getFullPathName();
        };
    };
    // Both buttons wrap round. Going up twice leads 0, 1, 0 and going down twice 0, 1, 0 as well,
    // so the grid ends in its first bank. The mode rows also end with the mode off, once by the
    // switch and once from the console.
    auto legacyRows = std::vector<GestureRow> {
        // Two banks, the pads in the first: each button steps round them.
        { "Increment sound bank", bankStep(*lg.bankUpButton, 4), { "GUI[0]/selectedBank=1" } },
        { "Increment sound bank past the last", bankStep(*lg.bankUpButton, 0), { "GUI[0]/selectedBank=0" } },
        { "Decrement sound bank past the first", bankStep(*lg.bankDownButton, 4), { "GUI[0]/selectedBank=1" } },
        { "Decrement sound bank", bankStep(*lg.bankDownButton, 0), { "GUI[0]/selectedBank=0" } },
        { "Presentation Mode On", clicked(selector.onButton, true), { "SYSTEM[0]/presenterMode=1" } },
        { "Presentation Mode On again", clicked(selector.onButton, true), {} },
        { "Presentation Mode Off", clicked(selector.offButton, false), { "SYSTEM[0]/presenterMode=0" } },
        { "Presentation Mode Off again", clicked(selector.offButton, false), {} },
        { "presentation mode on at the console", fromTheConsole(true), {} },
        { "presentation mode off at the console", fromTheConsole(false), {} },
    };
    // The popup's rows come ready made from the shared helper and are copied behind the others, to
    // be run in the same pass. The 2 is the program the console was loaded with, which the popup
    // has to show when it opens.
    for (auto& row : presentInfoGestures::popupRows(app, legacy, selector.infoButton, 2))
        legacyRows.push_back(row);
    expectMessages(app, legacy, legacyRows);
}

} // namespace padsAndConfigGestures
