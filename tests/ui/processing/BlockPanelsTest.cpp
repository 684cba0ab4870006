// The block editors on their own properties, as their owner drives them: the texts of the
// defaults, binding only while active, the "DEACTIVATED" notice over a switched-off block and a
// graph's dot over a switched-on one (snapshots probed), the equaliser's enable rules and
// gain/Q swap, the panning knobs of a stereo input, a user's turn reaching the parameter, and
// the Depth, Sparkle and Punch panel.
#include "ui/kit/Fonts.h"
#include "ui/kit/TextTable.h"
#include "ui/processing/SorvikCompressorPanel.h"
#include "ui/processing/SorvikDSPPanel.h"
#include "ui/processing/SorvikDeesserPanel.h"
#include "ui/processing/SorvikEQPanel.h"
#include "ui/processing/SorvikExciterPanel.h"
#include "ui/processing/SorvikHPFPanel.h"
#include "ui/processing/SorvikNoiseGatePanel.h"
#include "ui/processing/SorvikPanningPanel.h"

#include "support/MessageLoop.h"
#include "support/PixelProbe.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace block_panels_test {

// Each panel in these tests takes its font from here, so the text table is in place before a
// panel's constructor runs.
juce::Font panelFont()
{
    installTextTable();
    return makeAppFont(0, 1.0f);
}

// The bounds are set before activation, so a panel is already laid out when it binds its knobs and
// shows itself. Pixel positions probed in snapshots count from the corner of this 650 by 290 area.
template <class Panel>
std::unique_ptr<Panel> shownPanel()
{
    auto panel = std::make_unique<Panel>(panelFont());
    panel->setBounds(0, 0, 650, 290);
    panel->active.set(true);
    return panel;
}

TEST(BlockPanels, TheCompressorShowsItsDefaultsWhenFirstShown)
{
    auto p = shownPanel<SorvikCompressorPanel>();
    EXPECT_TRUE(p->isVisible());
    const std::pair<ParameterRotary*, const char*> texts[] = { { p->thresholdKnob.get(), "-20.0dB" },
                                                               { p->ratioKnob.get(), "2.0:1" },
                                                               { p->attackKnob.get(), "1.00ms" },
                                                               { p->releaseKnob.get(), "20.00ms" },
                                                               { p->gainKnob.get(), "2.0dB" } };
    // The name label is printed on failure because the loop would otherwise not tell which knob
    // was wrong.
    for (auto [knob, text] : texts)
        EXPECT_EQ(knob->valueLabel.getText(), text) << knob->nameLabel.getText();
    // A knob's value is its position on the turn, not the parameter: the ratio 2.0 stands at 0.41.
    EXPECT_NEAR(p->ratioKnob->getValue(), 0.41, 1e-9);
    EXPECT_EQ(p->thresholdKnob->nameLabel.getText(), "THRESHOLD");
    EXPECT_EQ(p->thresholdKnob->getBounds(), juce::Rectangle<int>(236, 75, 163, 45));
    // Knob rows are 71 px apart from y = 75, so the third row starts at 75 + 2 * 71 = 217.
    EXPECT_EQ(p->gainKnob->getBounds(), juce::Rectangle<int>(236, 217, 163, 45));
    EXPECT_EQ(p->graph->getBounds(), juce::Rectangle<int>(14, 70, 196, 205));
}

TEST(BlockPanels, OtherPanelsDefaultsReadAsTheirKnobsWriteThem)
{
    auto deesser = shownPanel<SorvikDeesserPanel>();
    EXPECT_NEAR(deesser->frequencyKnob->getValue(), 0.77, 1e-9) << "5000 Hz on the logarithmic turn";
    // On a logarithmic turn the half-way position is the geometric middle of the range, not the
    // arithmetic one.
    deesser->frequency.set(2828.0f);
    EXPECT_NEAR(deesser->frequencyKnob->getValue(), 0.5, 1e-9);
    auto gate = shownPanel<SorvikNoiseGatePanel>();
    EXPECT_EQ(gate->rangeKnob->valueLabel.getText(), "-91.0dB");
    EXPECT_EQ(gate->hysteresisKnob->valueLabel.getText(), "20%");
    auto exciter = shownPanel<SorvikExciterPanel>();
    EXPECT_EQ(exciter->lumexaTuneKnob->valueLabel.getText(), "3500.0Hz");
    EXPECT_EQ(exciter->harmonicsKnob->valueLabel.getText(), "55.0%");
    EXPECT_EQ(exciter->driveKnob->valueLabel.getText(), "55.0%");
    EXPECT_EQ(exciter->dunvexTuneKnob->valueLabel.getText(), "90.0Hz");
    // The graph takes the tune as a share of the span from 600 to 5000 Hz: 2900 / 4400 is about
    // 0.659.
    EXPECT_FLOAT_EQ(exciter->graph->lumexaTune.get(), (3500.0f - 600.0f) / 4400.0f);
    auto hpf = shownPanel<SorvikHPFPanel>();
    EXPECT_EQ(hpf->slopeKnob->valueLabel.getText(), "12dB/Oct");
    EXPECT_EQ(hpf->frequencyKnob->getBounds().getY(), 75 + 71) << "the second knob row";
    auto eq = shownPanel<SorvikEQPanel>();
    EXPECT_EQ(eq->bands[2].frequencyKnob->valueLabel.getText(), "10000.0Hz");
    // On the graphs' axis from 20 Hz to 22 kHz, 10000 Hz lies at ln 500 / ln 1100 = 0.887, which
    // is 0.89 to the nearest hundredth.
    EXPECT_NEAR(eq->bands[2].frequencyKnob->getValue(), 0.89, 1e-9);
    EXPECT_EQ(eq->bands[0].qKnob->valueLabel.getText(), "0.3") << "Q has no unit";
    // This panel is never activated, so the ratio reaches the graph without the binding that the
    // knobs depend on. The graph receives 3.0 for a setting of 4.5.
    SorvikLevorixPanel limiter(panelFont());
    limiter.ratio.set(4.5f);
    EXPECT_FLOAT_EQ(limiter.graph->ratio.get(), 3.0f);
}

// Walks one panel through inactive, active, inactive and active again. The threshold changes in
// every state, so a binding left over from an earlier state would show in the label. No messages
// are pumped, so each update must arrive within the call that causes it.
TEST(BlockPanels, KnobsFollowTheirParametersOnlyWhileThePanelIsActiveAndATurnSetsTheParameter)
{
    SorvikCompressorPanel p(panelFont());
    p.setBounds(0, 0, 650, 290);
    EXPECT_FALSE(p.isVisible());
    p.threshold.set(-30.0f);
    EXPECT_EQ(p.thresholdKnob->valueLabel.getText(), "0.0dB") << "inactive: unbound";
    EXPECT_FLOAT_EQ(p.graph->threshold.get(), -30.0f) << "the graph follows all the time";
    p.active.set(true);
    EXPECT_EQ(p.thresholdKnob->valueLabel.getText(), "-30.0dB") << "activation copies the values";
    p.threshold.set(-40.0f);
    EXPECT_EQ(p.thresholdKnob->valueLabel.getText(), "-40.0dB");
    p.active.set(false);
    EXPECT_FALSE(p.isVisible());
    p.threshold.set(-50.0f);
    // The label still holds the last value seen while active; -50.0 appears only when the next
    // activation copies the parameter again.
    EXPECT_EQ(p.thresholdKnob->valueLabel.getText(), "-40.0dB");
    p.active.set(true);
    EXPECT_EQ(p.thresholdKnob->valueLabel.getText(), "-50.0dB");

    p.enable.set(true);
    // The synchronous notification runs the knob's listeners before setValue returns. Half a turn
    // of this knob is 4.5 dB.
    p.gainKnob->setValue(0.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(p.gain.get(), 4.5f) << "a user's turn reaches the parameter";
    EXPECT_FLOAT_EQ(p.graph->makeupGain.get(), 4.5f);
}

TEST(BlockPanels, ASwitchedOffBlockShowsDeactivatedAndASwitchedOnOneItsGraph)
{
    FailureSnapshots snapshots;
    auto p = shownPanel<SorvikCompressorPanel>();
    EXPECT_FALSE(p->graph->isVisible());
    for (auto [property, knob] : std::initializer_list<std::pair<int, ParameterRotary*>> {
             { 0, p->thresholdKnob.get() }, { 1, p->gainKnob.get() } })
        EXPECT_FALSE(knob->isEnabled());
    auto off = snapshots.take(*p, "off");
    // The notice's grey lies somewhere across the graph area's middle row; the area is black elsewhere.
    bool grey = false;
    // Scans the full 196 px width at half the graph's 205 px height, since a single probe could
    // fall between two letters.
    for (int x = 14; x < 210; ++x)
        grey = grey || off.getPixelAt(x, 70 + 102).getRed() > 0x40;
    EXPECT_TRUE(grey) << "no DEACTIVATED text";
    // This point lies 6 px inside the graph area's corner, so it shows that the notice is text on
    // black and not a grey fill.
    EXPECT_TRUE(pixelIs(off, 20, 76, 0xff000000, "off"));

    p->enable.set(true);
    EXPECT_TRUE(p->graph->isVisible());
    EXPECT_TRUE(p->gainKnob->isEnabled());
    // Level 0 puts the dot on the curve's first point, 10 px inside the graph's bottom left.
    auto on = snapshots.take(*p, "on");
    // The dot is given in the graph's own coordinates; adding the graph's origin turns them into
    // panel coordinates, so x = 10 becomes 24.
    const auto dot = p->graph->levelDot() + juce::Point<float>(14.0f, 70.0f);
    EXPECT_TRUE(pixelIs(on, juce::roundToInt(dot.x), juce::roundToInt(dot.y), 0xffbdff00, "on", 8));
}

TEST(BlockPanels, EqualiserKnobsWorkOnlyWithTheBlockAndTheirBandOn)
{
    auto p = shownPanel<SorvikEQPanel>();
    p->enable.set(true);
    for (auto& band : p->bands)
    {
        // A band's toggle needs only the block to be on, otherwise no band could ever be switched
        // on.
        EXPECT_TRUE(band.toggle->isEnabled());
        EXPECT_FALSE(band.frequencyKnob->isEnabled());
        EXPECT_FALSE(band.gainKnob->isEnabled());
    }
    p->bands[0].toggle->triggerClick();
    // triggerClick posts the click as a message, so nothing has changed until the queue is pumped.
    pumpMessages();
    EXPECT_TRUE(p->lowEnabled.get());
    EXPECT_TRUE(p->bands[0].toggle->getToggleState());
    EXPECT_TRUE(p->bands[0].gainKnob->isEnabled());
    EXPECT_FALSE(p->bands[1].gainKnob->isEnabled());
    EXPECT_TRUE(p->graph->lowEnabled.get());

    // Band 0 was switched on above, so its gain knob going dead here shows that the block's switch
    // overrides the band's.
    p->enable.set(false);
    for (auto& band : p->bands)
    {
        EXPECT_FALSE(band.toggle->isEnabled());
        // JUCE keeps a component's alpha in a byte, so it reads back in steps of 1/255; 128/255 is
        // about 0.502.
        EXPECT_NEAR(band.letter->getAlpha(), 128.0f / 255.0f, 1e-6f);
        EXPECT_FALSE(band.gainKnob->isEnabled());
    }
    EXPECT_FALSE(p->graph->isVisible());
}

TEST(BlockPanels, HoldingABandsGainKnobSwapsItForItsQKnobAtTheSamePlace)
{
    auto p = shownPanel<SorvikEQPanel>();
    auto& low = p->bands[0];
    EXPECT_TRUE(low.gainKnob->isVisible());
    EXPECT_FALSE(low.qKnob->isVisible());
    EXPECT_EQ(low.gainKnob->getBounds(), low.qKnob->getBounds());
    EXPECT_EQ(low.gainKnob->getBounds().getY(), 75 + 142) << "low band on the bottom row";
    // Calling the timer callback directly stands for the hold time running out, so the test need
    // not wait or simulate a mouse.
    low.gainKnob->timerCallback();
    EXPECT_FALSE(low.gainKnob->isVisible());
    EXPECT_TRUE(low.qKnob->isVisible());
    p->active.set(false);
    p->active.set(true);
    EXPECT_TRUE(low.qKnob->isVisible()) << "the swap outlasts a deactivation";
    // The way back goes through the Q knob's own timer, as that is now the visible one.
    low.qKnob->timerCallback();
    EXPECT_TRUE(low.gainKnob->isVisible());
}

TEST(BlockPanels, AStereoInputShowsLeftAndRightInsteadOfPan)
{
    auto p = shownPanel<SorvikPanningPanel>();
    EXPECT_TRUE(p->panKnob->isVisible());
    EXPECT_EQ(p->panKnob->valueLabel.getText(), "C");
    p->stereo.set(true);
    EXPECT_FALSE(p->panKnob->isVisible());
    EXPECT_TRUE(p->leftKnob->isVisible());
    EXPECT_EQ(p->leftKnob->valueLabel.getText(), "L: 100%");
    EXPECT_EQ(p->rightKnob->valueLabel.getText(), "R: 100%");
    // Graph positions run from -100 to 100, so the two full channels sit at opposite ends.
    EXPECT_EQ(p->graph->leftPosition, -100);
    EXPECT_EQ(p->graph->rightPosition, 100);
    EXPECT_EQ(p->graph->barHeight, 46);
}

TEST(BlockPanels, TheNoiseGateAnimatesWhileItsBlockIsOn)
{
    auto p = shownPanel<SorvikNoiseGatePanel>();
    EXPECT_FALSE(p->graph->isTimerRunning());
    p->enable.set(true);
    EXPECT_TRUE(p->graph->shown.get());
    // Both divisions are on integers: 196 / 3 gives 65 samples, and 5000 / 65 gives a 76 ms
    // period.
    EXPECT_EQ(p->graph->getTimerInterval(), 5000 / (196 / 3));
    p->enable.set(false);
    EXPECT_FALSE(p->graph->isTimerRunning());
}

TEST(DSPPanel, KnobsFollowWhileActiveGreyOutWhenOffAndATurnSetsTheProperty)
{
    SorvikDSPPanel p(panelFont());
    p.setBounds(0, 0, 350, 92);
    // The middle knob is centred: 141 + 68 = 209 leaves 141 px to the right of it in a width of
    // 350.
    EXPECT_EQ(p.sparkleKnob->getBounds(), juce::Rectangle<int>(141, 0, 68, 92));
    p.depth.set(50);
    // Pumping first lets a posted update arrive, so a knob still at 0 really means that the
    // inactive panel ignored the change.
    pumpMessages();
    EXPECT_EQ(p.depthKnob->getValue(), 0.0) << "inactive";
    p.active.set(true);
    pumpMessages();
    EXPECT_EQ(p.depthKnob->getValue(), 50.0);
    EXPECT_FALSE(p.depthKnob->isEnabled());
    EXPECT_NEAR(p.depthKnob->getAlpha(), 128.0f / 255.0f, 1e-6f);
    p.enabled.set(true);
    EXPECT_TRUE(p.punchKnob->isEnabled());
    // These knobs carry the property's own scale up to 100, unlike the block panels' knobs with
    // their positions from 0 to 1.
    p.punchKnob->setValue(73.0, juce::sendNotificationSync);
    EXPECT_EQ(p.punch.get(), 73);

    // A byte past 100 shows at the end stop and is not sent back as 100; a turn is.
    p.sparkle.set(200);
    // Once the queue has run, a value sent back by the knob would already have replaced the 200
    // checked below.
    pumpMessages();
    EXPECT_EQ(p.sparkleKnob->getValue(), 100.0);
    EXPECT_EQ(p.sparkle.get(), 200);
    p.sparkleKnob->setValue(40.0, juce::sendNotificationSync);
    EXPECT_EQ(p.sparkle.get(), 40);
}

} // namespace block_panels_test
