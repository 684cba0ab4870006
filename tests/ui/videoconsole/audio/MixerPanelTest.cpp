// The audio mixer page and window, headless: where the strips go at both widths, the mix and
// output-mix selectors and the veil, the round buttons and the delay readout, the editing lock,
// the meters fed by the page's tick from a fake meters client, reordering by drag, the window's
// header and "Loading", and snapshots probed at the page's colours.
#include "ui/videoconsole/CambrelAudioMixerComponent.h"
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/ZBLProgressOverlay.h"
#include "ui/videoconsole/audio/AudioPanel.h"
#include "ui/videoconsole/audio/MixerPanel.h"
#include "ui/videoconsole/audio/SourcePanel.h"
#include "ui/videoconsole/sceneeditor/RecStreamViewPanel.h"

#include "ui/videoconsole/audio/MixerRig.h"
#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <map>
#include <set>

using namespace tessiv::test;

namespace {

using Mix = CambrelInfo::MixType;
using Selection = CambrelInfo::OutputMixSelection;
using R = juce::Rectangle<int>;

// The page under test on top of the two simulated consoles of MixerRig, starting on console A. The
// page is handed the session, the device property and the dialogues, so it is declared after them
// and destroyed before them.
struct PageRigWithMixer : MixerRig
{
    Property_Base<BaseSessionInfo::UID> device { MixerRig::deskA };
    CambrelDialogues dialogues;
    MixerPanel page { *session, device, dialogues };

    // The default width of 1080 holds nine strips of 120 with no gaps. `shown` is set as well as
    // visibility because the page's tick and its meter request depend on `shown`.
    explicit PageRigWithMixer(int width = 1080)
    {
        page.setSize(width, 518);
        page.shown.set(true);
        page.setVisible(true);
    }
    Strip& strip(int s) { return *page.strips[(size_t) s]; }
    // Returns input numbers in ascending order, not from left to right; a test that cares about
    // the order on the band has to sort by x.
    std::vector<int> visibleStrips()
    {
        std::vector<int> v;
        for (int s = 0; s < MixerPanel::numStrips; ++s)
            if (strip(s).isVisible())
                v.push_back(s);
        return v;
    }
};

} // namespace

TEST(MixerPageLayout, PlacesStripsByPositionAtBothWidths)
{
    struct Case
    {
        int width, gap;
    };
    // At 1280 the gap is 20: a margin of 20, nine strips of 120 with eight gaps between them, and
    // a margin of 20 again make 1280.
    for (const auto [width, gap] : { Case { 1080, 0 }, Case { 1280, 20 } })
    {
        PageRigWithMixer rig(width);
        // Nine inputs, their positions not in index order.
        const int types[] = { 20, 3, 0, 9, 5, 6, 19, 4, 21 };
        for (int place = 0; place < 9; ++place)
            rig.place(types[place], place);
        EXPECT_EQ(rig.page.stripArea.getPosition(), juce::Point<int>(gap, 58)) << width;
        // Strip bounds are relative to stripArea, so the band's offset does not appear here. At
        // 1280 place 8 starts at 8 * 140 = 1120.
        for (int place = 0; place < 9; ++place)
            EXPECT_EQ(rig.strip(types[place]).getBounds(), R(place * (120 + gap), 0, 120, 450)) << width << " " << place;
        // There is no gap after the last strip: 1240 at the wide size, which fills the band
        // exactly.
        EXPECT_EQ(rig.page.stripArea.getWidth(), 8 * (120 + gap) + 120);
        EXPECT_FALSE(rig.page.newStripButton->isVisible()) << "nine inputs: no plus";
        EXPECT_EQ(rig.page.veil->getBounds(), R(gap, 58, width - 2 * gap, 450));
        EXPECT_EQ(rig.page.processing->getBounds(), R(0, 0, width, 518));

        // The top row: selector, output-mix selector, round buttons, readout, meter and captions.
        EXPECT_EQ(rig.page.mixSelector->getBounds(), R(gap, 12, 253, 35)) << width;
        // Just the position is checked, since the selector's width depends on the mix being
        // edited.
        EXPECT_EQ(rig.page.outputMixSelector->getPosition(), juce::Point<int>(gap + 290, 12));
        EXPECT_EQ(rig.page.compressorButton->getBounds(), R(gap + 617, 10, 38, 38));
        EXPECT_EQ(rig.page.delayButton->getBounds(), R(gap + 666, 10, 38, 38));
        // The meter and its captions hang from the right edge: at 1280 the meter starts at 1041
        // and the captions at 1026, directly left of it.
        EXPECT_EQ(rig.page.masterMeter->getBounds(), R(width - gap - 14 - 205, 19, 205, 20));
        EXPECT_EQ(rig.page.leftCaption.getBounds(), R(width - gap - 14 - 205 - 15, 19, 15, 8));
        EXPECT_EQ(rig.page.rightCaption.getBounds(), R(width - gap - 14 - 205 - 15, 31, 15, 8));
    }
}

TEST(MixerPageLayout, ThePlusFollowsTheLastStripAndHiddenInputsHaveNone)
{
    PageRigWithMixer rig(1280);
    EXPECT_TRUE(rig.page.newStripButton->isVisible());
    EXPECT_EQ(rig.page.newStripButton->getBounds(), R(20, 58, 120, 450)) << "no strip: at the band's start";
    EXPECT_EQ(rig.page.stripArea.getWidth(), 0);

    rig.place(3, 0);
    rig.place(4, 1);
    rig.place(5, -1);
    EXPECT_EQ(rig.visibleStrips(), (std::vector<int> { 3, 4 })) << "position -1: no strip yet";
    // Band start 20, two strips with the gap between them 260, then one more gap: the plus stands
    // at x = 300.
    EXPECT_EQ(rig.page.newStripButton->getBounds(), R(20 + 260 + 20, 58, 120, 450));
    EXPECT_EQ(rig.strip(5).target.get(), MixerRig::deskA) << "enabled: bound all the same";
    // The input was enabled from the start, so a valid place is enough to bring its strip up.
    rig.consoleA().audioSources[5].position.set(2);
    EXPECT_EQ(rig.visibleStrips(), (std::vector<int> { 3, 4, 5 }));
    rig.consoleA().audioSources[4].enable.set(false);
    EXPECT_EQ(rig.visibleStrips(), (std::vector<int> { 3, 5 }));
    // Disabling also unbinds the strip, whereas a place of -1 merely hides it.
    EXPECT_EQ(rig.strip(4).target.get(), BaseSessionInfo::noDevice);
}

// A reported position is a sort key and not a coordinate. Strips are ordered by position, then by
// input number, and take consecutive slots: inputs 3 and 4 at places 0 and 5 stand in slots 0 and
// 1. Negative places get no strip, and past nine the rest are left out.
TEST(MixerPageLayout, AnyPlacesAConsoleReportsGiveEachStripASlotOfItsOwnOnTheBand)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> placed; // input, position
        std::vector<int> bySlot;                 // the inputs shown, from the left
    };
    // The largest int also guards the arithmetic: multiplying such a place by a strip's width
    // would overflow.
    const int big = std::numeric_limits<int>::max();
    const Case cases[] = {
        { "a place past the band's nine", { { 3, 0 }, { 4, 1 }, { 5, 999 } }, { 3, 4, 5 } },
        { "the largest place, and one past nine before it", { { 6, big }, { 2, 999 }, { 0, 0 } }, { 0, 2, 6 } },
        { "a negative place: no strip", { { 3, -5 }, { 4, 0 }, { 5, 1 } }, { 4, 5 } },
        { "two inputs at one place: by index", { { 9, 1 }, { 1, 1 }, { 7, 0 } }, { 7, 1, 9 } },
        { "a gap between places", { { 3, 0 }, { 4, 5 } }, { 3, 4 } },
        { "eight inputs, the last past nine", { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 }, { 6, 6 }, { 7, 999 } },
          { 0, 1, 2, 3, 4, 5, 6, 7 } },
        { "eight inputs all at one place", { { 8, 4 }, { 7, 4 }, { 6, 4 }, { 5, 4 }, { 4, 4 }, { 3, 4 }, { 2, 4 }, { 1, 4 } },
          { 1, 2, 3, 4, 5, 6, 7, 8 } },
        { "ten placed inputs: the nine first in order",
          { { 0, 9 }, { 1, 8 }, { 2, 7 }, { 3, 6 }, { 4, 5 }, { 5, 4 }, { 6, 3 }, { 7, 2 }, { 8, 1 }, { 9, big } },
          { 8, 7, 6, 5, 4, 3, 2, 1, 0 } },
    };
    for (const int width : { 1080, 1280 })
        for (const auto& c : cases)
        {
            PageRigWithMixer rig(width);
            // Ten gaps share the spare width, eight between strips and one at either end: (1280 -
            // 1080) / 10 = 20, which leaves a band of 1240.
            const int gap = (width - 1080) / 10, band = width - 2 * gap;
            for (const auto& [input, position] : c.placed)
                rig.place(input, position);
            const auto where = std::string(c.what) + " at " + std::to_string(width);
            auto shown = rig.visibleStrips();
            // visibleStrips() goes by input number, so sorting by x gives the order a user sees.
            std::sort(shown.begin(), shown.end(), [&](int a, int b) { return rig.strip(a).getX() < rig.strip(b).getX(); });
            EXPECT_EQ(shown, c.bySlot) << where;
            for (size_t slot = 0; slot < shown.size(); ++slot)
                EXPECT_EQ(rig.strip(shown[slot]).getBounds(), R((int) slot * (120 + gap), 0, 120, 450))
                    << where << ": input " << shown[slot];
            // Three strips at 1280 take 3 * 140 - 20 = 400. An empty band is treated apart, as the
            // formula would give a negative width.
            EXPECT_EQ(rig.page.stripArea.getWidth(), shown.empty() ? 0 : (int) shown.size() * (120 + gap) - gap) << where;
            EXPECT_LE(rig.page.stripArea.getRight(), gap + band) << where;
            const auto& plus = *rig.page.newStripButton;
            EXPECT_EQ(plus.isVisible(), c.placed.size() < 9) << where;
            if (plus.isVisible())
            {
                // The plus takes the slot after the last strip. With eight strips at 1280 it
                // starts at 20 + 8 * 140 = 1140 and ends at 1260, exactly the band's end.
                EXPECT_EQ(plus.getBounds(), R(gap + (int) shown.size() * (120 + gap), 58, 120, 450)) << where;
                EXPECT_LE(plus.getRight(), gap + band) << where << ": the plus off the band";
            }
        }
}

TEST(MixerPageLayout, AStripMovedPastTheBandByTheConsoleTakesTheNextSlotAndADragStillWritesEveryPlace)
{
    PageRigWithMixer rig;
    rig.place(0, 0);
    rig.place(3, 1);
    rig.place(4, 2);
    // From place 0 to 999: inputs 3 and 4 close up to the left, and input 0 takes the third slot
    // at 2 * 120 = 240.
    rig.consoleA().audioSources[0].position.set(999);
    EXPECT_EQ(rig.strip(0).getBounds(), R(240, 0, 120, 450)) << "not left where it was drawn";
    EXPECT_EQ(rig.strip(3).getX(), 0);
    EXPECT_EQ(rig.strip(4).getX(), 120);

    // Dragged onto the first slot, it writes the places as the band shows them.
    auto& dragged = rig.strip(0);
    // The order matters: moves reorder the strips while `dragging` is on, and clearing it writes
    // the places and snaps the strip to its slot.
    dragged.dragging.set(true);
    dragged.setTopLeftPosition(10, 0);
    dragged.dragging.set(false);
    // The 999 is replaced by the slot actually taken, so the console's places run 0, 1, 2 again.
    EXPECT_EQ(rig.consoleA().audioSources[0].position.get(), 0);
    EXPECT_EQ(rig.consoleA().audioSources[3].position.get(), 1);
    EXPECT_EQ(rig.consoleA().audioSources[4].position.get(), 2);
    EXPECT_EQ(dragged.getBounds(), R(0, 0, 120, 450));
}

TEST(MixerPageSelectors, OutputMixSelectorAndVeilFollowTheMix)
{
    PageRigWithMixer rig;
    auto& selector = *rig.page.outputMixSelector;
    EXPECT_FALSE(selector.isVisible()) << "live mix";
    // Two buttons of 104 and a margin of 3 at either end make 214; the mix-minus button adds
    // another 104, which gives the 318 expected below.
    EXPECT_EQ(selector.getBounds().getWidth(), 214);
    EXPECT_EQ(selector.getHeight(), 35);
    EXPECT_EQ(selector.liveMixButton.getBounds(), R(3, 3, 104, 29));
    EXPECT_EQ(selector.customButton.getBounds(), R(107, 3, 104, 29));

    for (int m = 1; m <= 10; ++m)
    {
        rig.page.currentMix.set((Mix) m);
        // Mixes 5 to 8 offer mix minus; the other numbered mixes have just the two buttons.
        const bool mixMinus = m >= 5 && m <= 8;
        EXPECT_TRUE(selector.isVisible()) << m;
        EXPECT_EQ(selector.mixMinusButton.isVisible(), mixMinus) << m;
        EXPECT_EQ(selector.getWidth(), mixMinus ? 318 : 214) << m;
        EXPECT_EQ(rig.page.mixSelector->name, MixerPanel::MixSelector::mixName(m));
        EXPECT_EQ(rig.metersA.mix.get(), m) << "the meters ask for the edited mix";
    }

    // The veil: on while the edited mix is not fed from its own sends.
    struct Case
    {
        Selection fed;
        bool veiled;
    };
    rig.page.currentMix.set(Mix::monitor);
    // The monitor mix is number 3, hence index 3 below. Its selector has no mix-minus button, yet
    // a console may still report that choice, and the veil must treat it like the live mix.
    for (const auto [fed, veiled] : { Case { Selection::liveMix, true }, Case { Selection::mixMinus, true },
                                      Case { Selection::custom, false } })
    {
        rig.consoleA().mixerSettings.outputMixSelections[3].set(fed);
        EXPECT_EQ(rig.page.veil->isVisible(), veiled) << (int) fed;
        EXPECT_EQ(rig.page.sendsInactive.get(), veiled);
    }
    selector.liveMixButton.triggerClick();
    // JUCE's triggerClick() posts the click instead of running it, so the queue is emptied before
    // the result is read.
    deliverPosted();
    EXPECT_EQ(rig.consoleA().mixerSettings.outputMixSelections[3].get(), Selection::liveMix);
    EXPECT_TRUE(rig.page.veil->isVisible());
    // Strip 0 is not on the band here, but it carries the dim flag all the same.
    EXPECT_TRUE(rig.strip(0).dimFlag.get());

    rig.page.currentMix.set(Mix::liveMix);
    EXPECT_FALSE(selector.isVisible());
    EXPECT_FALSE(rig.page.veil->isVisible());
    EXPECT_EQ(rig.consoleA().mixerSettings.outputMixSelections[3].get(), Selection::liveMix) << "kept";

    // Choosing from the menu: item r edits mix r - 1; no choice changes nothing.
    rig.page.mixSelector->menuOpen.set(true);
    rig.page.mixSelector->OnMenuResult(6);
    EXPECT_EQ(rig.page.currentMix.get(), Mix::bluetooth);
    EXPECT_FALSE(rig.page.mixSelector->menuOpen.get());
    // JUCE menus return 0 when dismissed, which is why item ids start at 1. Without the check, 0
    // would select mix -1.
    rig.page.mixSelector->OnMenuResult(0);
    EXPECT_EQ(rig.page.currentMix.get(), Mix::bluetooth);
}

TEST(MixerPageButtons, RoundButtonsOpenTheirPanelsAndHoldsSwitchThem)
{
    PageRigWithMixer rig;
    auto& overlay = *rig.page.processing;
    // tapped() and held() are called directly, so what is tested is their effect and not the
    // timing that tells one from the other.
    rig.page.compressorButton->tapped();
    EXPECT_EQ(overlay.mode.get(), CambrelAudioProcessingOverlay::ModeType::Levorix);
    EXPECT_TRUE(overlay.isVisible());
    // Holding switches the processor itself on, where a tap opens its panel; the button's toggle
    // state then follows the console's property.
    rig.page.compressorButton->held();
    EXPECT_TRUE(rig.consoleA().levorix.on.get());
    EXPECT_TRUE(rig.page.compressorButton->getToggleState());
    rig.page.delayButton->held();
    EXPECT_TRUE(rig.consoleA().audioDelay.on.get());

    overlay.closeRequested();
    EXPECT_FALSE(overlay.isVisible());
    rig.place(4, 0);
    // The strip passes on its own input: strip 4 opens the page on wireless2.
    rig.strip(4).sourceClicked();
    EXPECT_EQ(overlay.mode.get(), CambrelAudioProcessingOverlay::ModeType::Source);
    EXPECT_EQ(overlay.selectedSource.get(), CambrelInfo::AudioSourceType::wireless2);
}

TEST(MixerPageDelay, ReadoutInMillisecondsOrFrames)
{
    using Unit = CambrelInfo::AudioDelayUnit;
    struct Case
    {
        int ms;
        Unit unit;
        int rate;
        const char* text;
    };
    // Frames are the delay times the rate, rounded: 60 ms at 25 is 1.5 and reads 2, 20 ms is 0.5
    // and reads 1, 400 ms at 29 reads 12. A rate of 27 reads 0 and not a computed 1. Clamping
    // comes first, so 1000 ms at 29 counts as 500 ms and reads 15.
    const Case cases[] = {
        { 0, Unit::milliseconds, 30, "0 MS" },  { 40, Unit::milliseconds, 30, "40 MS" },
        { 40, Unit::frames, 25, "1 FRAMES" },   { 60, Unit::frames, 25, "2 FRAMES" },
        { 400, Unit::frames, 29, "12 FRAMES" }, { 20, Unit::frames, 25, "1 FRAMES" },
        { 40, Unit::frames, 27, "0 FRAMES" },
        // A delay the console sent outside 0 to 500 ms reads within it.
        { 1000, Unit::frames, 29, "15 FRAMES" }, { -40, Unit::milliseconds, 30, "0 MS" },
        { std::numeric_limits<int>::max(), Unit::milliseconds, 30, "500 MS" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MixerPanel::delayText(c.ms, c.unit, c.rate), c.text) << c.ms << " " << c.rate;

    PageRigWithMixer rig;
    // JUCE keeps a component's alpha in eight bits, so a half does not come back exactly; full
    // opacity does.
    EXPECT_NEAR(rig.page.delayReadout.getAlpha(), 0.5f, 0.01f);
    EXPECT_FALSE(rig.page.delayButton->getToggleState());
    // Setting the value is enough to brighten the readout and light the button; the test leaves
    // `on` alone.
    rig.consoleA().audioDelay.valueMs.set(80);
    EXPECT_EQ(rig.page.delayReadout.getText(), "80 MS");
    EXPECT_FLOAT_EQ(rig.page.delayReadout.getAlpha(), 1.0f);
    EXPECT_TRUE(rig.page.delayButton->getToggleState());
    rig.consoleA().frameRate.set(25);
    rig.consoleA().audioDelay.displayUnit.set(Unit::frames);
    EXPECT_EQ(rig.page.delayReadout.getText(), "2 FRAMES");
}

TEST(MixerPageEditing, RecordingOrStreamingLocksAddingAndRemoving)
{
    PageRigWithMixer rig;
    rig.place(3, 0);
    EXPECT_TRUE(rig.page.newStripButton->isEnabled());
    EXPECT_TRUE(rig.strip(3).editAllowed.get());
    // One flag at a time: each must lock the page alone, and clearing it must unlock the strip
    // before the next is tried.
    for (auto* flag : { &rig.consoleA().record, &rig.consoleA().live })
    {
        flag->set(true);
        EXPECT_FALSE(rig.page.newStripButton->isEnabled());
        EXPECT_FALSE(rig.strip(3).editAllowed.get());
        flag->set(false);
        EXPECT_TRUE(rig.strip(3).editAllowed.get());
    }
}

TEST(MixerPageMeters, TheTickFeedsBoundStripsAndRepaintsOnlyOnAPixelsMove)
{
    PageRigWithMixer rig;
    rig.place(19, 0);
    rig.place(3, 1);
    rig.page.currentMix.set(Mix::bluetooth);
    EXPECT_TRUE(rig.page.isTimerRunning());
    EXPECT_EQ(rig.page.getTimerInterval(), 33);
    // Bit n stands for input n, so inputs 19 and 3 give 0x80008. The 1 is widened before the shift
    // because the mask has 64 bits.
    EXPECT_EQ(rig.metersA.mixSourceMask.get(), (std::uint64_t(1) << 19) | (std::uint64_t(1) << 3));

    auto& meter = rig.strip(19).meter;
    auto* recorder = new RepaintRecorder();
    // The component takes ownership of the recorder, so the raw pointer is for reading and must
    // not be deleted here.
    meter.setCachedComponentImage(recorder);
    // The first index is the mix, the second the input: bluetooth is mix 5.
    auto& entry = rig.metersA.sources[5][19];
    entry.levelLeft = 0.5f;
    entry.levelRight = 0.25f;
    entry.peakLeft = 0.7f;
    rig.metersA.sources[0][19].levelLeft = 1.0f; // another mix: not shown
    rig.metersA.master.levelLeft = 0.5f;
    // Drops what attaching and laying out may have recorded, so that the check below sees the
    // tick's repaints alone.
    recorder->clear();
    rig.page.timerCallback();
    EXPECT_NEAR(meter.levels[0], meter.levelPosition(0.5f), 1e-6f);
    EXPECT_NEAR(meter.levels[1], meter.levelPosition(0.25f), 1e-6f);
    EXPECT_GT(meter.peaks[0], 0.0f);
    EXPECT_NEAR(rig.page.masterMeter->levels[0], rig.page.masterMeter->levelPosition(0.5f), 1e-6f);
    // Either a repainted area or a repaint of the whole component counts.
    EXPECT_FALSE(recorder->areas.isEmpty() && ! recorder->all);

    // Less than a pixel: nothing repainted. Each pixel is 1/204 of the bar here.
    recorder->clear();
    // 0.05 dB on top of 0.5 is a gain of about 0.503: the level does change, but by less than the
    // bar can show.
    entry.levelLeft = juce::Decibels::decibelsToGain(juce::Decibels::gainToDecibels(0.5f) + 0.05f);
    rig.page.timerCallback();
    EXPECT_TRUE(recorder->areas.isEmpty() && ! recorder->all) << "a bar that moves no pixel is not repainted";
    entry.levelLeft = 0.9f;
    rig.page.timerCallback();
    EXPECT_FALSE(recorder->areas.isEmpty());

    // Removing an input withdraws its meters; hiding the page stops the tick and the request.
    rig.consoleA().audioSources[3].enable.set(false);
    EXPECT_EQ(rig.metersA.mixSourceMask.get(), std::uint64_t(1) << 19);
    // `shown` drives both the timer and the request. A hidden page must not keep the client asking
    // for meters no one sees.
    rig.page.shown.set(false);
    EXPECT_FALSE(rig.page.isTimerRunning());
    EXPECT_EQ(rig.metersA.mix.get(), CambrelMetersClient::noMix);
    EXPECT_EQ(rig.metersA.mixSourceMask.get(), 0u);
}

TEST(MixerPageMeters, TheProcessingPagesInputMeterReadsTheInputRow)
{
    PageRigWithMixer rig;
    rig.place(3, 0);
    auto& overlay = *rig.page.processing;
    overlay.selectedSource.set((CambrelInfo::AudioSourceType) 3);
    overlay.mode.set(CambrelAudioProcessingOverlay::ModeType::Source);
    ASSERT_TRUE(overlay.isVisible());
    auto& panel = *overlay.page->sourcePanel;
    // The processing page has a mask of its own, apart from the one for the mix strips.
    EXPECT_EQ(rig.metersA.inputSourceMask.get(), std::uint64_t(1) << 3);
    // The last row holds the inputs' own levels; the rows before it used here belong to mixes. The
    // two full-scale values that follow are decoys, so reading the wrong cell would show 1.0
    // instead of 0.5.
    rig.metersA.sources[CambrelMeters::numRows - 1][3].levelLeft = 0.5f;
    rig.metersA.sources[CambrelMeters::numRows - 1][4].levelLeft = 1.0f; // another input
    rig.metersA.sources[0][3].levelLeft = 1.0f;                           // a mix's row
    rig.page.timerCallback();
    EXPECT_NEAR(panel.meter.levels[0], panel.meter.levelPosition(0.5f), 1e-6f);

    // Closed, the page's meter is left alone and its bit withdrawn.
    overlay.mode.set(CambrelAudioProcessingOverlay::ModeType::None);
    EXPECT_EQ(rig.metersA.inputSourceMask.get(), 0u);
    rig.metersA.sources[CambrelMeters::numRows - 1][3].levelLeft = 1.0f;
    rig.page.timerCallback();
    // The cell now holds 1.0, so a meter still at 0.5 proves that the tick passed it by.
    EXPECT_NEAR(panel.meter.levels[0], panel.meter.levelPosition(0.5f), 1e-6f);
}

TEST(MixerPageBinding, FollowsTheCurrentDeviceWhileShown)
{
    PageRigWithMixer rig;
    rig.place(3, 0);
    // Different inputs on the two consoles, both at place 0, show which console the band is
    // reading.
    rig.place(6, 0, &rig.consoleB());
    rig.page.currentMix.set(Mix::usb1);
    rig.device.set(MixerRig::deskB);
    EXPECT_EQ(rig.metersA.mix.get(), CambrelMetersClient::noMix) << "the old console's request is withdrawn";
    // The edited mix belongs to the page and survives the switch: console B is asked for usb1, mix
    // 6.
    EXPECT_EQ(rig.metersB.mix.get(), 6);
    EXPECT_EQ(rig.visibleStrips(), (std::vector<int> { 6 }));
    // This input would earn a strip on console A. It must not show, or the page is still listening
    // to the console it left.
    rig.consoleA().audioSources[4].enable.set(true);
    rig.consoleA().audioSources[4].position.set(1);
    EXPECT_EQ(rig.visibleStrips(), (std::vector<int> { 6 })) << "console A is let go";

    rig.device.set(BaseSessionInfo::noDevice);
    EXPECT_EQ(rig.strip(6).target.get(), BaseSessionInfo::noDevice);
    // Nothing is checked afterwards: the point is that a tick with no console bound returns
    // normally.
    rig.page.timerCallback(); // skips everything
}

// The dragged strip is compared by its leading edge, the others by the edge it must cross: moving
// left, its left edge against their right edges; moving right, its right edge against their left
// edges. Ties keep the order of the list.
TEST(MixerPageReorder, EqualKeysKeepEveryStrip)
{
    using Box = MixerPanel::StripBox;
    struct Case
    {
        const char* what;
        std::vector<Box> boxes;
        int dragged;
        bool leftwards;
        std::vector<int> order;
    };
    // Boxes are input, x and width. In the first case 239 is below strip 4's right edge of 240, so
    // 7 goes ahead of it; at 241 it does not. Moving right, 121 + 120 = 241 passes strip 8's left
    // edge at 240, while 119 + 120 = 239 does not.
    const Case cases[] = {
        { "left edge passes the right edge of the strip before", { { 1, 0, 120 }, { 4, 120, 120 }, { 7, 239, 120 } }, 7,
          true, { 1, 7, 4 } },
        { "not yet past", { { 1, 0, 120 }, { 4, 120, 120 }, { 7, 241, 120 } }, 7, true, { 1, 4, 7 } },
        { "right edge passes the next strip's left edge", { { 2, 121, 120 }, { 5, 120, 120 }, { 8, 240, 120 } }, 2,
          false, { 5, 8, 2 } },
        { "right edge short of it", { { 2, 119, 120 }, { 5, 120, 120 }, { 8, 240, 120 } }, 2, false, { 5, 2, 8 } },
        { "equal keys moving left", { { 0, 0, 120 }, { 3, 120, 120 }, { 6, 120, 120 }, { 9, 240, 120 } }, 9, true,
          { 0, 3, 6, 9 } },
        { "equal keys moving right", { { 0, 0, 120 }, { 3, 0, 120 }, { 6, 0, 120 } }, 6, false, { 0, 3, 6 } },
        { "three keys the same", { { 10, 120, 120 }, { 11, 120, 120 }, { 12, 0, 120 } }, 12, false, { 10, 11, 12 } },
    };
    for (const auto& c : cases)
    {
        const auto order = MixerPanel::reorder(c.boxes, c.dragged, c.leftwards);
        EXPECT_EQ(order, c.order) << c.what;
        // Distinct inputs are counted, because an order keyed by edge alone would lose strips that
        // share one.
        EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), c.boxes.size()) << c.what << ": a strip dropped";
    }
}

TEST(MixerPageReorder, ADragSwapsPlacesLiveAndWritesEachPositionOnceOnRelease)
{
    PageRigWithMixer rig;
    const int types[] = { 0, 3, 4, 5 };
    for (int place = 0; place < 4; ++place)
        rig.place(types[place], place);
    std::map<int, int> writes;
    std::vector<sigslot::scoped_connection> counting;
    // Each input's place is watched on the console's side, so the strips' own provisional
    // positions do not count. The connections are declared after the map and are therefore
    // released before it.
    for (int t : types)
        counting.emplace_back(rig.consoleA().audioSources[(size_t) t].position.changed.connect(
            [&writes, t](int) { ++writes[t]; }));

    auto& dragged = rig.strip(5); // at place 3
    dragged.dragging.set(true);
    dragged.setTopLeftPosition(3 * 120 + 1, 0);
    EXPECT_EQ(dragged.position.get(), 3) << "moved right, it stays last";
    dragged.setTopLeftPosition(3 * 120, 0);
    EXPECT_EQ(dragged.position.get(), 3) << "its left edge is not yet past place 2's right edge";
    // Place 2 ends at 240 + 120 = 360. An edge exactly there is a tie and keeps the order; at 358
    // it has passed.
    dragged.setTopLeftPosition(3 * 120 - 2, 0);
    EXPECT_EQ(dragged.position.get(), 2);
    // This is the strip's own position. The console's property keeps its value until the release.
    EXPECT_EQ(rig.strip(4).position.get(), 3);
    EXPECT_EQ(rig.strip(4).getX(), 360) << "the passed strip moves to its new place at once";
    EXPECT_TRUE(writes.empty()) << "nothing reaches the console while the mouse is down";
    // One large move can pass several strips: 20 lies left of both remaining right edges, 240 and
    // 120, so the strip goes straight to place 0.
    dragged.setTopLeftPosition(20, 0);
    EXPECT_EQ(dragged.position.get(), 0);

    dragged.dragging.set(false);
    EXPECT_EQ(rig.consoleA().audioSources[5].position.get(), 0);
    EXPECT_EQ(rig.consoleA().audioSources[0].position.get(), 1);
    EXPECT_EQ(rig.consoleA().audioSources[3].position.get(), 2);
    EXPECT_EQ(rig.consoleA().audioSources[4].position.get(), 3);
    for (const auto& [t, n] : writes)
        EXPECT_EQ(n, 1) << "input " << t;
    // The loop above would not notice an input that was never written, so the number of entries is
    // checked too.
    EXPECT_EQ(writes.size(), 4u);
    // On release the strip leaves the mouse position of 20 and snaps to its slot at 0.
    EXPECT_EQ(dragged.getBounds(), R(0, 0, 120, 450));
}

TEST(MixerPageSnapshot, LiveMixAndAVeiledMixShowTheirColours)
{
    PageRigWithMixer rig;
    rig.place(3, 0);
    rig.place(19, 1);
    rig.consoleA().audioSources[3].mixSends[0].level.set(Strip::unityLevel);
    // The link is set on the monitor send, index 3, so that the marker has something to show when
    // that mix is selected further down.
    rig.consoleA().audioSources[19].mixSends[3].link.set(true);
    rig.consoleA().audioSources[19].mixSends[0].level.set(0.5f);
    const auto live = rig.snapshot(rig.page, "mixer-live");
    auto& s3 = rig.strip(3);
    const auto origin = rig.page.stripArea.getPosition();
    // The unity mark: a white triangle right of the unity tick.
    const int cx = s3.fader.getX() + s3.fader.getWidth() / 2;
    const int unityY = s3.fader.getY() + 12 + 53;
    // Strip 3 is at place 0, so its own x is 0 and adding the band's origin is enough to get page
    // coordinates.
    EXPECT_TRUE(pixelIs(live, origin.x + cx + 32, origin.y + unityY, 0xffffffff, "mixer-live"));
    EXPECT_TRUE(pixelIs(live, origin.x + 60, origin.y + 20, 0xff171717, "mixer-live")) << "a strip's face";

    rig.page.currentMix.set(Mix::monitor);
    // Feeding the monitor from the live mix is what raises the veil for the second snapshot.
    rig.consoleA().mixerSettings.outputMixSelections[3].set(Selection::liveMix);
    const auto veiled = rig.snapshot(rig.page, "mixer-monitor");
    // The veil darkens a strip's face by half; the live marker of the linked input is blue under it.
    EXPECT_TRUE(pixelIs(veiled, origin.x + 60, origin.y + 20, 0xff0b0b0b, "mixer-monitor", 1));
    auto& s19 = rig.strip(19);
    // Strip 19 stands at place 1, so unlike strip 3 its own x has to be added to the band's
    // origin.
    const auto marker = s19.liveMarker.getBounds().translated(s19.getX() + origin.x, origin.y);
    EXPECT_TRUE(pixelIs(veiled, marker.getX() + 29, marker.getY() + 6, 0xff003380, "mixer-monitor", 2))
        << "the marker's blue box, half veiled";
}

TEST(MixerWindowContent, HeaderLayoutShowNameAndLoading)
{
    MixerRig rig;
    Property_Base<BaseSessionInfo::UID> device;
    CambrelAudioMixerComponent content(*rig.session, device);
    EXPECT_EQ(content.getBounds(), R(0, 0, 1197, 644));
    // The view ends at 939 + 232 = 1171, 26 short of the right edge. The name fills the rest of
    // the row from 26 to 939, and the panel below has the same margins: 1197 - 52 = 1145.
    EXPECT_EQ(content.recStreamView->getBounds(), R(939, 22, 232, 66));
    EXPECT_EQ(content.showName.getBounds(), R(26, 22, 913, 66));
    EXPECT_EQ(content.audioPanel->getBounds(), R(26, 99, 1145, 518));
    EXPECT_EQ(content.audioPanel->mixer->getBounds(), R(0, 0, 1145, 518));
    EXPECT_EQ(content.progress->getBounds(), R(0, 0, 1197, 644));
    EXPECT_TRUE(content.audioPanel->mixer->isVisible()) << "the mixer page is on from construction";
    EXPECT_TRUE(content.audioPanel->mixer->shown.get());

    rig.consoleA().showName.set("Morning Show");
    // Set before the console is bound, so the content must read the state on binding and not just
    // follow changes. The bare 7 shows that a value other than `locked` brings up Loading too.
    rig.consoleA().targetLocked.set((CambrelInfo::LockType) 7);
    device.set(MixerRig::deskA);
    EXPECT_EQ(content.showName.getText(), "Morning Show");
    EXPECT_TRUE(content.progress->isVisible());
    EXPECT_EQ(content.progress->message.get(), "Loading");
    EXPECT_FALSE(content.progress->finished.get());

    // Console A stays locked, so hiding Loading here means that the new console's own state was
    // read.
    device.set(MixerRig::deskB);
    EXPECT_FALSE(content.progress->isVisible()) << "console B is not locked";
    rig.consoleB().targetLocked.set(CambrelInfo::LockType::locked);
    EXPECT_TRUE(content.progress->isVisible());
    rig.consoleB().targetLocked.set(CambrelInfo::LockType::unlocked);
    EXPECT_FALSE(content.progress->isVisible());

    // Going back to A raises Loading again, as its lock was never cleared; without that step the
    // check after closing would prove nothing.
    device.set(MixerRig::deskA);
    device.set(BaseSessionInfo::noDevice);
    EXPECT_FALSE(content.progress->isVisible()) << "closing hides Loading";
    EXPECT_EQ(content.showName.getText(), "Morning Show") << "the last name stays";
    // With no console bound, a change on the last one must not reach the header.
    rig.consoleA().showName.set("Later");
    EXPECT_EQ(content.showName.getText(), "Morning Show");

    content.setSize(40, 40);
    // 40 less the two margins of 26 would be -12, so the width stops at 0, while the view on the
    // right keeps its fixed size.
    EXPECT_EQ(content.audioPanel->getBounds().getWidth(), 0);
    EXPECT_EQ(content.recStreamView->getWidth(), 232);
    EXPECT_EQ(content.recStreamView->getHeight(), 66);
}
