// The master processing editor on the console's tree: the compressor-limiter's texts and curve,
// the output delay's texts and ±100 ms steps, the selector's wrap, the power switch of the
// processor on show, and the panels' looks while a processor is off. Values shown from the
// console never go back to it; only gestures write.
#include "ui/console/config/MasterProcessingConfig.h"
#include "ui/console/processing/MasterProcessors.h"

#include "support/PageRig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessiv::test;

namespace masterEditorTests {

// Checks the pieces of the master editor one by one, first the static text, step and curve
// functions with tables, then the widgets, then the assembled panel. The widgets share one record
// view of the simulated console's master node, and this rig holds both ends of that link. A test
// gives the rig a prepared node, asserts that the sync came through, builds widgets on the view,
// and then either changes the node at the console or clicks a control. Clicks and sync traffic
// need the message loop, so the results are read after pumping it.
struct MasterRig
{
    explicit MasterRig(juce::ValueTree master = juce::ValueTree("MASTERCHANNEL"))
    {
        // Appended before the sync, so the values a test prepared are part of what the view
        // receives. The default argument still gives an empty node for the view to stand on.
        rig.console.state.appendChild(master, nullptr);
        synced = rig.syncConsole();
    }

    // A ValueTree is a handle on shared data, so setting a property on the returned value changes
    // the console's tree itself.
    juce::ValueTree consoleMaster() { return rig.console.state.getChildWithName("MASTERCHANNEL"); }
    juce::var consoleValue(const char* name) { return consoleMaster()[name]; }

    // Sets a property on the console's side and waits for it to come back to the view.
    template <typename Property, typename V>
    bool fromConsole(Property& property, const char* name, V value)
    {
        // The wait compares exactly, which suits the on/off flags it is used for; a fraction held
        // as double here and as float in the view might not compare equal.
        consoleMaster().setProperty(name, value, nullptr);
        return pumpUntil([&] { return property.get() == value; });
    }

    PageRig rig;
    bool synced = false;
    // Declared after the rig because its initializer needs the rig's session. Members are built
    // before the constructor's body runs, so the view exists before the master node is appended
    // and gets its values through the sync.
    SvSyncTypes::MasterChannel<false> channel { *rig.session->syncClient };
};

// Finds where a drawn path ends. A quadratic segment keeps its control point in x1, y1 and its end
// in x2, y2, while lines and starts keep their point in x1, y1. Cubic and closing elements leave
// the last point as it was, and an empty path gives 0, 0.
juce::Point<float> lastPointOf(const juce::Path& path)
{
    juce::Point<float> last;
    for (juce::Path::Iterator i(path); i.next();)
    {
        if (i.elementType == juce::Path::Iterator::quadraticTo)
            last = { i.x2, i.y2 };
        else if (i.elementType == juce::Path::Iterator::lineTo || i.elementType == juce::Path::Iterator::startNewSubPath)
            last = { i.x1, i.y1 };
    }
    return last;
}

} // namespace masterEditorTests

using namespace masterEditorTests;

TEST(MasterDelay, TextsAroundTheStepsAndTheRangeEnds)
{
    struct Case
    {
        float stored;
        const char* number;
        const char* unit;
    };
    // The stored value is a share of a 2 s range: 0.025 * 2 s is 50 ms, 0.49975 * 2 s is 999.5 ms.
    // From 1 s on the unit changes and three decimals are shown, so 0.5 reads 1.000 and not 1000.
    // NaN counts as the lower end.
    const Case cases[] = {
        { 0.0f, "0", "milliseconds" },         { 0.00625f, "12.5", "milliseconds" },
        { 0.025f, "50", "milliseconds" },      { 0.49975f, "999.5", "milliseconds" },
        { 0.5f, "1.000", "seconds" },          { 0.525f, "1.050", "seconds" },
        { 1.0f, "2.000", "seconds" },          { 1.7f, "2.000", "seconds" }, // beyond the range: clamped
        { -0.3f, "0", "milliseconds" },        { std::nanf(""), "0", "milliseconds" },
    };
    for (const auto& c : cases)
    {
        // Number and unit are both taken from the same seconds, so they have to change over at the
        // same value.
        const float s = DelayTexts::secondsOf(c.stored);
        EXPECT_EQ(DelayTexts::number(s), c.number) << c.stored;
        EXPECT_EQ(DelayTexts::unit(s), c.unit) << c.stored;
    }
}

TEST(MasterDelay, HundredMillisecondStepsStayWithinTheRange)
{
    struct Case
    {
        float stored;
        bool increase;
        float after;
    };
    // 100 ms is 0.05 of the 2 s range. 0.025 - 0.05 would be -0.025 and stops at 0; 0.975 + 0.05
    // would be 1.025 and stops at 1. The last two rows cross the change of unit in both
    // directions.
    const Case cases[] = {
        { 0.025f, false, 0.0f },  // 50 ms less 100 ms is 0
        { 0.0f, false, 0.0f },
        { 0.975f, true, 1.0f },   // 1.95 s plus 100 ms is 2 s
        { 1.0f, true, 1.0f },     // and stays there
        { 0.475f, true, 0.525f }, // 0.95 s to 1.05 s
        { 0.525f, false, 0.475f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(DelayTexts::stepped(c.stored, c.increase), c.after, 1e-6f) << c.stored << " " << c.increase;
}

TEST(MasterDelay, AStepReachesTheConsoleAndTheDisplayFollowsItsAnswer)
{
    MasterRig m(juce::ValueTree("MASTERCHANNEL").setProperty("masterDelaySeconds", 0.475, nullptr)
                    .setProperty("masterDelayOn", true, nullptr));
    ASSERT_TRUE(m.synced);
    OutDelayControls controls(m.channel);
    OutDelayVisuals visuals(m.channel);
    // The value came in before the widgets existed, so it is handed over directly instead of
    // waiting for a change.
    visuals.valueChanged(m.channel.masterDelaySeconds);
    visuals.SetActive(true);
    EXPECT_EQ(visuals.valueLabel.getText(), "950");
    EXPECT_EQ(visuals.unitLabel.getText(), "milliseconds");

    // triggerClick posts the click to the message loop; nothing has happened until the wait below
    // pumps it. The controls and the visuals know the same view but not each other, so the new
    // text comes by way of the view.
    controls.increaseButton->triggerClick();
    // The tolerance covers the way through a float: 0.525f is not exactly the double 0.525.
    ASSERT_TRUE(pumpUntil([&] { return std::abs((double) m.consoleValue("masterDelaySeconds") - 0.525) < 1e-6; }));
    EXPECT_EQ(visuals.valueLabel.getText(), "1.050");
    EXPECT_EQ(visuals.unitLabel.getText(), "seconds");
    EXPECT_EQ(visuals.getDescription(), "1.050 seconds");
    EXPECT_EQ(controls.knob.getDescription(), "1.050 seconds Delay");

    // Off replaces the spoken description as well as the visible text, so a screen reader does not
    // announce a delay that is not applied.
    visuals.SetActive(false);
    EXPECT_TRUE(visuals.offLabel.isVisible());
    EXPECT_FALSE(visuals.valueLabel.isVisible());
    EXPECT_EQ(visuals.getDescription(), "OFF");
}

TEST(MasterLevorix, ValueTextsAndAStoredValueBetweenStepsIsNotWrittenBack)
{
    MasterRig m(juce::ValueTree("MASTERCHANNEL")
                    .setProperty("masterLevorixThreshold", 0.6666667, nullptr)
                    .setProperty("masterLevorixAttack", 0.5, nullptr)
                    .setProperty("masterLevorixRelease", 0.37580368, nullptr)
                    .setProperty("masterLevorixGain", 0.22222222, nullptr));
    ASSERT_TRUE(m.synced);
    LevorixControls controls(m.channel);
    // Start-up messages are let through first, so the count holds them already.
    pumpMessages();
    const int sentBefore = m.rig.console.messagesFromApp();
    // Showing the value again is the moment at which a knob that rounds to its step could send the
    // rounded value back.
    controls.valueChanged(m.channel.masterLevorixThreshold);

    const char* const texts[] = { "-19.8dB", "1.00ms", "20.0ms", "2.0dB" };
    const char* const names[] = { "Threshold", "Attack", "Release", "Gain" };
    // Knobs and value labels share one index order: threshold, attack, release, gain. The
    // threshold's text follows the knob's step: 0.67 * 60 - 60 = -19.8 dB, where the stored
    // 0.6666667 would give -20.0 dB.
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(controls.values[i].getText(), texts[i]);
        EXPECT_EQ(controls.knobs[i].getDescription(), juce::String(names[i]) + " " + texts[i]);
    }
    EXPECT_NEAR(controls.knobs[0].getValue(), 0.67, 1e-6) << "shown at its step";

    // Nothing was written: the console keeps its own value.
    pumpMessages(50);
    // A write of the step would leave 0.67 here, and a round trip through float would also differ
    // from this double.
    EXPECT_DOUBLE_EQ((double) m.consoleValue("masterLevorixThreshold"), 0.6666667);
    EXPECT_EQ(m.rig.console.messagesFromApp(), sentBefore) << "showing the console's values sends nothing";

    // A gesture writes.
    controls.knobs[3].setValue(0.5, juce::sendNotificationSync);
    // The gain's share is of 9 dB: 0.5 gives 4.5 dB, as 0.22222222 gave 2.0 dB above.
    ASSERT_TRUE(pumpUntil([&] { return std::abs((double) m.consoleValue("masterLevorixGain") - 0.5) < 1e-6; }));
    EXPECT_EQ(controls.values[3].getText(), "4.5dB");
}

TEST(MasterLevorix, CurveEnds)
{
    constexpr float w = 235.0f, h = 237.0f;
    struct Case
    {
        float threshold, gain;
        juce::Point<float> first, last;
    };
    // Both axes span 66 dB, from -60 to 6. x(-60) is 0 and x(6) is the right edge; y is turned
    // over because pixels count downwards, so y(-60) is the bottom and y(6) the top.
    auto x = [](float dB) { return (dB + 60.0f) * w / 66.0f; };
    auto y = [](float dB) { return h - (dB + 60.0f) * h / 66.0f; };
    // The right edge is an input of 6 dB, and above the threshold three dB in give one dB out. The
    // ends are therefore -60 + 66 / 3 = -38 dB, 0 + 6 / 3 = 2 dB, and -20 + 26 / 3 + 9, about
    // -2.33 dB.
    const Case cases[] = {
        // From the bottom-left corner along the 3:1 line.
        { -60.0f, 0.0f, { 0.0f, h }, { w, y(-60.0f + 66.0f / 3.0f) } },
        // Unity up to a 0 dB threshold; the knee's curve ends at the right edge.
        { 0.0f, 0.0f, { 0.0f, h }, { w, y(0.0f + 6.0f / 3.0f) } },
        // Gain lifts the whole curve.
        { -20.0f, 9.0f, { x(-60.0f), y(-51.0f) }, { w, y(-20.0f + 26.0f / 3.0f + 9.0f) } },
    };
    for (const auto& c : cases)
    {
        const auto path = LevorixVisuals::curveFor(c.threshold, c.gain, w, h);
        juce::Path::Iterator it(path);
        // The iterator holds no element before the first next(), so x1 and y1 mean nothing if this
        // fails.
        ASSERT_TRUE(it.next());
        EXPECT_NEAR(it.x1, c.first.x, 1e-3f);
        EXPECT_NEAR(it.y1, c.first.y, 1e-3f);
        const auto last = lastPointOf(path);
        EXPECT_NEAR(last.x, c.last.x, 1e-3f) << c.threshold;
        EXPECT_NEAR(last.y, c.last.y, 1e-3f) << c.threshold;
    }
}

TEST(MasterProcessorSelector, ArrowsWrapBetweenBothProcessors)
{
    struct Case
    {
        int value, previous, next;
    };
    // With two processors both arrows lead to the other one. Values outside the pair still land
    // inside it: 2 goes to 1 either way, -1 goes back to 1 and forward to 0.
    const Case cases[] = { { 0, 1, 1 }, { 1, 0, 0 }, { 2, 1, 1 }, { -1, 1, 0 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ((int) ProcTypeSelector::previousOf((MasterProcType) c.value), c.previous) << c.value;
        EXPECT_EQ((int) ProcTypeSelector::nextOf((MasterProcType) c.value), c.next) << c.value;
    }

    Property_Base<MasterProcType> type { MasterProcType::OutputDelay };
    ProcTypeSelector selector(type);
    EXPECT_EQ(selector.nameLabel.getText(), "OUTPUT DELAY");
    // The selector writes the shared property, and the title then follows that property.
    selector.nextButton.triggerClick();
    pumpMessages(10);
    EXPECT_EQ(type.get(), MasterProcType::Levorix);
    EXPECT_EQ(selector.nameLabel.getText(), "MASTER LEVORIX");
    type.set((MasterProcType) 5);
    EXPECT_EQ(selector.nameLabel.getText(), "MASTER LEVORIX") << "an unknown value leaves the title";
}

TEST(MasterPowerSwitch, ShowsAndSwitchesTheProcessorOnShow)
{
    MasterRig m(juce::ValueTree("MASTERCHANNEL").setProperty("masterLevorixOn", false, nullptr)
                    .setProperty("masterDelayOn", true, nullptr));
    ASSERT_TRUE(m.synced);
    Property_Base<MasterProcType> type { MasterProcType::OutputDelay };
    MasterPower power(type, m.channel);
    // The lamp shows the flag of the processor that the type names, here the delay's.
    EXPECT_TRUE(power.lampOn);
    EXPECT_EQ(power.powerButton->getDescription(), "Power button on. Click to turn Off");

    // The compressor-limiter switched on at the console while the delay is shown: no change.
    ASSERT_TRUE(m.fromConsole(m.channel.masterDelayOn, "masterDelayOn", false));
    EXPECT_FALSE(power.lampOn);
    ASSERT_TRUE(m.fromConsole(m.channel.masterLevorixOn, "masterLevorixOn", true));
    EXPECT_FALSE(power.lampOn);
    // The flag came in while the other processor was shown, so the lamp has to be read anew when
    // the type changes, not only when a flag does.
    type.set(MasterProcType::Levorix);
    EXPECT_TRUE(power.lampOn);

    // Two quick clicks toggle twice: the second reads what the first stored.
    power.powerButton->triggerClick();
    // From on, the clicks store off and then on. If both had read the same old value, both would
    // store off and the check below would fail.
    power.powerButton->triggerClick();
    pumpMessages(10);
    EXPECT_TRUE((bool) m.consoleValue("masterLevorixOn"));
    power.powerButton->triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return ! (bool) m.consoleValue("masterLevorixOn"); }));
    EXPECT_FALSE(power.lampOn);
    EXPECT_EQ(power.powerButton->getDescription(), "Power button off. Click to turn on");

    // A processor value that names none: the button does nothing.
    type.set((MasterProcType) 3);
    // Both flags are off at this point, so a stray toggle of either would show as true.
    power.powerButton->triggerClick();
    pumpMessages(10);
    EXPECT_FALSE((bool) m.consoleValue("masterLevorixOn"));
    EXPECT_FALSE((bool) m.consoleValue("masterDelayOn"));
}

TEST(MasterProcessorsPanel, ThePanelsOfTheProcessorOnShowAndTheirOffLook)
{
    MasterRig m(juce::ValueTree("MASTERCHANNEL").setProperty("masterLevorixOn", true, nullptr)
                    .setProperty("masterDelayOn", true, nullptr));
    ASSERT_TRUE(m.synced);
    sigslot::signal_st<bool> visibility;
    Property_Base<MasterProcType> type { MasterProcType::OutputDelay };
    MasterProcessors panel(visibility, type, m.channel);
    panel.setSize(760, 422);

    EXPECT_TRUE(panel.delayTab->selected);
    EXPECT_TRUE(panel.delayControls->isVisible());
    EXPECT_FALSE(panel.levorixControls->isVisible());
    EXPECT_EQ(panel.selector->nameLabel.getText(), "OUTPUT DELAY");

    // Switched off at the console while the delay is shown: its look follows when it is shown.
    ASSERT_TRUE(m.fromConsole(m.channel.masterLevorixOn, "masterLevorixOn", false));
    // With two processors the previous arrow wraps round to the compressor-limiter, which was not
    // visible when its flag changed.
    panel.selector->previousButton.triggerClick();
    pumpMessages(10);
    EXPECT_TRUE(panel.levorixControls->isVisible());
    EXPECT_TRUE(panel.levorixVisuals->deactivated.isVisible());
    EXPECT_FALSE(panel.levorixControls->isEnabled());
    // The off look is half transparency in 8-bit steps, about 0.498, hence the fraction instead of
    // 0.5.
    EXPECT_NEAR(panel.levorixControls->knobs[0].getAlpha(), 127.0f / 255.0f, 1e-3f);

    // A value that names neither processor hides both pairs of panels and leaves both tabs
    // unselected. The casts below give the list a single element type.
    type.set((MasterProcType) 2);
    for (juce::Component* c : { (juce::Component*) panel.levorixControls.get(), (juce::Component*) panel.levorixVisuals.get(),
                                (juce::Component*) panel.delayControls.get(), (juce::Component*) panel.delayVisuals.get() })
        EXPECT_FALSE(c->isVisible());
    EXPECT_FALSE(panel.levorixTab->selected);
    EXPECT_FALSE(panel.delayTab->selected);

    bool closed = false;
    // The signal carries the wanted visibility, so false means close. The scoped connection is
    // declared after the flag it captures and is therefore cut before the flag goes.
    sigslot::scoped_connection c = visibility.connect([&](bool v) { closed = ! v; });
    panel.backButton->triggerClick();
    pumpMessages(10);
    EXPECT_TRUE(closed);
}

TEST(MasterProcessorsPanel, LayoutAndFaceColours)
{
    MasterRig m;
    ASSERT_TRUE(m.synced);
    sigslot::signal_st<bool> visibility;
    Property_Base<MasterProcType> type { MasterProcType::Levorix };
    MasterProcessors panel(visibility, type, m.channel);
    panel.setSize(760, 422);

    // Bounds count from the parent's corner. The panel's own children come first; the power button
    // further down sits at 27, 113 inside the power part, which is 304, 207 on the panel.
    EXPECT_EQ(panel.backButton->getBounds(), juce::Rectangle<int>(11, 11, 34, 34));
    EXPECT_EQ(panel.levorixTab->getBounds(), juce::Rectangle<int>(87, 16, 299, 54));
    EXPECT_EQ(panel.delayTab->getBounds(), juce::Rectangle<int>(396, 16, 299, 54));
    EXPECT_EQ(panel.logoBox, juce::Rectangle<int>(59, 94, 158, 33));
    EXPECT_EQ(panel.levorixVisuals->getBounds(), juce::Rectangle<int>(21, 138, 235, 237));
    EXPECT_EQ(panel.power->getBounds(), juce::Rectangle<int>(277, 94, 109, 296));
    EXPECT_EQ(panel.selector->getBounds(), juce::Rectangle<int>(409, 109, 339, 44));
    EXPECT_EQ(panel.levorixControls->getBounds(), juce::Rectangle<int>(397, 153, 363, 237));
    EXPECT_EQ(panel.power->powerButton->getBounds(), juce::Rectangle<int>(27, 113, 62, 62));
    EXPECT_EQ(panel.power->lampArea, juce::Rectangle<int>(42, 199, 32, 32));
    EXPECT_EQ(panel.selector->previousButton.getBounds(), juce::Rectangle<int>(10, 10, 14, 24));
    EXPECT_EQ(panel.selector->nextButton.getBounds(), juce::Rectangle<int>(315, 10, 14, 24));
    EXPECT_EQ(panel.levorixControls->names[1].getBounds(), juce::Rectangle<int>(246, 18, 117, 29));
    EXPECT_EQ(panel.levorixControls->values[2].getBounds(), juce::Rectangle<int>(65, 116, 116, 29));

    // The sampled points lie inside the boxes checked above: 30, 300 in the visuals' 235 by 237
    // box, 100, 40 in the compressor-limiter's tab and 420, 40 in the delay's tab, which starts at
    // x 396.
    const auto image = m.rig.snapshot(panel, "master-processors");
    EXPECT_TRUE(pixelIs(image, 600, 380, 0xffd4d7d6u, "master-processors")) << "the face";
    EXPECT_TRUE(pixelIs(image, 30, 300, 0xff000000u, "master-processors")) << "the display box";
    EXPECT_TRUE(pixelIs(image, 100, 40, 0xffddddddu, "master-processors", 8)) << "the selected tab";
    EXPECT_TRUE(pixelIs(image, 420, 40, 0xff2d2d2du, "master-processors", 8)) << "the other tab";

    // The delay's controls are laid out on their own at the same 363 by 237 that the panel gives
    // the compressor-limiter's controls.
    OutDelayControls delay(m.channel);
    delay.setSize(363, 237);
    EXPECT_EQ(delay.knob.getBounds(), juce::Rectangle<int>(145, 25, 73, 73));
    EXPECT_EQ(delay.caption.getY(), 109);
    // withY(0) takes the vertical position out of the comparison. What stays fixed is two buttons
    // of 164 by 64 with 4 pixels between them, 15 + 164 = 179 to 183.
    EXPECT_EQ(delay.decreaseButton->getBounds().withY(0), juce::Rectangle<int>(15, 0, 164, 64));
    EXPECT_EQ(delay.increaseButton->getBounds().withY(0), juce::Rectangle<int>(183, 0, 164, 64));
}
