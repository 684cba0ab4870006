// The effect pad page, the voice-effects popup and its six editors, headless on the session's
// tree client mirrored from a console over the in-memory link.
#include "ui/console/EffectsPopup.h"
#include "ui/console/pads/EchoInterface.h"
#include "ui/console/pads/MegaPhoneInterface.h"
#include "ui/console/pads/PadEffectsLookup.h"
#include "ui/console/pads/PadsFXPage.h"
#include "ui/console/pads/PitchShiftInterface.h"
#include "ui/console/pads/ReverbInterface.h"
#include "ui/console/pads/RobotInterface.h"
#include "ui/console/pads/VoiceDisguiseInterface.h"

#include "console/SvIds.h"

#include "support/PageRig.h"
#include "support/PixelProbe.h"

#include <gtest/gtest.h>

using tessiv::test::pumpMessages;
using tessiv::test::pumpUntil;

namespace {

using PadType = SvSyncTypes::Pad::PadTypeIds;

// A click, as the button's message delivers it.
void press(juce::Button& b)
{
    // triggerClick only posts a message. The callAsync is queued behind it, so once its flag is
    // set the click has been handled; the last pump then runs what the click itself posted. The
    // flag is shared with the callback, so it stays alive even if the wait gives up before the
    // callback runs.
    b.triggerClick();
    auto delivered = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([delivered] { *delivered = true; });
    pumpUntil([delivered] { return *delivered; });
    pumpMessages();
}

// The writes of the on flags and parameters of the pads' effect sets, in the order the
// application's tree sees them.
struct EffectWrites : juce::ValueTree::Listener
{
    // JUCE keeps listeners on the ValueTree object and not on the node it refers to, so the
    // listener is registered on the member. Registering on the constructor's parameter would end
    // with the constructor.
    explicit EffectWrites(juce::ValueTree root) : tree(root) { tree.addListener(this); }
    ~EffectWrites() override { tree.removeListener(this); }
    void valueTreePropertyChanged(juce::ValueTree& node, const juce::Identifier& p) override
    {
        // A listener on the root hears changes in the whole tree; this keeps those on a set
        // directly under PADEFFECTS. Switches come out as 1 or 0, as in "robotOn=1". Setting a
        // property to the value it already has notifies nobody, so such a write leaves no entry.
        if (node.hasType(SvIds::EFFECTS_PARAMETERS) && node.getParent().hasType(SvIds::PADEFFECTS))
            seen.push_back(p.toString() + "=" + node[p].toString());
    }
    juce::ValueTree tree;
    std::vector<juce::String> seen;
};

// Both properties are shared between the test and the components it builds: the test sets
// selectedPad or effectType and the components react. -1 means no pad is selected. page is
// declared first, so it is destroyed last, after everything that uses its session.
struct VoiceEffectsFixture : ::testing::Test
{
    tessiv::test::PageRig page;
    std::unique_ptr<SvSyncTypes::SoundPads> pads;
    Property_Base<int> selectedPad { -1 };
    Property_Base<EffectType> effectType { EffectType::None };

    SyncMultiClient& client() { return *page.session->syncClient; }

    void SetUp() override
    {
        // The client must mirror the console before SoundPads is built on it. A fatal failure here
        // makes googletest skip the test body, so no test runs with a null pads.
        ASSERT_TRUE(page.syncConsole());
        pads = std::make_unique<SvSyncTypes::SoundPads>(client());
    }

    // Runs after the test body, when its local editors are already gone, and drops the pads while
    // the session's client still exists.
    void TearDown() override { pads.reset(); }

    // Writes the index and the type on the application's side, with no pumping, so the console may
    // not have the pad yet when this returns.
    std::shared_ptr<SvSyncTypes::Pad> addPad(int index, PadType type)
    {
        auto p = pads->getOrCreate(index);
        p->padIdx.set(index);
        p->padType.set(type);
        return p;
    }

    // Pad `index`'s set, made when missing.
    std::shared_ptr<SvSyncEffects::EffectsParameters<false>> set(int index) { return obtainPadEffects(client(), index); }

    // The console's own node of pad `index`'s set.
    juce::ValueTree consoleSet(int index)
    {
        // Looks the set up afresh on each call, so the result stays right when the console's
        // children change. With no match it returns an invalid tree; tests poll isValid() on it to
        // learn that a new set has crossed the link.
        for (auto child : page.console.state.getChildWithName(SvIds::PADEFFECTS))
            if (child.hasType(SvIds::EFFECTS_PARAMETERS) && (int) child[SvIds::effectsIdx] == index)
                return child;
        return {};
    }
};

} // namespace

TEST_F(VoiceEffectsFixture, EditorsBindOnlyToAnEffectPadAndFollowTheSelection)
{
    addPad(0, PadType::Sound);
    addPad(1, PadType::Effect);
    addPad(2, PadType::Effect);
    set(1);
    set(2);
    EffectsComponent effects(selectedPad, effectType, client(), *pads);
    // Reduces an editor's binding to one number: the index of the set it holds, or -1 when it
    // holds none.
    const auto boundTo = [&](int editor) {
        auto* e = dynamic_cast<PadEffectEditor*>(effects.editors[(size_t) editor].get());
        return e->effects == nullptr ? -1 : e->effects->effectsIdx.get();
    };
    struct Step
    {
        const char* what;
        std::function<void()> act;
        int bound; // every editor's set, -1 for none
    };
    // The steps run on one component and build on each other, so their order matters. Pad 0 is
    // still selected when its type changes, which shows that the editors follow the type as well
    // as the selection. Pad 0 also starts without a set, yet must end up bound to set 0. Index 9
    // has no pad at all.
    const std::vector<Step> steps {
        { "nothing selected", [] {}, -1 },
        { "a Sound pad", [&] { selectedPad.set(0); }, -1 },
        { "the pad becomes an Effect pad", [&] { pads->get(0)->padType.set(PadType::Effect); }, 0 },
        { "another Effect pad", [&] { selectedPad.set(2); }, 2 },
        { "none selected: unbound", [&] { selectedPad.set(-1); }, -1 },
        { "back", [&] { selectedPad.set(1); }, 1 },
        { "no pad at the index", [&] { selectedPad.set(9); }, -1 },
    };
    for (const auto& s : steps)
    {
        // After each step all six editors are checked, so one that misses a change is named by its
        // number in the failure.
        s.act();
        pumpMessages();
        for (int e = 0; e < 6; ++e)
            EXPECT_EQ(boundTo(e), s.bound) << s.what << ", editor " << e;
    }
    // Every binder of one pad shares one mirror of its set.
    selectedPad.set(1);
    // Compares pointers, not contents: two equal mirrors of the same set would fail here.
    EXPECT_EQ(effects.parameters, dynamic_cast<PadEffectEditor&>(*effects.editors[0]).effects);
}

TEST_F(VoiceEffectsFixture, APadWithoutASetGetsOneAndTheEditorsBindToIt)
{
    addPad(5, PadType::Effect);
    // findPadEffects only looks, where obtainPadEffects creates. Looking first proves that the set
    // found below was made by selecting the pad.
    ASSERT_EQ(findPadEffects(client(), 5), nullptr);
    EffectsComponent effects(selectedPad, effectType, client(), *pads);
    // The binding happens inside this call: the next checks run without any pumping. Only the
    // console's copy has to be waited for.
    selectedPad.set(5);
    ASSERT_NE(effects.parameters, nullptr);
    EXPECT_EQ(effects.parameters->effectsIdx.get(), 5);
    for (auto& e : effects.editors)
        EXPECT_EQ(dynamic_cast<PadEffectEditor&>(*e).effects, effects.parameters);
    ASSERT_TRUE(pumpUntil([&] { return consoleSet(5).isValid(); })) << "the console holds the new set";
}

TEST_F(VoiceEffectsFixture, DestroyedEditorsHearNoMorePadChanges)
{
    addPad(1, PadType::Effect);
    addPad(2, PadType::Effect);
    set(1);
    set(2);
    {
        // The popup dies at the end of this scope, while selectedPad and the pads it listened to
        // live on and are changed below.
        EffectsPopup popup(selectedPad, effectType, client(), *pads);
        selectedPad.set(1);
    }
    // The editors' slots went with them (AddressSanitizer reports a call into the freed popup).
    selectedPad.set(2);
    // Each of these two calls is a real change of type, so anything still subscribed to the pad
    // would be called twice. The test passes by reaching its end.
    pads->get(2)->padType.set(PadType::Sound);
    pads->get(2)->padType.set(PadType::Effect);
    set(2)->robot.robotOn.set(true);
    pumpMessages();
    SUCCEED();
}

TEST_F(VoiceEffectsFixture, RobotDisguiseAndPitchExcludeEachOtherInOrder)
{
    addPad(3, PadType::Effect);
    auto s = set(3);
    EffectsComponent effects(selectedPad, effectType, client(), *pads);
    selectedPad.set(3);
    auto& robot = dynamic_cast<RobotInterface&>(*effects.editors[3]);
    auto& disguise = dynamic_cast<VoiceDisguiseInterface&>(*effects.editors[4]);
    auto& pitch = dynamic_cast<PitchShiftInterface&>(*effects.editors[5]);
    // Each case gives the switches as they stand before the press, the control to press, and the
    // exact writes expected in order. The effect that gives way is switched off before the new one
    // goes on, so the tree never holds two of the three on between writes.
    struct Case
    {
        const char* what;
        bool robotOn, disguiseOn, pitchOn;
        juce::Button* control;
        std::vector<juce::String> writes;
    };
    const std::vector<Case> cases {
        { "robot on while pitch is on", false, false, true, &robot.powerSwitch,
          { "pitchShiftOn=0", "robotOn=1" } },
        { "disguise on while robot is on", true, false, false, &disguise.powerSwitch,
          { "robotOn=0", "voiceDisguiseOn=1" } },
        { "pitch on while disguise is on", false, true, false, &pitch.powerSwitch,
          { "voiceDisguiseOn=0", "pitchShiftOn=1" } },
        { "robot off touches nothing else", true, false, false, &robot.powerSwitch, { "robotOn=0" } },
        { "pitch on with nothing else on", false, false, false, &pitch.powerSwitch, { "pitchShiftOn=1" } },
        { "the popup's robot button, robot chosen, pitch on", false, false, true, effects.typeButtons[3].get(),
          { "pitchShiftOn=0", "robotOn=1" } },
        { "the popup's disguise button, disguise chosen, robot on", true, false, false, effects.typeButtons[4].get(),
          { "robotOn=0", "voiceDisguiseOn=1" } },
        { "the popup's reverb button toggles reverb alone", false, false, true, effects.typeButtons[0].get(),
          { "reverbOn=1" } },
    };
    for (const auto& c : cases)
    {
        // The starting state is set and pumped through before the recorder below exists, so these
        // writes are not counted. Reverb goes back to off so that the last case has a change to
        // make.
        s->robot.robotOn.set(c.robotOn);
        s->voiceDisguise.voiceDisguiseOn.set(c.disguiseOn);
        s->pitchShift.pitchShiftOn.set(c.pitchOn);
        s->reverb.reverbOn.set(false);
        pumpMessages();
        // A popup button toggles its effect only when that effect is already the chosen one;
        // otherwise the press would merely choose it. The power switches match no type button and
        // need no choice.
        for (int i = 0; i < 6; ++i)
            if (c.control == effects.typeButtons[(size_t) i].get())
                effectType.set((EffectType) i);
        EffectWrites writes(client().tree);
        press(*c.control);
        // Waits for at least the expected number of writes, then pumps once more so that a surplus
        // write can arrive. The comparison below is exact, so an extra write or a swapped pair
        // fails.
        ASSERT_TRUE(pumpUntil([&] { return writes.seen.size() >= c.writes.size(); })) << c.what;
        pumpMessages();
        EXPECT_EQ(writes.seen, c.writes) << c.what;
    }
}

TEST_F(VoiceEffectsFixture, ThePopupRowChoosesAnotherEffectOrTogglesTheChosenOne)
{
    addPad(3, PadType::Effect);
    auto s = set(3);
    EffectsPopup popup(selectedPad, effectType, client(), *pads);
    auto& effects = popup.getContent();
    selectedPad.set(3);
    // With Echo chosen, the press on the robot button below is a change of choice and not a
    // toggle.
    effectType.set(EffectType::Echo);
    EXPECT_TRUE(effects.editors[1]->isVisible());
    {
        EffectWrites writes(client().tree);
        // press waits until the click has been handled, so a write it caused would already be in
        // the recorder when the list is checked for being empty.
        press(*effects.typeButtons[3]);
        pumpMessages();
        EXPECT_EQ(effectType.get(), EffectType::Robot);
        EXPECT_TRUE(writes.seen.empty()) << "choosing switches nothing";
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(effects.editors[(size_t) i]->isVisible(), i == 3);
    }
    // The lit buttons follow the console.
    consoleSet(3).setProperty(SvIds::echoOn, true, nullptr);
    // The console's change has to cross the link first, hence the wait; the reverb button checked
    // next must stay dark.
    ASSERT_TRUE(pumpUntil([&] { return effects.typeButtons[1]->active; }));
    EXPECT_FALSE(effects.typeButtons[0]->active);
    // "Done" closes: no effect chosen, every editor hidden.
    press(effects.doneButton);
    EXPECT_EQ(effectType.get(), EffectType::None);
    for (auto& e : effects.editors)
        EXPECT_FALSE(e->isVisible());
}

TEST_F(VoiceEffectsFixture, KnobsWriteTheirPropertiesAndFollowTheConsoleWithoutWriting)
{
    addPad(4, PadType::Effect);
    auto s = set(4);
    EffectsComponent effects(selectedPad, effectType, client(), *pads);
    selectedPad.set(4);
    auto& echo = dynamic_cast<EchoInterface&>(*effects.editors[1]);
    auto& reverb = dynamic_cast<ReverbInterface&>(*effects.editors[0]);
    auto& megaphone = dynamic_cast<MegaPhoneInterface&>(*effects.editors[2]);
    auto& robot = dynamic_cast<RobotInterface&>(*effects.editors[3]);
    auto& pitch = dynamic_cast<PitchShiftInterface&>(*effects.editors[5]);

    struct Turn
    {
        const char* what;
        juce::Slider* knob;
        double to;
        juce::Identifier property;
        float stored;
    };
    // Some knobs store something other than their own value. The reverb size stores its step times
    // 0.2, so step 1 gives 0.2 and step 4 gives 0.8. The megaphone snaps to ninths: 0.48 * 9 =
    // 4.32, which rounds to 4 and stores 4/9.
    const std::vector<Turn> turns {
        { "echo delay to its end", &echo.delayKnob, 1.0, SvIds::echoDelay, 1.0f },
        { "echo level", &echo.levelKnob, 0.25, SvIds::echoMix, 0.25f },
        { "echo low cut", &echo.lowCutKnob, 0.75, SvIds::echoLowCut, 0.75f },
        { "reverb size step 1", &reverb.sizeModelKnob, 1.0, SvIds::reverbModel, 0.2f },
        { "reverb size step 4", &reverb.sizeModelKnob, 4.0, SvIds::reverbModel, 0.8f },
        { "megaphone between steps", &megaphone.intensityKnob, 0.48, SvIds::distortionIntensity, 4.0f / 9.0f },
        { "robot knob to big", &robot.typeKnob, 2.0 / 3.0, SvIds::robotMix, 0.6666667f },
        { "pitch fine", &pitch.fineKnob, -3.5, SvIds::pitchShiftSemitones, -3.5f },
    };
    for (const auto& t : turns)
    {
        // The synchronous notification runs the knob's listeners before setValue returns, as a
        // turn by hand would; what remains to wait for is the link.
        t.knob->setValue(t.to, juce::sendNotificationSync);
        ASSERT_TRUE(pumpUntil([&] { return std::abs((float) consoleSet(4)[t.property] - t.stored) < 1.0e-6f; }))
            << t.what << ": " << consoleSet(4)[t.property].toString();
    }

    struct Follow
    {
        const char* what;
        juce::Identifier property;
        float console;
        juce::Slider* knob;
        double shown;
    };
    // The other direction, from console to knob. 0.7 * 9 = 6.3, so the megaphone shows 6/9. The
    // reverb rows depend on their order: 0.6 is step 3, and 0.5, which is no room's value, must
    // leave the knob there.
    const std::vector<Follow> follows {
        { "echo delay", SvIds::echoDelay, 0.165f, &echo.delayKnob, 0.165f },
        { "megaphone 0.7 at the nearest ninth", SvIds::distortionIntensity, 0.7f, &megaphone.intensityKnob, 6.0 / 9.0 },
        { "reverb model 0.6", SvIds::reverbModel, 0.6f, &reverb.sizeModelKnob, 3.0 },
        { "reverb model 0.5 between rooms", SvIds::reverbModel, 0.5f, &reverb.sizeModelKnob, 3.0 },
        { "robot mix 1", SvIds::robotMix, 1.0f, &robot.typeKnob, 2.0 / 3.0 },
        { "pitch 7", SvIds::pitchShiftSemitones, 7.0f, &pitch.coarseKnob, 7.0 },
    };
    for (const auto& f : follows)
    {
        consoleSet(4).setProperty(f.property, f.console, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return std::abs(f.knob->getValue() - f.shown) < 1.0e-6; })) << f.what;
        // Showing the value wrote nothing back.
        for (int i = 0; i < 10; ++i)
            pumpMessages();
        // The console must still hold its own number and not the one the knob rounded to: 0.7
        // stays 0.7 although the knob shows 6/9. A knob that wrote back while following would
        // overwrite it.
        EXPECT_FLOAT_EQ((float) consoleSet(4)[f.property], f.console) << f.what;
    }
    EXPECT_EQ(reverb.roomNameLabel.getText(), "SMALL HALL") << "0.5 keeps the room of 0.6";
    EXPECT_TRUE(robot.bigButton.isSelected);
    EXPECT_FALSE(robot.mediumButton.isSelected);
    EXPECT_EQ(pitch.valueDisplay.getText(), "+7.0");
}

// A value past what the editors show, from the console, leaves every editor as it was and is
// not answered.
TEST_F(VoiceEffectsFixture, ValuesPastTheEditorsLeaveThemAsTheyWereAndWriteNothing)
{
    addPad(4, PadType::Effect);
    auto s = set(4);
    EffectsComponent effects(selectedPad, effectType, client(), *pads);
    selectedPad.set(4);
    auto& reverb = dynamic_cast<ReverbInterface&>(*effects.editors[0]);
    auto& echo = dynamic_cast<EchoInterface&>(*effects.editors[1]);
    auto& megaphone = dynamic_cast<MegaPhoneInterface&>(*effects.editors[2]);
    auto& robot = dynamic_cast<RobotInterface&>(*effects.editors[3]);
    auto& pitch = dynamic_cast<PitchShiftInterface&>(*effects.editors[5]);
    // Until the set has reached the console, consoleSet returns an invalid tree, which cannot take
    // the properties written next.
    ASSERT_TRUE(pumpUntil([&] { return consoleSet(4).isValid(); }));
    consoleSet(4).setProperty(SvIds::pitchShiftSemitones, -3.5, nullptr);
    consoleSet(4).setProperty(SvIds::reverbModel, 0.2, nullptr);
    consoleSet(4).setProperty(SvIds::echoDelay, 0.5, nullptr);
    // Waits for all three values to be on show, so that the reference text below is not taken
    // halfway through the update.
    ASSERT_TRUE(pumpUntil([&] {
        return pitch.valueDisplay.getText() == "-3.5" && reverb.roomNameLabel.getText() == "MEDIUM ROOM"
               && echo.delayKnob.getValue() == 0.5;
    }));
    // Joins ten readings from the five editors into one string, so a single comparison covers them
    // all and a failure prints every reading side by side.
    const auto shown = [&] {
        return juce::StringArray { pitch.valueDisplay.getText(), juce::String(pitch.coarseKnob.getValue()),
                                   juce::String(pitch.fineKnob.getValue()), reverb.roomNameLabel.getText(),
                                   juce::String(reverb.sizeModelKnob.getValue()), juce::String(reverb.levelKnob.getValue()),
                                   juce::String(echo.delayKnob.getValue()), juce::String(echo.lowCutKnob.getValue()),
                                   juce::String(megaphone.intensityKnob.getValue()), juce::String(robot.typeKnob.getValue()) }
            .joinIntoString(" | ");
    };
    const auto before = shown();

    // Not all of these lie far outside. Reverb rooms sit at multiples of 0.2 from 0 to 0.8, so 0.5
    // falls between two rooms and 1.0 would be step 5, which has no name. Both must be ignored
    // just like -2.0.
    const std::vector<std::pair<juce::Identifier, double>> hostile {
        { SvIds::pitchShiftSemitones, 1.0e9 }, { SvIds::pitchShiftSemitones, -13.0 },
        { SvIds::reverbModel, -2.0 }, { SvIds::reverbModel, 0.5 }, { SvIds::reverbModel, 1.0 },
        { SvIds::reverbMix, 5.0 }, { SvIds::echoDelay, -1.0 }, { SvIds::echoLowCut, 1.0e30 },
        { SvIds::distortionIntensity, 2.0 }, { SvIds::robotMix, -0.5 },
    };
    // Counted once the starting values have settled, so whatever the application sends from here
    // on is an answer to a value in the list.
    const int written = page.console.messagesFromApp();
    for (const auto& [property, value] : hostile)
    {
        SCOPED_TRACE(property.toString() + " " + juce::String(value));
        consoleSet(4).setProperty(property, value, nullptr);
        // Waits until the application's own node holds the value; without that, unchanged editors
        // would prove nothing. The init captures copy the pair's parts because a C++17 lambda
        // cannot capture structured bindings. Exact equality is fine, as the same double is
        // written and read.
        ASSERT_TRUE(pumpUntil([&, p = property, v = value] { return (double) s->effectsIdx.node[p] == v; }));
        pumpMessages();
        EXPECT_EQ(shown(), before);
        EXPECT_EQ((double) consoleSet(4)[property], value) << "written back";
    }
    // A late or deferred answer gets ten more rounds to go out before the message count is
    // compared.
    for (int i = 0; i < 10; ++i)
        pumpMessages();
    EXPECT_EQ(page.console.messagesFromApp(), written);
}

// Values the editors cannot show, already on the console when an editor binds to the pad: the
// editors open on what the set held before and write nothing.
TEST_F(VoiceEffectsFixture, OpeningTheEditorsOnValuesPastThemWritesNothing)
{
    addPad(4, PadType::Effect);
    juce::ValueTree mirrored;
    {
        // The pad's set is on the console; the application holds no view of it until an editor
        // asks for one.
        auto made = set(4);
        // A ValueTree is a counted reference to its node, so this handle lets the test watch
        // values arrive after `made` is released, without keeping a view of the set alive.
        mirrored = made->effectsIdx.node;
    }
    ASSERT_TRUE(pumpUntil([&] { return consoleSet(4).isValid(); }));
    const std::vector<std::pair<juce::Identifier, double>> hostile {
        { SvIds::pitchShiftSemitones, 1.0e9 }, { SvIds::reverbModel, -2.0 }, { SvIds::echoDelay, -1.0 },
        { SvIds::distortionIntensity, 2.0 }, { SvIds::robotMix, -0.5 },
    };
    for (const auto& [property, value] : hostile)
        consoleSet(4).setProperty(property, value, nullptr);
    // All five values must be in the application's tree before the editors are built, so that
    // binding finds them already there instead of hearing them as later changes.
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto& [property, value] : hostile)
            if ((double) mirrored[property] != value)
                return false;
        return true;
    }));
    // Taken before the component is built, so messages sent while constructing or binding the
    // editors count too.
    const int written = page.console.messagesFromApp();
    EffectsComponent effects(selectedPad, effectType, client(), *pads);
    selectedPad.set(4);
    auto& pitch = dynamic_cast<PitchShiftInterface&>(*effects.editors[5]);
    // The node holds 1.0e9 semitones, yet the display reads +7.0: the editor shows the earlier
    // value and not a clamped form of the new one.
    ASSERT_TRUE(pumpUntil([&] { return pitch.valueDisplay.getText() == "+7.0"; })) << pitch.valueDisplay.getText();
    for (int i = 0; i < 10; ++i)
        pumpMessages();
    EXPECT_EQ(page.console.messagesFromApp(), written);
    for (const auto& [property, value] : hostile)
        EXPECT_EQ((double) consoleSet(4)[property], value) << property.toString() << " written";
}

TEST(VoiceEffectTexts, RoomNamesAndSemitones)
{
    // Steps 0 to 4 have names; a step on either side of that range gives an empty string.
    const std::vector<std::pair<int, juce::String>> rooms {
        { 0, "SMALL ROOM" }, { 1, "MEDIUM ROOM" }, { 2, "LARGE ROOM" }, { 3, "SMALL HALL" }, { 4, "LARGE HALL" },
        { 5, "" }, { -1, "" },
    };
    for (const auto& [step, name] : rooms)
        EXPECT_EQ(ReverbInterface::roomName(step), name) << step;
    // Zero carries a plus sign, and so does negative zero, which a plain sign-aware format would
    // print as "-0.0".
    const std::vector<std::pair<float, juce::String>> shifts {
        { 7.0f, "+7.0" }, { -12.0f, "-12.0" }, { 0.0f, "+0.0" }, { -0.0f, "+0.0" }, { -3.5f, "-3.5" }, { 12.0f, "+12.0" },
        
    };
    for (const auto& [v, text] : shifts)
        EXPECT_EQ(PitchShiftInterface::semitonesText(v), text) << v;
    // The middle voice needs a value very close to one third. 0.33333334f gives voice 1, while
    // 0.3333f, off by about 0.00003, already falls through to voice 2, as do 0.6666667f and 1.0f.
    const std::vector<std::pair<float, int>> voices {
        { 0.0f, 0 }, { 0.33333334f, 1 }, { 0.3333f, 2 }, { 0.6666667f, 2 }, { 1.0f, 2 },
    };
    for (const auto& [mix, voice] : voices)
        EXPECT_EQ(RobotInterface::voiceOf(mix), voice) << mix;
}

TEST(VoiceEffectTexts, TheEffectPagesInputButtons)
{
    struct Case
    {
        int value;
        std::vector<bool> lit; // of four buttons
    };
    // The value is the index of the one lit button, so 2 lights the third. Values with no button,
    // such as 7 and -1, light none.
    const std::vector<Case> cases {
        { 0, { true, false, false, false } }, { 2, { false, false, true, false } },
        { 3, { false, false, false, true } }, { 7, { false, false, false, false } },
        { -1, { false, false, false, false } },
    };
    for (const auto& c : cases)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(PadsFXPage::inputLit(i, c.value), c.lit[(size_t) i]) << c.value << " button " << i;
}

TEST_F(VoiceEffectsFixture, TheEffectPageSetsTriggerModeInputAndChosenEffect)
{
    auto pad = addPad(2, PadType::Effect);
    auto s = set(2);
    PadsFXPageBravix fx(*pads, selectedPad, effectType, client());
    for (int i = 0; i < 4; ++i)
    {
        // The test fills the page's input buttons itself, with texts numbered from 1 and indices
        // from 0. release() gives the raw pointer to inputButtons, and nothing in the test deletes
        // it.
        auto button = std::make_unique<DeviceConfigButton>();
        PadsFXPage::InitEffectTypeButton(fx, *button, nullptr, "Input " + juce::String(i + 1) + " effects", false, 26, 19);
        fx.inputButtons.add(button.release());
    }
    for (auto* b : fx.inputButtons)
        b->setVisible(true);
    fx.setSize(700, 500);

    // Nothing selected: no button does anything.
    EffectWrites before(client().tree);
    // One button of each kind is pressed: trigger mode, effect and input. The casts give the list
    // a single element type. Pad 2 exists and has a set, so the presses have no effect for want of
    // a selection, not of a pad.
    for (juce::Button* b : { (juce::Button*) &fx.latchingButton, (juce::Button*) fx.effectButtons[3].get(),
                             (juce::Button*) fx.inputButtons[1] })
        press(*b);
    EXPECT_EQ(effectType.get(), EffectType::None);
    EXPECT_EQ(pad->padEffectInput.get(), 0);

    selectedPad.set(2);
    // The same button that did nothing above now acts on pad 2. Its selected flag is waited for,
    // and the momentary button must not be selected along with it.
    press(fx.latchingButton);
    ASSERT_TRUE(pumpUntil([&] { return fx.latchingButton.selected; }));
    EXPECT_FALSE(fx.momentaryButton.selected);
    // The label's text turns dark when its button is selected, to stand out from the light
    // selected fill.
    EXPECT_EQ(fx.latchingButton.label.findColour(juce::Label::textColourId), juce::Colour(0xFF131313));
    press(*fx.inputButtons[2]);
    ASSERT_TRUE(pumpUntil([&] { return fx.inputButtons[2]->active; }));
    EXPECT_FALSE(fx.inputButtons[0]->active);
    press(*fx.effectButtons[3]);
    EXPECT_EQ(effectType.get(), EffectType::Robot);

    // The effects light as the console switches them.
    const std::pair<juce::Identifier, int> lights[] = {
        { SvIds::reverbOn, 0 }, { SvIds::echoOn, 1 }, { SvIds::distortionOn, 2 }, { SvIds::robotOn, 3 },
        { SvIds::voiceDisguiseOn, 4 }, { SvIds::pitchShiftOn, 5 },
    };
    // Each effect is switched on and off again, so both directions are checked and the next one
    // starts with the earlier lights out.
    for (const auto& [property, button] : lights)
    {
        consoleSet(2).setProperty(property, true, nullptr);
        ASSERT_TRUE(pumpUntil([&, b = button] { return fx.effectButtons[(size_t) b]->active; })) << property.toString();
        consoleSet(2).setProperty(property, false, nullptr);
        ASSERT_TRUE(pumpUntil([&, b = button] { return ! fx.effectButtons[(size_t) b]->active; })) << property.toString();
    }
}

TEST_F(VoiceEffectsFixture, PowerSwitchesSayTheirStateOnlyWhileShowing)
{
    // The test puts a real window on the desktop, which needs a display. JUCE counts a component
    // as showing only when it and its parents are visible and the topmost one has a window.
    TESSIV_SKIP_WITHOUT_DISPLAY();
    addPad(6, PadType::Effect);
    set(6);
    EffectsComponent effects(selectedPad, effectType, client(), *pads);
    effects.setSize(781, 428);
    effects.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    effects.setVisible(true);
    selectedPad.set(6);
    ASSERT_TRUE(pumpUntil([&] { return consoleSet(6).isValid(); }));
    effectType.set(EffectType::Echo);
    ASSERT_TRUE(pumpUntil([&] { return effects.editors[1]->isShowing(); }));
    // A reference to the announcer's own list, so clearing it here and at the start of each case
    // drops what was said while setting up.
    auto& said = page.announcer->said;
    said.clear();
    struct Case
    {
        juce::Identifier property;
        bool on;
        std::vector<juce::String> expected;
    };
    // The text names the new state first and then what a click would do, so on is paired with
    // "turn off". The reverb's change must stay unsaid because Echo is the chosen editor.
    const std::vector<Case> cases {
        { SvIds::echoOn, true, { "Power switch is On. Click to turn off." } },
        { SvIds::echoOn, false, { "Power switch is Off. Click to turn on." } },
        { SvIds::reverbOn, true, {} }, // its editor is hidden
    };
    for (const auto& c : cases)
    {
        said.clear();
        consoleSet(6).setProperty(c.property, c.on, nullptr);
        // The popup's button lighting or going dark is the sign that the change has arrived. The
        // reverb case needs such a sign: it expects silence, and an empty list would also pass
        // before anything had come through.
        ASSERT_TRUE(pumpUntil([&] { return effects.typeButtons[c.property == SvIds::echoOn ? 1 : 0]->active == c.on; }));
        std::vector<juce::String> texts;
        for (const auto& a : said)
        {
            texts.push_back(a.text);
            EXPECT_EQ(a.priority, platform::Announcer::Priority::medium);
        }
        EXPECT_EQ(texts, c.expected) << c.property.toString() << " " << c.on;
    }
    auto& reverb = dynamic_cast<ReverbInterface&>(*effects.editors[0]);
    // The hidden editor still took in the change: its switch has the new description, ready for
    // when it is shown.
    EXPECT_EQ(reverb.powerSwitch.getDescription(), "Power switch is On. Click to turn off.") << "described, not said";
    effects.removeFromDesktop();
}

TEST_F(VoiceEffectsFixture, SnapshotsOfThePopupWithEachEditor)
{
    addPad(7, PadType::Effect);
    set(7);
    EffectsComponent effects(selectedPad, effectType, client(), *pads);
    effects.setSize(781, 428);
    selectedPad.set(7);
    // The layout of a 781 x 428 popup: buttons at y 23, editors from 104 to 348, Done at (331, 368).
    EXPECT_EQ(effects.typeButtons[0]->getBounds(), juce::Rectangle<int>(116, 23, 57, 57));
    EXPECT_EQ(effects.editors[2]->getBounds(), juce::Rectangle<int>(0, 104, 781, 244));
    EXPECT_EQ(effects.doneButton.getBounds(), juce::Rectangle<int>(331, 368, 118, 39));
    struct Probe
    {
        EffectType type;
        int x, y;
        juce::uint32 argb;
        int tolerance;
    };
    // Each row picks an effect and checks one pixel of the whole popup, so the coordinates are the
    // popup's and not the editor's. An editor starts at y 104, so y 106 is two pixels below its
    // top. The last two rows probe the popup's own parts around the editor.
    const std::vector<Probe> probes {
        { EffectType::Reverb, 3, 106, 0xFF394558, 3 },    // the reverb's blue, at its top
        { EffectType::Echo, 3, 162, 0xFF131313, 3 },      // the echo's body, below its header
        { EffectType::Megaphone, 410, 106, 0xFFFFFFFF, 2 }, // the megaphone's knob column
        { EffectType::Robot, 3, 106, 0xFF575148, 3 },     // the robot's brown
        { EffectType::Disguise, 3, 104, 0xFF000000, 12 }, // the disguise's black top edge
        { EffectType::Pitch, 3, 106, 0xFF494949, 0 },     // the pitch shift's grey
        { EffectType::Pitch, 336, 372, 0xFF1D1D1D, 0 },   // "Done"
        { EffectType::Pitch, 20, 14, 0xFF3A3A3A, 3 },     // the popup's top
    };
    for (const auto& p : probes)
    {
        // Choosing the type shows that effect's editor, so this must come before the snapshot.
        effectType.set(p.type);
        const auto image = page.snapshot(effects, "voice-effects-" + juce::String((int) p.type));
        EXPECT_TRUE(tessiv::test::pixelIs(image, p.x, p.y, p.argb, "voice-effects-" + juce::String((int) p.type),
                                          p.tolerance));
    }
}

TEST_F(VoiceEffectsFixture, ThePopupDimsWhatLiesBehindAndCentresItsContent)
{
    EffectsPopup popup(selectedPad, effectType, client(), *pads);
    popup.setSize(1001, 700);
    // Centred: (1001 - 781) / 2 = 110 from the left and (700 - 428) / 2 = 136 from the top.
    EXPECT_EQ(popup.getContent().getBounds(), juce::Rectangle<int>(110, 136, 781, 428));
    // Black at alpha 0x66 is 102 / 255, or 40 percent, so white keeps 60 percent: 255 * 0.6 = 153,
    // which is 0x99. The pixel at (5, 5) lies outside the centred content.
    const auto image = page.snapshot(popup, "voice-effects-popup", juce::Colours::white);
    // White behind, dimmed by black at 0x66.
    EXPECT_TRUE(tessiv::test::pixelIs(image, 5, 5, 0xFF999999, "voice-effects-popup", 2));
}

TEST_F(VoiceEffectsFixture, TheReverbAndPitchLayouts)
{
    addPad(1, PadType::Effect);
    set(1);
    EffectsComponent effects(selectedPad, effectType, client(), *pads);
    auto& reverb = dynamic_cast<ReverbInterface&>(*effects.editors[0]);
    reverb.setSize(700, 250);
    EXPECT_EQ(reverb.powerSwitch.getBounds().getCentre(), juce::Point<int>(40, 125));
    EXPECT_EQ(reverb.levelKnob.getBounds().getCentre(), juce::Point<int>(160, 125));
    EXPECT_EQ(reverb.lowCutKnob.getBounds().getCentre(), juce::Point<int>(294, 125));
    EXPECT_EQ(reverb.highCutKnob.getBounds().getCentre(), juce::Point<int>(406, 125));
    EXPECT_EQ(reverb.sizeModelKnob.getBounds().getCentre(), juce::Point<int>(580, 125));
    // Laid out twice at one size, the outline is the same as once.
    const auto outline = reverb.outline;
    // JUCE calls resized() only when the size really changes, so a step through 701 is needed to
    // lay out 700 a second time. An outline that kept its old segments would still reach as far as
    // the wider one.
    reverb.setSize(701, 250);
    reverb.setSize(700, 250);
    EXPECT_EQ(reverb.outline.getBounds(), outline.getBounds());

    auto& pitch = dynamic_cast<PitchShiftInterface&>(*effects.editors[5]);
    // At 61 pixels the editor is shorter than its row. The row keeps its full height and runs from
    // 3 to 119 instead of shrinking or moving above the top edge.
    pitch.setSize(781, 61);
    EXPECT_EQ(pitch.valuePanel.getY(), 3) << "a 116-pixel row reaching beyond the editor";
    EXPECT_EQ(pitch.valuePanel.getHeight(), 116);

    auto& megaphone = dynamic_cast<MegaPhoneInterface&>(*effects.editors[2]);
    // In a narrow editor the knob column stops at the left edge, while the artwork is pushed out
    // past it, to -64.
    megaphone.setSize(300, 244);
    EXPECT_EQ(megaphone.knobColumn.getX(), 0) << "no room left of the knob column";
    EXPECT_EQ(megaphone.artBounds.getX(), -64);
}

TEST_F(VoiceEffectsFixture, SetsFollowAFullSyncOfTheConsole)
{
    addPad(2, PadType::Effect);
    set(2);
    EffectsComponent effects(selectedPad, effectType, client(), *pads);
    selectedPad.set(2);
    auto& echo = dynamic_cast<EchoInterface&>(*effects.editors[1]);
    ASSERT_TRUE(pumpUntil([&] { return consoleSet(2).isValid(); }));
    // The value is set on the console just before the full sync, and the knob has to show it once
    // the sync has gone through.
    consoleSet(2).setProperty(SvIds::echoDelay, 0.25f, nullptr);
    page.console.sendFullSync();
    ASSERT_TRUE(pumpUntil([&] { return std::abs(echo.delayKnob.getValue() - 0.25) < 1.0e-6; }));
    // After the sync the editors still write where the console reads.
    echo.delayKnob.setValue(0.5, juce::sendNotificationSync);
    // A knob left on a node that the sync had replaced would still turn, but its write would not
    // reach the console's set.
    EXPECT_TRUE(pumpUntil([&] { return std::abs((float) consoleSet(2)[SvIds::echoDelay] - 0.5f) < 1.0e-6f; }));
    // Unbinding and binding again after the sync must find set 2 once more.
    selectedPad.set(-1);
    selectedPad.set(2);
    EXPECT_EQ(dynamic_cast<PadEffectEditor&>(echo).effects->effectsIdx.get(), 2);
}

TEST_F(VoiceEffectsFixture, TheEffectPageShowsNoEffectsForAPadWithoutASet)
{
    addPad(1, PadType::Effect);
    addPad(2, PadType::Effect);
    set(1)->echo.echoOn.set(true);
    PadsFXPageVocalo fx(*pads, selectedPad, effectType, client());
    selectedPad.set(1);
    // No pumping in this test: the page has to update its buttons within the selectedPad.set call.
    ASSERT_TRUE(fx.effectButtons[1]->active);
    selectedPad.set(2);
    // Pad 1's echo light must go out on the change of pad; with no set to read, the button may not
    // keep its last state.
    EXPECT_FALSE(fx.effectButtons[1]->active) << "pad 2 has no effects yet";
    selectedPad.set(-1);
    EXPECT_FALSE(fx.effectButtons[1]->active);
}

// The runs of columns of `area` in which some pixel is a title letter's, left to right: one per
// letter of a title in block letters set apart.
static int letterColumns(const juce::Image& image, juce::Rectangle<int> area, std::function<bool(juce::Colour)> ink)
{
    // Letters are counted by the blank columns between them, so the count is right only while
    // neighbours do not touch and no letter has a gap of its own. A title of one colour on a plain
    // ground is enough; the shape of the letters is not checked.
    int runs = 0;
    bool inRun = false;
    for (int x = area.getX(); x < area.getRight(); ++x)
    {
        bool any = false;
        // One ink pixel settles a column, so the scan down it stops there.
        for (int y = area.getY(); y < area.getBottom() && ! any; ++y)
            any = ink(image.getPixelAt(x, y));
        // A run counts at its first column, where there is ink now and none in the column before.
        // Columns blank, ink, ink, blank, ink give 2. A run that touches the area's left edge
        // counts as well, since inRun starts false.
        runs += any && ! inRun ? 1 : 0;
        inRun = any;
    }
    return runs;
}

// The hand-drawn titles lost letters: "PITCH SHIF" (the last T was never drawn) and "V CE
// DISGUISE" (no I, and an O drawn as a square box).
TEST_F(VoiceEffectsFixture, TheEditorsTitlesShowEveryLetter)
{
    addPad(3, PadType::Effect);
    EffectsComponent effects(selectedPad, effectType, client(), *pads);
    selectedPad.set(3);
    effects.setSize(781, 428);
    auto& disguise = dynamic_cast<VoiceDisguiseInterface&>(*effects.editors[4]);
    auto& pitch = dynamic_cast<PitchShiftInterface&>(*effects.editors[5]);
    tessiv::test::FailureSnapshots pictures;

    const auto pitchImage = pictures.take(pitch, "pitch shift editor");
    // Moves the top down by one row and cuts two from the bottom, which leaves out the band's
    // first and last row. Ink-coloured pixels there would join all the letters into one run.
    const auto pitchTitle = pitch.titleBand.withY(pitch.titleBand.getY() + 1).withTrimmedBottom(2);
    // The title is blue, so ink means a strong blue with little red; white or grey pixels fail the
    // red test. Ten letters are expected, and the gap between the words is just a wider blank.
    EXPECT_EQ(letterColumns(pitchImage, pitchTitle, [](juce::Colour c) { return c.getBlue() > 0xB0 && c.getRed() < 0x60; }),
              juce::String("PITCHSHIFT").length());

    const auto disguiseImage = pictures.take(disguise, "voice disguise editor");
    // The area ends where the dial begins; bright parts of the dial would otherwise count as
    // further letters.
    const juce::Rectangle<int> disguiseTitle { 0, disguise.titlePosition.y, disguise.dialPosition.x, disguise.titleSize.y };
    // These letters are told apart by brightness alone. 5 + 8 = 13 runs are expected, so a lost
    // letter or two letters run together changes the count.
    EXPECT_EQ(letterColumns(disguiseImage, disguiseTitle, [](juce::Colour c) { return c.getBrightness() > 0.69f; }),
              juce::String("VOICEDISGUISE").length());
}
