// The audio processing page's header and panels, headless: the source navigation's stepping
// order (gaps, disabled inputs, equal places), its colours, name editing and binding; the
// delay panel's ms <-> frames arithmetic, its buttons, typing and unit toggles, and which
// console it follows.
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/audio/CambrelAudioProcessingComponent.h"
#include "ui/videoconsole/audio/DelayPanel.h"
#include "ui/videoconsole/audio/LevorixPanel.h"
#include "ui/videoconsole/audio/SourceNavigation.h"

#include "ui/videoconsole/audio/MixerRig.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tessiv::test;

namespace processingPageTest {

using Source = CambrelInfo::AudioSourceType;
using Unit = CambrelInfo::AudioDelayUnit;
using Navigation = CambrelAudioProcessingComponent::SourceNavigation;
using Delay = CambrelAudioProcessingComponent::DelayPanel;

// Drives the page's header, its delay panel and its master compressor panel through their
// properties and button handlers, and reads the outcome at once, so each update has to arrive
// before the call returns. Values travel from a console's record to the controls and back over
// change signals: `device` picks the record, and for the two panels `active` opens or cuts the
// link. The rigs therefore fill the records first and bind last. The arithmetic is also tested on
// its own, through static functions that need no rig.
struct NavigationRig : MixerRig
{
    Property_Base<BaseSessionInfo::UID> device { BaseSessionInfo::noDevice };
    Property_Base<Source> selected { Source::none };
    Property_Base<CambrelInfo::MixType> mix { CambrelInfo::MixType(0) };
    Property_Base<bool> holdOpen { false };
    Navigation nav { *session, device, selected, mix, holdOpen };

    NavigationRig()
    {
        // A step selects the index stored in the neighbour's record, not its place in the array.
        // Without these numbers a step would land on input 0 whichever strip it reached.
        for (auto* c : { &consoleA(), &consoleB() })
            for (int s = 0; s < CambrelInfo::numAudioSources; ++s)
                c->audioSources[(size_t) s].index.set(s);
        nav.setSize(156, 69);
    }
    // Binding hangs on `device` changing, which is why the rig starts at noDevice and the tests
    // prepare their inputs before calling this.
    void bind(BaseSessionInfo::UID uid = deskA) { device.set(uid); }
};


TEST(SourceNavigation, StepsToTheNearestEnabledInputByPlace)
{
    struct Placed
    {
        int source, position;
        bool enabled;
    };
    struct Case
    {
        const char* what;
        std::vector<Placed> sources;
        int selected;
        int previous, next; // -1: that button is disabled
    };
    // In the row with equal places, input 9 stands at place 1. Place 0 is shared by 12 and 3, so
    // previous gives 3; place 2 is shared by 20 and 1, so next gives 1. The order in which a row
    // lists its inputs plays no part.
    const Case cases[] = {
        { "three in a row", { { 4, 0, true }, { 9, 1, true }, { 2, 2, true } }, 9, 4, 2 },
        { "first", { { 4, 0, true }, { 9, 1, true }, { 2, 2, true } }, 4, -1, 9 },
        { "last", { { 4, 0, true }, { 9, 1, true }, { 2, 2, true } }, 2, 9, -1 },
        { "disabled neighbours are skipped",
          { { 4, 0, true }, { 5, 1, false }, { 9, 2, true }, { 6, 3, false }, { 2, 4, true } }, 9, 4, 2 },
        { "only disabled neighbours", { { 5, 0, false }, { 9, 1, true }, { 6, 2, false } }, 9, -1, -1 },
        { "gaps in the places", { { 4, 0, true }, { 9, 3, true }, { 2, 7, true } }, 9, 4, 2 },
        { "equal places: the lower index", { { 12, 0, true }, { 3, 0, true }, { 9, 1, true }, { 20, 2, true }, { 1, 2, true } },
          9, 3, 1 },
        { "order is by place, not index", { { 20, 0, true }, { 0, 1, true }, { 10, 2, true } }, 0, 20, 10 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new rig for each row, so that places and enabled flags from the row before cannot leak
        // in.
        NavigationRig rig;
        for (const auto& p : c.sources)
        {
            rig.place(p.source, p.position);
            // Set after place(), so the table's flag has the last word.
            rig.consoleA().audioSources[(size_t) p.source].enable.set(p.enabled);
        }
        rig.selected.set((Source) c.selected);
        rig.bind();
        EXPECT_EQ(rig.nav.previousButton.isEnabled(), c.previous >= 0);
        EXPECT_EQ(rig.nav.nextButton.isEnabled(), c.next >= 0);
        for (const auto& [button, want] : { std::pair { &rig.nav.previousButton, c.previous },
                                            std::pair { &rig.nav.nextButton, c.next } })
        {
            // The click on the previous button may have moved the selection, so each button starts
            // again from the row's input.
            rig.selected.set((Source) c.selected);
            // Calling the handler bypasses the button's disabled state. With no neighbour on that
            // side the handler itself has to leave the selection alone.
            rig.nav.buttonClicked(button);
            EXPECT_EQ((int) rig.selected.get(), want >= 0 ? want : c.selected);
        }
    }
}

TEST(SourceNavigation, FollowsPlacesAndStepsToTheRecordsIndex)
{
    NavigationRig rig;
    rig.place(4, 0);
    rig.place(9, 1);
    rig.selected.set((Source) 9);
    rig.bind();
    EXPECT_FALSE(rig.nav.nextButton.isEnabled());

    // A strip dragged on the mixer page: the buttons follow at once, with the page held open.
    std::vector<bool> holds;
    // Declared after `holds` and the rig, so it disconnects before either of them is destroyed.
    sigslot::scoped_connection watch = rig.holdOpen.changed.connect([&](bool v) { holds.push_back(v); });
    // Input 4 moves from place 0 to place 2, past input 9 at place 1, so the neighbour changes
    // sides and the two buttons swap their enabled state.
    rig.consoleA().audioSources[4].position.set(2);
    EXPECT_TRUE(rig.nav.nextButton.isEnabled());
    EXPECT_FALSE(rig.nav.previousButton.isEnabled());
    // Exactly one raise and one release. Disabling a button that has the keyboard focus moves the
    // focus, and the overlay closes when the focus leaves it unless `holdOpen` is set at that
    // moment.
    EXPECT_EQ(holds, (std::vector<bool> { true, false }));

    // Before the console's mixer settings are read every index is 0, and a step lands there.
    rig.consoleA().audioSources[4].index.set(0);
    // The neighbour found is still record 4, but its index now reads 0, and that is what gets
    // selected.
    rig.nav.buttonClicked(&rig.nav.nextButton);
    EXPECT_EQ(rig.selected.get(), (Source) 0);

    // No input shown: both buttons off, the icon shows none, clicks do nothing.
    for (const auto none : { Source::none, (Source) -1 })
    {
        // There are two values for no input: `none`, which the property starts with, and -1, which
        // the overlay leaves behind when it closes.
        rig.selected.set(none);
        EXPECT_FALSE(rig.nav.previousButton.isEnabled());
        EXPECT_FALSE(rig.nav.nextButton.isEnabled());
        // The icon receives the value as it stands; -1 is not turned into `none`.
        EXPECT_EQ(rig.nav.sourceIcon.sourceType.get(), none);
        rig.nav.buttonClicked(&rig.nav.nextButton);
        EXPECT_EQ(rig.selected.get(), none);
    }
}

TEST(SourceNavigation, ColoursTheIconAndLightensTheChevrons)
{
    struct Case
    {
        juce::uint32 colour, lightened;
    };
    // Each colour channel moves towards 255 by about 72/255 of what is left. Black's 0 becomes 72
    // (0x48), and 0x78, which is 120, becomes 120 + 135 * 72 / 255, about 158 (0x9e). White has
    // nowhere to go, and the last row shows that the alpha of 0x80 is kept.
    for (const auto& c : { Case { 0xffec78ff, 0xfff19eff }, Case { 0xfffb4c41, 0xfffc7f77 },
                           Case { 0xff000000, 0xff484848 }, Case { 0xffffffff, 0xffffffff },
                           Case { 0x80102030, 0x80545f6b } })
        EXPECT_EQ(Navigation::lightened(juce::Colour(c.colour)), juce::Colour(c.lightened))
            << juce::String::toHexString((int) c.colour);

    NavigationRig rig;
    rig.place(4, 0);
    rig.selected.set((Source) 4);
    rig.bind();
    EXPECT_EQ(rig.nav.sourceIcon.colour.get(), juce::Colour(0xffec78ffu));
    // Only the mix changes here; the device and the input stay, and the icon still has to take its
    // new colour.
    rig.mix.set(CambrelInfo::MixType(3));
    EXPECT_EQ(rig.nav.sourceIcon.colour.get(), juce::Colour(0xfffb4c41u));
    ASSERT_NE(rig.nav.previousButton.getNormalImage(), nullptr);
    ASSERT_NE(rig.nav.nextButton.getNormalImage(), nullptr);
    // The icon is 0xfffb4c41 at this point, so the colour expected in the pixels below is the
    // second row of the table above.
    auto chevron = Navigation::chevron(false, Navigation::lightened(rig.nav.sourceIcon.colour.get()));
    // Drawn four times its size, so that its thin strokes cover whole pixels.
    juce::Image image(juce::Image::ARGB, 60, 116, true);
    juce::Graphics g(image);
    chevron->drawWithin(g, { 0.0f, 0.0f, 60.0f, 116.0f }, juce::RectanglePlacement::stretchToFit, 1.0f);
    // Every fully covered pixel of the chevron has the lightened colour.
    int solid = 0;
    for (int y = 0; y < 116; ++y)
        for (int x = 0; x < 60; ++x)
            if (const auto p = image.getPixelAt(x, y); p.getAlpha() == 255)
            {
                // Pixels on the smoothed edges are partly transparent, and their colour can be off
                // by rounding, so only those with full alpha are compared.
                EXPECT_EQ(p, juce::Colour(0xfffc7f77u)) << x << "," << y;
                ++solid;
            }
    // Without this an empty drawing would pass, since the loop would have compared nothing.
    EXPECT_GT(solid, 10);
}

TEST(SourceNavigation, EditsTheNameOfTheShownInputOnly)
{
    NavigationRig rig;
    rig.place(4, 0);
    rig.place(9, 1);
    rig.consoleA().audioSources[4].name.set("Host");
    // The record keeps UTF-8 bytes in a std::string while the editor holds a juce::String. This
    // name is five bytes but four characters, so a conversion that took bytes for characters would
    // show.
    const std::string guest = "G\xc3\xa4st"; // UTF-8
    rig.consoleA().audioSources[9].name.set(guest);
    rig.selected.set((Source) 9);
    rig.bind();
    EXPECT_EQ(rig.nav.nameEditor.name.get(), juce::String::fromUTF8(guest.c_str()));

    int writes = 0;
    // Counts every change of the record, whether it comes from the editor or from the test's own
    // set().
    sigslot::scoped_connection count = rig.consoleA().audioSources[9].name.changed.connect([&](auto&) { ++writes; });
    rig.nav.nameEditor.name.set(juce::String::fromUTF8((guest + " 2").c_str()));
    EXPECT_EQ(rig.consoleA().audioSources[9].name.get(), guest + " 2");
    // One edit makes one write; the record's change coming back to the editor must not set off
    // another.
    EXPECT_EQ(writes, 1);
    // From the console: shown, not written back.
    rig.consoleA().audioSources[9].name.set("Guest");
    EXPECT_EQ(rig.nav.nameEditor.name.get(), "Guest");
    // The second count is the set() just above. A third would mean that the editor had sent the
    // console's own name back.
    EXPECT_EQ(writes, 2);

    // Stepping to input 4 has to drop the link to input 9 as well as make the new one, or the
    // change below would overwrite the name shown.
    rig.nav.buttonClicked(&rig.nav.previousButton);
    EXPECT_EQ(rig.nav.nameEditor.name.get(), "Host");
    rig.consoleA().audioSources[9].name.set("Not shown");
    EXPECT_EQ(rig.nav.nameEditor.name.get(), "Host");

    // An absent console: the name goes nowhere, least of all into the shared default record.
    rig.device.set(MixerRig::absent);
    rig.nav.nameEditor.name.set("Lost");
    auto& fallback = findCambrelInfo(rig.session->devices, MixerRig::absent);
    // Looking up an unknown console yields a record shared by all of them, so a name written there
    // would turn up for every absent console.
    EXPECT_NE(fallback.audioSources[4].name.get(), "Lost");
    EXPECT_FALSE(rig.nav.previousButton.isEnabled());
    EXPECT_FALSE(rig.nav.nextButton.isEnabled());
}

TEST(SourceNavigation, BindsToTheCurrentConsoleOnly)
{
    NavigationRig rig;
    rig.place(4, 0);
    rig.place(9, 1);
    rig.selected.set((Source) 9);
    // Unbound until the device first changes.
    rig.consoleA().audioSources[9].name.set("A");
    EXPECT_EQ(rig.nav.nameEditor.name.get(), "");
    rig.bind(MixerRig::deskA);
    EXPECT_EQ(rig.nav.nameEditor.name.get(), "A");

    rig.consoleB().audioSources[9].name.set("B");
    rig.bind(MixerRig::deskB);
    EXPECT_EQ(rig.nav.nameEditor.name.get(), "B");
    EXPECT_FALSE(rig.nav.previousButton.isEnabled()) << "console B has no input placed";
    // place() acts on console A, so this and the next line both change the console left behind,
    // and neither may reach the header.
    rig.place(4, 0);
    rig.consoleA().audioSources[9].name.set("A again");
    EXPECT_EQ(rig.nav.nameEditor.name.get(), "B");

    // The empty UID drops everything and keeps what is shown.
    rig.bind(BaseSessionInfo::noDevice);
    rig.consoleB().audioSources[9].name.set("B again");
    // With nothing bound, a new mix no longer recolours the icon, which keeps the colour it had
    // for mix 0.
    rig.mix.set(CambrelInfo::MixType(4));
    EXPECT_EQ(rig.nav.nameEditor.name.get(), "B");
    EXPECT_EQ(rig.nav.sourceIcon.colour.get(), juce::Colour(0xffec78ffu));
}

TEST(SourceNavigation, LaysOutItsRowAndName)
{
    using R = juce::Rectangle<int>;
    NavigationRig rig;
    // The chevron buttons are 60 high and start 10 above the header's top edge, so they reach
    // beyond the 41-high icon on both sides. The right one ends at 111 + 45 = 156, the full width.
    EXPECT_EQ(rig.nav.previousButton.getBounds(), R(0, -10, 45, 60));
    EXPECT_EQ(rig.nav.nextButton.getBounds(), R(111, -10, 45, 60));
    EXPECT_EQ(rig.nav.sourceIcon.getBounds(), R(57, 0, 41, 41));
    // Ends at 48 + 21 = 69, the bottom of the header.
    EXPECT_EQ(rig.nav.nameEditor.getBounds(), R(0, 48, 156, 21));
}

// ---- Delay panel ---------------------------------------------------------------------------

TEST(DelayPanel, ConvertsBetweenMillisecondsAndFrames)
{
    struct Case
    {
        // A key for the frame rate, not always the rate itself: 29 converts at 29.97 fps and 23 at
        // 23.98. A key without a rate, here 0 and 28, gives 0 in both directions and a step of 0.
        int key;
        int ms, shownFrames;  // ms -> frames
        int typedFrames, stored; // frames -> ms, clamped
        // Rounded to whole milliseconds, so at 60 fps a frame of 16.67 ms steps by 17.
        int step;            // one frame, ms
    };
    const Case cases[] = {
        { 25, 500, 13, 1, 40, 40 },  // 12.5 rounds away from zero
        { 25, 20, 1, 12, 480, 40 },  // 0.5 frame
        { 25, 19, 0, 13, 500, 40 },  // 520 clamped
        { 29, 33, 1, 1, 33, 33 },
        { 29, 500, 15, 16, 500, 33 }, // 534 clamped
        { 29, 50, 1, 3, 100, 33 },   // 1.4985 frames; 100.1 ms
        { 60, 500, 30, 2, 33, 17 },  // 33.33 ms
        { 60, 25, 2, 29, 483, 17 },  // 1.5 frames
        { 23, 500, 12, 11, 459, 42 }, // 11.99 frames; 458.7 ms
        { 0, 500, 0, 5, 0, 0 },      // no such frame rate
        { 28, 40, 0, 1, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("key " + juce::String(c.key) + ", " + juce::String(c.ms) + " ms");
        EXPECT_EQ(Delay::shownValue(c.ms, Unit::frames, c.key), c.shownFrames);
        EXPECT_EQ(Delay::typedValue(c.typedFrames, Unit::frames, c.key), c.stored);
        // 100 ms is far enough from both ends that no step in the table gets clamped, so the bare
        // step shows.
        EXPECT_EQ(Delay::steppedValue(100, +1, Unit::frames, c.key), 100 + c.step);
        EXPECT_EQ(Delay::steppedValue(100, -1, Unit::frames, c.key), 100 - c.step);
        // Milliseconds pass as they are.
        EXPECT_EQ(Delay::shownValue(c.ms, Unit::milliseconds, c.key), c.ms);
        EXPECT_EQ(Delay::typedValue(c.typedFrames, Unit::milliseconds, c.key), c.typedFrames);
    }
    EXPECT_EQ(Delay::steppedValue(499, +1, Unit::milliseconds, 25), 500);
    EXPECT_EQ(Delay::steppedValue(480, +1, Unit::frames, 25), 500);
    EXPECT_EQ(Delay::steppedValue(20, -1, Unit::frames, 25), 0);
    EXPECT_EQ(Delay::typedValue(999, Unit::milliseconds, 25), 500);

    // A delay the console sent outside 0 to 500 ms is shown within it, and a press starts from
    // what is shown: a plus never lowers it, a minus never raises it, and nothing overflows.
    struct Outside
    {
        int sent;
        int shownMs, shownFrames; // at 25 fps
        int minus, plus;          // in frames at 25 fps
    };
    // For 900 the step starts at the shown 500: minus gives 460, while plus would give 500, which
    // is lower than 900, so 900 stays. For -1 the start is 0: plus gives 40, and minus would end
    // at 0, above -1, so -1 stays. Starting from the clamped value is also what keeps the two int
    // extremes from overflowing.
    const Outside outside[] = {
        { 900, 500, 13, 460, 900 },
        { std::numeric_limits<int>::max(), 500, 13, 460, std::numeric_limits<int>::max() },
        { -1, 0, 0, -1, 40 },
        { std::numeric_limits<int>::min(), 0, 0, std::numeric_limits<int>::min(), 40 },
    };
    for (const auto& o : outside)
    {
        SCOPED_TRACE(o.sent);
        EXPECT_EQ(Delay::shownValue(o.sent, Unit::milliseconds, 25), o.shownMs);
        EXPECT_EQ(Delay::shownValue(o.sent, Unit::frames, 25), o.shownFrames);
        EXPECT_EQ(Delay::steppedValue(o.sent, -1, Unit::frames, 25), o.minus);
        EXPECT_EQ(Delay::steppedValue(o.sent, +1, Unit::frames, 25), o.plus);
    }
}


struct DelayRig : MixerRig
{
    Property_Base<BaseSessionInfo::UID> device { deskA };
    Property_Base<bool> holdOpen { false };
    Delay panel { *session, device, holdOpen };
    // Console A's record, whichever console the panel is bound to at the time.
    CambrelInfo::AudioDelay& delay() { return consoleA().audioDelay; }

    DelayRig(int ms, Unit unit, int frameRate = 25)
    {
        consoleA().frameRate.set(frameRate);
        delay().valueMs.set(ms);
        delay().displayUnit.set(unit);
        panel.setSize(859, 342);
        // Comes last: `device` already names console A, so activating is what makes the panel bind
        // and read the values set above.
        panel.active.set(true);
    }
    juce::String shown() const { return panel.valueEditor.getText(); }
    void type(const juce::String& text)
    {
        // The `false` keeps the editor from announcing the change itself, so the handler runs
        // once, by the call below, and before type() returns.
        panel.valueEditor.setText(text, false);
        panel.textEditorTextChanged(panel.valueEditor);
    }
};


TEST(DelayPanel, StepsTypesAndSwitchesUnits)
{
    {
        DelayRig rig(499, Unit::milliseconds);
        EXPECT_EQ(rig.shown(), "499");
        EXPECT_TRUE(rig.panel.millisecondsToggle.getToggleState());
        EXPECT_FALSE(rig.panel.framesToggle.getToggleState());
        std::vector<bool> holds;
        sigslot::scoped_connection watch = rig.holdOpen.changed.connect([&](bool v) { holds.push_back(v); });
        rig.panel.buttonClicked(&rig.panel.plusButton);
        EXPECT_EQ(rig.delay().valueMs.get(), 500);
        // At the limit the button that would go further is switched off. The click has just landed
        // on it, so it may hold the focus, hence the raise and release of `holdOpen` checked
        // below.
        EXPECT_FALSE(rig.panel.plusButton.isEnabled());
        EXPECT_TRUE(rig.panel.minusButton.isEnabled());
        EXPECT_EQ(holds, (std::vector<bool> { true, false }));
        EXPECT_FALSE(rig.holdOpen.get());
    }
    {
        DelayRig rig(1, Unit::milliseconds);
        rig.panel.buttonClicked(&rig.panel.minusButton);
        EXPECT_EQ(rig.delay().valueMs.get(), 0);
        EXPECT_FALSE(rig.panel.minusButton.isEnabled());
        EXPECT_EQ(rig.shown(), "0");
    }
    {
        // 500 ms at 25 fps is 12.5 frames, shown as 13, though 13 whole frames would be 520 ms.
        // The top reading in frames can thus stand for a little less than it says.
        DelayRig rig(500, Unit::frames);
        EXPECT_EQ(rig.shown(), "13");
        rig.delay().valueMs.set(480);
        EXPECT_EQ(rig.shown(), "12");
        rig.panel.buttonClicked(&rig.panel.plusButton);
        EXPECT_EQ(rig.delay().valueMs.get(), 500);

        // Switching the unit changes only what is shown.
        rig.panel.buttonClicked(&rig.panel.millisecondsToggle);
        EXPECT_EQ(rig.delay().displayUnit.get(), Unit::milliseconds);
        EXPECT_EQ(rig.delay().valueMs.get(), 500);
        EXPECT_EQ(rig.shown(), "500");
        EXPECT_TRUE(rig.panel.millisecondsToggle.getToggleState());
        EXPECT_FALSE(rig.panel.framesToggle.getToggleState());
        rig.panel.buttonClicked(&rig.panel.framesToggle);
        EXPECT_EQ(rig.shown(), "13");
        // A frame-rate change redraws.
        rig.consoleA().frameRate.set(60);
        // The delay stays at 500 ms; at 60 fps that is 30 frames.
        EXPECT_EQ(rig.shown(), "30");
    }
    {
        DelayRig rig(0, Unit::frames, 29);
        rig.type("1");
        // One frame at 29.97 fps is 33.37 ms, stored as 33. Converted back that is 0.99 frames,
        // shown as 1, so the typed number survives the rounding.
        EXPECT_EQ(rig.delay().valueMs.get(), 33);
        EXPECT_EQ(rig.shown(), "1");
        rig.type("16");
        EXPECT_EQ(rig.delay().valueMs.get(), 500);
        // 16 frames would be 534 ms. The stored value is clamped to 500, and the editor's text is
        // replaced by the 15 frames this amounts to.
        EXPECT_EQ(rig.shown(), "15");
        rig.type("");
        // Empty text counts as zero; the delay was 500 before, so this is a real write.
        EXPECT_EQ(rig.delay().valueMs.get(), 0);
    }
    {
        DelayRig rig(100, Unit::milliseconds);
        rig.type("750");
        EXPECT_EQ(rig.delay().valueMs.get(), 500);
        EXPECT_EQ(rig.shown(), "500");
    }
}

TEST(DelayPanel, FollowsOnlyTheCurrentConsoleWhileActive)
{
    DelayRig rig(120, Unit::milliseconds);
    rig.consoleB().audioDelay.valueMs.set(300);
    rig.consoleB().audioDelay.displayUnit.set(Unit::milliseconds);
    rig.device.set(MixerRig::deskB);
    EXPECT_EQ(rig.shown(), "300");
    // The console left behind reaches the panel no more, and the panel writes only to B.
    rig.delay().valueMs.set(50);
    rig.delay().displayUnit.set(Unit::frames);
    EXPECT_EQ(rig.shown(), "300");
    EXPECT_TRUE(rig.panel.millisecondsToggle.getToggleState());
    rig.panel.buttonClicked(&rig.panel.plusButton);
    // One millisecond more, by console B's own unit. Had the panel picked up the frames unit just
    // set on console A, the step would have been a whole frame.
    EXPECT_EQ(rig.consoleB().audioDelay.valueMs.get(), 301);
    EXPECT_EQ(rig.delay().valueMs.get(), 50);

    // Inactive: nothing reaches it, and nothing it does is written.
    rig.panel.active.set(false);
    rig.consoleB().audioDelay.valueMs.set(10);
    // 301 is the last value shown before the link was cut; the 10 set on console B did not get
    // through.
    EXPECT_EQ(rig.shown(), "301");
    rig.panel.buttonClicked(&rig.panel.plusButton);
    rig.type("42");
    EXPECT_EQ(rig.consoleB().audioDelay.valueMs.get(), 10);

    // An absent console: the shared default record is never written.
    rig.device.set(MixerRig::absent);
    // The device changed while the panel was inactive, so activation is the moment at which it
    // must find no console and bind nothing.
    rig.panel.active.set(true);
    rig.panel.buttonClicked(&rig.panel.plusButton);
    rig.type("42");
    EXPECT_EQ(findCambrelInfo(rig.session->devices, MixerRig::absent).audioDelay.valueMs.get(), 0);
}

TEST(DelayPanel, LaysOutAtThePagesBodySize)
{
    using R = juce::Rectangle<int>;
    DelayRig rig(0, Unit::milliseconds);
    EXPECT_EQ(rig.panel.title.getBounds(), R(273, 12, 312, 29));
    // The row from the minus button to the plus button runs from 342 to 517, centred in the
    // 859-wide panel, with 13 between the value and each button.
    EXPECT_EQ(rig.panel.minusButton.getBounds(), R(342, 156, 27, 27));
    EXPECT_EQ(rig.panel.valueEditor.getBounds(), R(382, 147, 95, 46));
    EXPECT_EQ(rig.panel.plusButton.getBounds(), R(490, 156, 27, 27));
    EXPECT_EQ(rig.panel.framesToggle.getBounds(), R(273, 228, 28, 28));
    EXPECT_EQ(rig.panel.framesLabel.getBounds(), R(314, 228, 142, 28));
    EXPECT_EQ(rig.panel.millisecondsToggle.getBounds(), R(456, 228, 28, 28));
    // Takes up what is left of the row: 497 + 362 = 859.
    EXPECT_EQ(rig.panel.millisecondsLabel.getBounds(), R(497, 228, 362, 28));
}

// ---- Master compressor-limiter panel -------------------------------------------------------


using Levorix = CambrelAudioProcessingComponent::LevorixPanel;

struct LevorixRig : MixerRig
{
    Property_Base<BaseSessionInfo::UID> device { deskA };
    Levorix panel { *session, device };
    LevorixInfo& recordA() { return consoleA().levorix; }
    LevorixInfo& recordB() { return consoleB().levorix; }

    LevorixRig()
    {
        panel.setSize(859, 342);
        // These differ from the values a reset gives (off, -20, 1), so a panel that merely held
        // its defaults could not pass for a linked one.
        recordA().on.set(true);
        recordA().threshold.set(-30.0f);
        recordA().attack.set(5.0f);
        recordB().threshold.set(-10.0f);
        recordB().gain.set(6.0f);
        // Activated only after both records are filled, so the values reach the panel through the
        // binding itself.
        panel.active.set(true);
    }
};


TEST(LevorixPanel, LinksBothWaysWithTheCurrentConsole)
{
    LevorixRig rig;
    auto& p = rig.panel.parameters;
    EXPECT_TRUE(p.enable.get());
    EXPECT_TRUE(rig.panel.activeToggle.getToggleState());
    EXPECT_EQ(p.threshold.get(), -30.0f);
    EXPECT_EQ(p.attack.get(), 5.0f);
    EXPECT_TRUE(p.isVisible());

    // First the record changes and the panel follows, then the panel changes and the record
    // follows.
    rig.recordA().release.set(80.0f);
    EXPECT_EQ(p.release.get(), 80.0f);
    p.gain.set(4.0f);
    EXPECT_EQ(rig.recordA().gain.get(), 4.0f);
    rig.panel.toggleEnabled();
    EXPECT_FALSE(rig.recordA().on.get());
    EXPECT_FALSE(rig.panel.activeToggle.getToggleState());

    // Another console: the binding moves, the old one keeps its values.
    rig.device.set(MixerRig::deskB);
    // On a change of console the new record wins: its values are loaded into the panel, and those
    // shown for console A are not pushed into it.
    EXPECT_EQ(p.threshold.get(), -10.0f);
    EXPECT_EQ(p.gain.get(), 6.0f);
    EXPECT_EQ(rig.recordA().threshold.get(), -30.0f);
    EXPECT_EQ(rig.recordA().gain.get(), 4.0f);
    rig.recordA().threshold.set(-50.0f);
    EXPECT_EQ(p.threshold.get(), -10.0f);
    p.attack.set(2.0f);
    EXPECT_EQ(rig.recordB().attack.get(), 2.0f);
    EXPECT_EQ(rig.recordA().attack.get(), 5.0f);

    // Deactivated: no way in or out.
    rig.panel.active.set(false);
    EXPECT_FALSE(p.isVisible());
    rig.recordB().threshold.set(-40.0f);
    EXPECT_EQ(p.threshold.get(), -10.0f);
    // The panel's own property still accepts the value; only the way to the record is cut.
    p.gain.set(1.0f);
    EXPECT_EQ(rig.recordB().gain.get(), 6.0f);
    // Choosing another console while inactive loads nothing either, so the threshold is still the
    // one last read from console B.
    rig.device.set(MixerRig::deskA);
    EXPECT_EQ(p.threshold.get(), -10.0f);
}

TEST(LevorixPanel, ResetsToTheDefaultsSendingOnlyChanges)
{
    LevorixRig rig;
    // Already the value a reset gives, so the ratio has to stay silent below.
    rig.recordA().ratio.set(2.0f);
    std::vector<std::string> sent;
    std::vector<sigslot::scoped_connection> watch;
    auto& r = rig.recordA();
    watch.emplace_back(r.on.changed.connect([&](bool) { sent.push_back("on"); }));
    for (auto [name, property] : { std::pair<const char*, Property_Base<float>*> { "threshold", &r.threshold },
                                   { "ratio", &r.ratio }, { "attack", &r.attack }, { "release", &r.release },
                                   { "gain", &r.gain } })
        watch.emplace_back(property->changed.connect([&sent, name = std::string(name)](float) { sent.push_back(name); }));

    rig.panel.resetToDefaults();
    // On goes from true to false, threshold from -30 to -20 and attack from 5 to 1. Ratio, release
    // and gain already match their defaults and are not sent. The comparison also fixes the order
    // of sending.
    EXPECT_EQ(sent, (std::vector<std::string> { "on", "threshold", "attack" }));
    EXPECT_FALSE(r.on.get());
    EXPECT_EQ(r.threshold.get(), -20.0f);
    EXPECT_EQ(r.ratio.get(), 2.0f);
    EXPECT_EQ(r.attack.get(), 1.0f);
    EXPECT_EQ(r.release.get(), 20.0f);
    EXPECT_EQ(r.gain.get(), 2.0f);
    // The graph's curve keeps its 3:1 ratio.
    EXPECT_EQ(rig.panel.parameters.graph->ratio.get(), 3.0f);
}

TEST(LevorixPanel, BindsNothingForAnAbsentConsoleAndLaysOut)
{
    using R = juce::Rectangle<int>;
    LevorixRig rig;
    rig.device.set(MixerRig::absent);
    rig.panel.parameters.threshold.set(-45.0f);
    rig.panel.resetToDefaults();
    // Set after the reset on purpose: in the other order the reset would put the gain back to 2
    // and hide a 7 that had leaked into a record.
    rig.panel.parameters.gain.set(7.0f);
    auto& fallback = findCambrelInfo(rig.session->devices, MixerRig::absent).levorix;
    EXPECT_EQ(fallback.gain.get(), 2.0f);
    EXPECT_EQ(rig.recordA().gain.get(), 2.0f);

    // The parameters are centred in the panel: (859 - 609) / 2 = 125. The layout was done by
    // setSize() in the rig, so the absent console has no bearing on it.
    EXPECT_EQ(rig.panel.parameters.getBounds(), R(125, 0, 609, 342));
    EXPECT_EQ(rig.panel.title.getBounds(), R(370, 12, 356, 29));
    EXPECT_EQ(rig.panel.activeToggle.getBounds(), R(818, 296, 28, 28));
    EXPECT_EQ(rig.panel.caption.getBounds(), R(740, 296, 73, 28));
    // Its middle is at 293 + 17 = 310, the same height as that of the toggle and caption at 296 +
    // 14.
    EXPECT_EQ(rig.panel.resetButton.getBounds(), R(180, 293, 115, 34));
}

} // namespace processingPageTest
