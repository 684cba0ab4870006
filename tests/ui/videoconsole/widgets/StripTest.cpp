// The audio mixer's strip and its new-strip list, headless: the fader law and its readout, what
// each button writes in the live mix and in the other mixes, the looks that follow the console,
// the hover controls, the meters subscription, and the list of inputs that can be added.
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/widgets/NewStripButton.h"
#include "ui/videoconsole/widgets/Strip.h"

#include "ui/videoconsole/audio/MixerRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tessiv::test;

namespace {

using Mix = CambrelInfo::MixType;
using Type = CambrelInfo::AudioSourceType;

// Index of the wireless1 input in audioSources, and also its bit number in a console's
// mixSourceMask. It has to name the same input as Type::wireless1, which the rig hands to its
// strip; otherwise a test would write one input and watch another.
constexpr int wireless1 = 3;

// Members are built in the order written, so the session, mix, dim and constrainer exist before
// the strip that is given them, and the strip is destroyed first. Moving the strip above them
// would hand it objects that are not constructed yet.
struct StripRig : MixerRig
{
    // The edited mix picks the send that the strip reads and writes. In these tests send 0 goes
    // with liveMix, 1 with headphone1, 2 with headphone2, 3 with monitor and 4 with recording.
    Property_Base<Mix> mix { Mix::liveMix };
    Property_Base<bool> dim { false };
    juce::ComponentBoundsConstrainer constrainer;
    Strip strip { *session, mix, dim, constrainer, Type::wireless1 };

    // The pixel expectations rest on this size: the presses aimed at the fader, and the live
    // marker's centre at (93, 269) for a level of 0.5.
    StripRig() { strip.setSize(120, 450); }
    // Returns consoleA's input whatever console the strip is bound to; tests on consoleB reach
    // into its audioSources themselves.
    CambrelInfo::AudioSource& input() { return consoleA().audioSources[(size_t) wireless1]; }
    AudioMixSend& send(int m) { return input().mixSends[(size_t) m]; }
    // Values set before this call check what the strip reads when it binds; values set after it
    // check that the strip follows later changes.
    void bind(BaseSessionInfo::UID uid = deskA) { strip.target.set(uid); }
    void click(juce::Button& b)
    {
        // triggerClick posts a message instead of clicking at once, so without deliverPosted the
        // expectations would run before the button had acted. A disabled button ignores the posted
        // click, but a hidden one still takes it.
        b.triggerClick();
        deliverPosted();
    }
    // A press, as the strip receives it from its own area, at `p` in the strip's coordinates.
    juce::MouseEvent pressAt(juce::Point<int> p, juce::ModifierKeys mods = {})
    {
        const auto now = juce::Time::getCurrentTime();
        // The strip is both the event's component and its originator, so `p` needs no conversion.
        // The press position and time equal the current ones, which makes this a single, still
        // press and not a drag.
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), mods,
                                juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &strip, &strip, now,
                                p.toFloat(), now, 1, false);
    }
};

} // namespace

TEST(MixerStripFader, ReadsItsLevelByTheLawAndMarksUnity)
{
    struct Case
    {
        float level;
        const char* text;
        bool unity;
    };
    // The law is not linear: the lower half of the travel spans 54 dB (-60 to -6) and the upper
    // half 12 dB (-6 to 6). Levels outside 0 to 1 read as the nearer end. Level 0.72 reads 0.0dB
    // without being marked as unity, so the mark cannot be worked out from the text.
    const Case cases[] = {
        { 0.70f, "0.0dB", true },    { 0.72f, "0.0dB", false }, { 0.709f, "0.0dB", true }, { 0.55f, "-4.5dB", false },
        { 0.0f, "-60.0dB", false },  { 1.0f, "6.0dB", false },  { 0.5f, "-6.0dB", false }, { 0.05f, "-54.0dB", false },
        { 0.63f, "-1.5dB", false },  { 0.86f, "2.4dB", false }, { 1.3f, "6.0dB", false },  { -0.2f, "-60.0dB", false },
    };
    StripRig rig;
    rig.bind();
    for (const auto& c : cases)
    {
        // No messages are pumped between this write and the checks, so the text, the mark and the
        // fader have to follow within the set call itself.
        rig.send(0).level.set(c.level);
        EXPECT_EQ(rig.strip.levelText.getText(), c.text) << c.level;
        EXPECT_EQ(rig.strip.atUnity, c.unity) << c.level;
        // The fader is compared with the clamped level, so 1.3 has to show as 1.0. The tolerance
        // leaves room for a small rounding of the fader's value.
        EXPECT_NEAR(rig.strip.fader.getValue(), juce::jlimit(0.0f, 1.0f, c.level), 0.006) << c.level;
    }
}

TEST(MixerStripFader, CommandClickWritesUnityAndAPlainPressMovesTheFader)
{
    StripRig rig;
    // The monitor mix is edited through send 3, so a write that went to the live mix by mistake
    // would show up in send 0.
    rig.mix.set(Mix::monitor);
    rig.bind();
    rig.send(3).level.set(0.2f);
    const auto centre = rig.strip.fader.getBounds().getCentre();

    // commandModifier is Cmd on macOS and Ctrl elsewhere. The level it writes, 0.709, is one that
    // the table above marks as unity.
    rig.strip.mouseDown(rig.pressAt(centre, juce::ModifierKeys::commandModifier));
    EXPECT_FLOAT_EQ(rig.send(3).level.get(), 0.709f);
    EXPECT_FALSE(rig.strip.faderGrabbed) << "no drag starts";
    EXPECT_FLOAT_EQ(rig.send(0).level.get(), 0.0f) << "only the edited mix";

    // A plain press at the top of the fader's travel takes the fader there.
    const juce::Point<int> top { centre.x, rig.strip.fader.getY() + 14 };
    // Pressing alone grabs the fader and moves it; no drag event is sent. The release then ends
    // the grab, and the level written by the press stays.
    rig.strip.mouseDown(rig.pressAt(top));
    EXPECT_TRUE(rig.strip.faderGrabbed);
    rig.strip.mouseUp(rig.pressAt(top));
    EXPECT_GT(rig.send(3).level.get(), 0.95f);
    EXPECT_FALSE(rig.strip.faderGrabbed);

    // Off in the mix: the fader is disabled and presses are ignored.
    rig.send(3).disabled.set(true);
    // A level other than unity is written after the send is switched off, so that an accepted
    // command-click would be seen as a change from 0.3 to 0.709.
    rig.send(3).level.set(0.3f);
    rig.strip.mouseDown(rig.pressAt(centre, juce::ModifierKeys::commandModifier));
    EXPECT_FLOAT_EQ(rig.send(3).level.get(), 0.3f);
    EXPECT_TRUE(rig.strip.mixOffCover.isVisible());
}

TEST(MixerStripButtons, EachWritesItsFieldInTheEditedMix)
{
    struct Case
    {
        const char* what;
        Mix mix;
        bool mute, sceneMute;
        // A function rather than a reference, because every row builds its own rig: the button can
        // be picked only once that row's strip exists. The lambda captures nothing, so it converts
        // to this pointer type.
        juce::Button& (*button)(Strip&);
        bool wantMute, wantSceneMute;
    };
    auto mute = [](Strip& s) -> juce::Button& { return s.muteButton; };
    // One click clears both mutes if either is set, and mutes only if neither is. In the first row
    // the send is not muted but the scene mute is on: flipping the send's own flag would give mute
    // true, while the strip has to end with both false.
    const Case cases[] = {
        { "scene-muted only: lifts the scene mute without muting", Mix::liveMix, false, true, mute, false, false },
        { "muted: unmutes and clears the scene mute", Mix::liveMix, true, true, mute, false, false },
        { "muted, no scene mute: unmutes", Mix::liveMix, true, false, mute, false, false },
        { "neither: mutes", Mix::liveMix, false, false, mute, true, false },
    };
    for (const auto& c : cases)
    {
        StripRig rig;
        rig.mix.set(c.mix);
        rig.send(0).mute.set(c.mute);
        rig.input().sceneMute.set(c.sceneMute);
        // Starts from a value other than zero so that the reset can be seen. Every row expects 0
        // afterwards, including the one where the click mutes and no scene mute was set.
        rig.input().sceneMuteTime.set(1234u);
        rig.bind();
        rig.click(c.button(rig.strip));
        EXPECT_EQ(rig.send(0).mute.get(), c.wantMute) << c.what;
        EXPECT_EQ(rig.input().sceneMute.get(), c.wantSceneMute) << c.what;
        EXPECT_EQ(rig.input().sceneMuteTime.get(), 0u) << c.what;
    }

    // From here on one rig is carried through a chain of clicks, so the order matters and each
    // step starts from the state the previous one left.
    StripRig rig;
    rig.bind();
    rig.click(rig.strip.listenButton);
    // Listen belongs to the input and not to one of its sends, so there is one flag for all the
    // mixes.
    EXPECT_TRUE(rig.input().listen.get());
    EXPECT_TRUE(rig.strip.listenButton.getToggleState());
    rig.click(rig.strip.listenButton);
    EXPECT_FALSE(rig.input().listen.get());

    // The mix changes after the strip was bound, so the strip has to move over to send 4 without a
    // new bind.
    rig.mix.set(Mix::recording);
    rig.send(0).level.set(0.66f);
    // Linking comes first because the live marker is disabled while the mix is unlinked, and a
    // disabled button would drop the click that follows.
    rig.click(rig.strip.linkButton);
    EXPECT_TRUE(rig.send(4).link.get());
    rig.click(rig.strip.liveMarker);
    EXPECT_FLOAT_EQ(rig.send(4).level.get(), 0.66f) << "the marker takes the live level";
    rig.click(rig.strip.mixToggle);
    EXPECT_TRUE(rig.send(4).disabled.get());
    EXPECT_FALSE(rig.send(0).disabled.get());
    // Removing clears the input's own enable flag, unlike the mix toggle above, which switches off
    // a single send.
    rig.click(rig.strip.removeButton);
    EXPECT_FALSE(rig.input().enable.get());
}

TEST(MixerStripButtons, AStripOfNoPresentConsoleWritesNothing)
{
    StripRig rig;
    // The lookup yields an info object even for a console that is not present. A write that the
    // strip failed to hold back would land in it, so this is the object to watch.
    auto& shared = findCambrelInfo(rig.session->devices, MixerRig::absent);
    auto& input = shared.audioSources[(size_t) wireless1];
    // The value is read before the click and compared later, so the test does not depend on what
    // listen starts as.
    const bool listen = input.listen.get();
    rig.bind(MixerRig::absent);
    rig.click(rig.strip.listenButton);
    rig.strip.nameEditor.name.set("Typed");
    EXPECT_EQ(input.listen.get(), listen);
    EXPECT_NE(input.name.get(), "Typed");
}

TEST(MixerStripButtons, TheNameEditsBothWaysAndTheIconAsksForProcessing)
{
    StripRig rig;
    rig.input().name.set("HOST");
    rig.bind();
    EXPECT_EQ(rig.strip.nameEditor.name.get(), "HOST");
    rig.strip.nameEditor.name.set("GUEST");
    EXPECT_EQ(rig.input().name.get(), "GUEST");
    rig.input().name.set("CO-HOST");
    EXPECT_EQ(rig.strip.nameEditor.name.get(), "CO-HOST");

    int asked = 0;
    // The scoped connection is declared after `asked`, so it is cut before the counter captured by
    // reference goes away.
    sigslot::scoped_connection c = rig.strip.sourceClicked.connect([&asked] { ++asked; });
    rig.click(rig.strip.sourceButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(rig.strip.sourceButton.sourceType.get(), Type::wireless1);
    EXPECT_FLOAT_EQ(rig.strip.sourceButton.iconInset, 0.16f);
}

TEST(MixerStripLook, MuteButtonAndMeterShowTheLiveMute)
{
    StripRig rig;
    rig.bind();
    // A scene mute alone colours the button orange; the send's own mute takes precedence and turns
    // it red, even with the scene mute still on. The mutes are then lifted one by one, and the
    // normal look is due back once both are off.
    rig.input().sceneMute.set(true);
    EXPECT_TRUE(rig.strip.muteButton.getToggleState());
    EXPECT_EQ(rig.strip.muteButton.onColour, juce::Colour(0xffff9900u));
    // JUCE stores a component's alpha in eight bits, so 0.3 does not read back exactly. Full alpha
    // does, which is why the later check can be strict.
    EXPECT_NEAR(rig.strip.meter.getAlpha(), 0.3f, 0.01f);
    EXPECT_EQ(rig.strip.meter.colours.get().high, juce::Colour(0xff808080u));
    rig.send(0).mute.set(true);
    EXPECT_EQ(rig.strip.muteButton.onColour, juce::Colour(0xffc30000u));
    rig.send(0).mute.set(false);
    rig.input().sceneMute.set(false);
    EXPECT_FALSE(rig.strip.muteButton.getToggleState());
    EXPECT_FLOAT_EQ(rig.strip.meter.getAlpha(), 1.0f);
    EXPECT_EQ(rig.strip.meter.colours.get().high, juce::Colour(0xffff0000u));
    EXPECT_EQ(rig.strip.liveMuteBadge, nullptr) << "no badge in the live mix";
}

TEST(MixerStripLook, OtherMixesShowLinkMarkerAndBadge)
{
    StripRig rig;
    rig.mix.set(Mix::recording);
    rig.bind();
    EXPECT_TRUE(rig.strip.liveMarker.isVisible());
    EXPECT_FALSE(rig.strip.muteButton.isVisible());
    EXPECT_FALSE(rig.strip.listenButton.isVisible());
    EXPECT_TRUE(rig.strip.linkButton.isVisible());

    // Unlinked: the marker is disabled and off, and a live mute shows a grey badge.
    EXPECT_FALSE(rig.strip.liveMarker.isEnabled());
    EXPECT_FALSE(rig.strip.liveMarker.getToggleState());
    // Send 0 is muted while the strip edits send 4, so the badge reports the live mix's state and
    // not that of the mix on show.
    rig.send(0).mute.set(true);
    EXPECT_NE(rig.strip.liveMuteBadge, nullptr);
    rig.send(4).link.set(true);
    EXPECT_TRUE(rig.strip.liveMarker.isEnabled());
    EXPECT_TRUE(rig.strip.liveMarker.getToggleState());
    EXPECT_TRUE(rig.strip.linkButton.getToggleState());

    // The marker follows the live level: centre at x 93, y 356 - 175 x level.
    rig.send(0).level.set(0.5f);
    // At level 0.5 the height is 356 - 87.5 = 268.5, which lands on pixel 269; at level 1.0 it is
    // 356 - 175 = 181 with nothing to round.
    EXPECT_EQ(rig.strip.liveMarker.getBounds().getCentre(), juce::Point<int>(93, 269));
    rig.send(0).level.set(1.0f);
    EXPECT_EQ(rig.strip.liveMarker.getBounds().getCentre().y, 181);
}

TEST(MixerStripLook, TheIconPlateTakesTheMixColourOrItsGrey)
{
    struct Case
    {
        bool dim, offInMix;
        juce::uint32 plate;
    };
    // The mix's own colour needs both conditions: not dimmed and not off in the mix. Either one
    // alone turns the plate grey, but only being off hides the link button and disables the fader.
    const Case cases[] = { { true, false, 0xffefefef }, { false, false, 0xff1fef81 }, { false, true, 0xffefefef } };
    for (const auto& c : cases)
    {
        StripRig rig;
        rig.mix.set(Mix::headphone1);
        rig.send(1).disabled.set(c.offInMix);
        rig.dim.set(c.dim);
        rig.bind();
        EXPECT_EQ(rig.strip.sourceButton.colour.get(), juce::Colour(c.plate)) << c.dim << c.offInMix;
        EXPECT_EQ(rig.strip.mixOffCover.isVisible(), c.offInMix);
        EXPECT_EQ(rig.strip.fader.isEnabled(), ! c.offInMix);
        EXPECT_EQ(rig.strip.linkButton.isVisible(), ! c.offInMix);
    }
    StripRig rig;
    rig.bind();
    EXPECT_EQ(rig.strip.sourceButton.colour.get(), juce::Colour(0xffec78ffu)) << "live mix";
}

TEST(MixerStripHover, TopControlsOnlyWhileEditingIsAllowed)
{
    struct Case
    {
        Mix mix;
        bool editAllowed;
        bool remove, handle, toggle;
    };
    // The live mix offers removing and reordering, and the other mix tried here offers its on/off
    // toggle instead. Without editAllowed none of the three appears, even under the pointer.
    const Case cases[] = {
        { Mix::liveMix, true, true, true, false },
        { Mix::liveMix, false, false, false, false },
        { Mix::usb2, true, false, false, true },
        { Mix::usb2, false, false, false, false },
    };
    for (const auto& c : cases)
    {
        StripRig rig;
        rig.mix.set(c.mix);
        rig.bind();
        // No real pointer enters the strip here, so the flag is set by hand and
        // UpdateHoverControls is called to apply it.
        rig.strip.hovered = true;
        rig.strip.editAllowed.set(c.editAllowed);
        rig.strip.UpdateHoverControls();
        EXPECT_EQ(rig.strip.removeButton.isVisible(), c.remove) << (int) c.mix << c.editAllowed;
        EXPECT_EQ(rig.strip.dragHandle.isVisible(), c.handle) << (int) c.mix << c.editAllowed;
        EXPECT_EQ(rig.strip.mixToggle.isVisible(), c.toggle) << (int) c.mix << c.editAllowed;
        rig.strip.hovered = false;
        rig.strip.UpdateHoverControls();
        EXPECT_FALSE(rig.strip.removeButton.isVisible() || rig.strip.dragHandle.isVisible()
                     || rig.strip.mixToggle.isVisible());
    }
}

TEST(MixerStripBinding, MetersBitAndLinksFollowTheBoundConsole)
{
    StripRig rig;
    const auto bit = std::uint64_t(1) << wireless1;
    // Bit 0 stands for another subscriber. Binding has to add bit 3 to it, giving 0b1001, and
    // rebinding has to take bit 3 away again; a plain assignment to the mask would lose bit 0.
    rig.metersA.mixSourceMask.set(0b1);
    rig.mix.set(Mix::headphone2);
    rig.bind(MixerRig::deskA);
    EXPECT_EQ(rig.metersA.mixSourceMask.get(), 0b1 | bit);

    // These are written before the strip moves to deskB, so it has to read the current values when
    // it binds and not wait for the next change.
    rig.consoleB().audioSources[(size_t) wireless1].mixSends[2].level.set(0.5f);
    rig.consoleB().audioSources[(size_t) wireless1].name.set("Guest");
    rig.bind(MixerRig::deskB);
    EXPECT_EQ(rig.metersA.mixSourceMask.get(), 0b1u) << "the old console's bit is cleared, the others kept";
    EXPECT_EQ(rig.metersB.mixSourceMask.get(), bit);
    EXPECT_EQ(rig.strip.levelText.getText(), "-6.0dB");
    EXPECT_EQ(rig.strip.nameEditor.name.get(), "Guest");

    // Only the bound console's mix reaches the strip.
    rig.send(2).level.set(1.0f);
    EXPECT_EQ(rig.strip.levelText.getText(), "-6.0dB");
    rig.consoleB().audioSources[(size_t) wireless1].mixSends[2].level.set(0.0f);
    EXPECT_EQ(rig.strip.levelText.getText(), "-60.0dB");

    rig.strip.target.set(BaseSessionInfo::noDevice);
    EXPECT_EQ(rig.metersB.mixSourceMask.get(), 0u);
    // A link left behind would turn the text into -6.0dB.
    rig.consoleB().audioSources[(size_t) wireless1].mixSends[2].level.set(0.5f);
    EXPECT_EQ(rig.strip.levelText.getText(), "-60.0dB") << "unbound: no links left";
}

TEST(MixerStripBinding, TheStripsConnectionsGoWithIt)
{
    StripRig rig;
    // Held by pointer so that it can be destroyed in the middle of the test while the rig lives
    // on. The rig's own strip is not bound here, so bit 6 of the mask comes from this one.
    auto strip = std::make_unique<Strip>(*rig.session, rig.mix, rig.dim, rig.constrainer, Type::sounds);
    strip->target.set(MixerRig::deskA);
    EXPECT_NE(rig.metersA.mixSourceMask.get() & (1u << 6), 0u);
    strip.reset();
    EXPECT_EQ(rig.metersA.mixSourceMask.get() & (1u << 6), 0u);
    // The console and the mix outlive the strip: their changes must find no slot of it.
    rig.consoleA().audioSources[6].mixSends[0].level.set(0.9f);
    rig.consoleA().audioSources[6].name.set("After");
    rig.mix.set(Mix::usb1);
}

TEST(NewStripPopover, ListsTheInputsThatCanBeAdded)
{
    struct Case
    {
        const char* what;
        std::vector<int> enabled;
        std::vector<int> shownEnabled, shownDisabled;
    };
    // Inputs that are offered in every row as long as they are not enabled themselves. The last
    // row enables 20, one of them, and therefore writes its list out in full.
    const std::vector<int> others { 3, 4, 5, 6, 19, 20, 21, 22, 23, 24 };
    auto with = [&others](std::vector<int> v) {
        v.insert(v.end(), others.begin(), others.end());
        return v;
    };
    // An enabled input stays listed but greyed, and it changes which related inputs are offered.
    // Enabling 10 hides 12 and brings in 11, so the list grows from 16 items to 17; enabling 2
    // hides 0 and 1 and leaves 15.
    const Case cases[] = {
        { "nothing enabled", {}, with({ 0, 1, 9, 12, 15, 18 }), {} },
        { "HDMI 2 - L", { 10 }, with({ 0, 1, 9, 11, 15, 18 }), { 10 } },
        { "COMBO 1 + 2", { 2 }, with({ 9, 12, 15, 18 }), { 2 } },
        { "COMBO 1", { 0 }, with({ 1, 9, 12, 15, 18 }), { 0 } },
        { "HDMI 4 and USB 1", { 18, 20 }, { 0, 1, 9, 12, 15, 3, 4, 5, 6, 19, 21, 22, 23, 24 }, { 18, 20 } },
    };
    for (const auto& c : cases)
    {
        MixerRig rig;
        for (int t : c.enabled)
            rig.consoleA().audioSources[(size_t) t].enable.set(true);
        Property_Base<BaseSessionInfo::UID> target { MixerRig::deskA };
        NewStripPopover popover(*rig.session, target);
        popover.UpdateItems();
        int visible = 0;
        // All the items are checked, not just the expected ones, so an item that shows up by
        // mistake fails too. The enabled state matters for visible items alone.
        for (int t = 0; t < NewStripPopover::numItems; ++t)
        {
            const auto& item = *popover.items[(size_t) t];
            const bool wantEnabled = std::count(c.shownEnabled.begin(), c.shownEnabled.end(), t) > 0;
            const bool wantDisabled = std::count(c.shownDisabled.begin(), c.shownDisabled.end(), t) > 0;
            EXPECT_EQ(item.isVisible(), wantEnabled || wantDisabled) << c.what << ": item " << t;
            if (item.isVisible())
            {
                EXPECT_EQ(item.isEnabled(), wantEnabled) << c.what << ": item " << t;
                ++visible;
            }
        }
        const int want = (int) (c.shownEnabled.size() + c.shownDisabled.size());
        EXPECT_EQ(visible, want) << c.what;
        // Each item takes 40 pixels plus a gap of 2. For 16 items the last one ends at 670 and the
        // list is 671 high, one pixel more.
        EXPECT_EQ(popover.getHeight(), 42 * want - 1) << c.what;
    }
}

TEST(NewStripPopover, NamesWidthAndAClickThatEnablesTheInput)
{
    MixerRig rig;
    Property_Base<BaseSessionInfo::UID> target { MixerRig::deskA };
    NewStripButton button(*rig.session, target);
    auto& popover = button.popover;
    // Checked before any call to UpdateItems here, so the list has to be filled already when the
    // button is built.
    EXPECT_EQ(popover.getHeight(), 16 * 42 - 1) << "nothing enabled: sixteen items";
    EXPECT_EQ(popover.getWidth(), 180);
    rig.consoleA().audioSources[3].name.set("WIRELESS 1");
    popover.UpdateItems();
    EXPECT_EQ(popover.items[3]->name.get(), "WIRELESS 1");

    // A long name widens the list, also when its item is hidden.
    const juce::String longName = "A VERY LONG NAME FOR THE LEFT HALF OF HDMI THREE";
    rig.consoleA().audioSources[13].name.set(longName.toStdString());
    popover.UpdateItems();
    EXPECT_FALSE(popover.items[13]->isVisible());
    // The width is the text's width in the 14 point font, rounded up, plus 75 pixels; the short
    // names earlier leave it at 180.
    EXPECT_EQ(popover.getWidth(), (int) std::ceil(makeCambrelFont(14.0f).getStringWidthFloat(longName)) + 75);

    // Visible items stack from the top, 40 high, 2 apart.
    EXPECT_EQ(popover.items[0]->getBounds(), juce::Rectangle<int>(0, 0, popover.getWidth(), 40));
    EXPECT_EQ(popover.items[1]->getY(), 42);
    EXPECT_EQ(popover.items[3]->getY(), 84) << "item 2 is hidden";

    popover.items[4]->triggerClick();
    deliverPosted();
    EXPECT_TRUE(rig.consoleA().audioSources[4].enable.get());

    // Disabled while the console records: drawn at half alpha.
    button.setEnabled(false);
    EXPECT_NEAR(button.getAlpha(), 0.5f, 0.01f);
    button.setEnabled(true);
    EXPECT_FLOAT_EQ(button.getAlpha(), 1.0f);
}
