// The chain page's editors as the page builds them: each knob's name, unit and range, the
// values an editor holds before it is bound, and the equaliser's gain <-> Q swap on a hold.
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/audio/SorvikProcessingPanel.h"

#include "ui/videoconsole/audio/MixerRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace processingEditorsTest {

// Builds a whole chain page over a session with no console selected, so what the tests read comes
// from the editors themselves and not from a console's record. The rig's members initialise in the
// order they are declared, after the base that supplies the session, so the properties and
// dialogues handed to the page have to stay above it. Two tests hold tables of expected numbers
// against the page's knobs and properties. The third calls the equaliser knobs' hold handler
// directly and looks at which knob of the pair is visible afterwards.
struct EditorsRig : MixerRig
{
    Property_Base<BaseSessionInfo::UID> device { BaseSessionInfo::noDevice };
    Property_Base<CambrelInfo::AudioSourceType> selected { CambrelInfo::AudioSourceType::none };
    Property_Base<bool> holdOpen { false };
    CambrelDialogues dialogues;
    SorvikProcessingPanel page { *session, device, selected, holdOpen, dialogues };
};

TEST(ProcessingEditors, KnobsHaveTheirNamesUnitsAndRanges)
{
    EditorsRig rig;
    auto& p = rig.page;
    struct Case
    {
        // Borrowed from the page, so the rig has to outlive the table.
        ParameterRotary* knob;
        const char* name;
        const char* unit;
        float minimum, maximum;
    };
    // The whole numbers are int literals stored as floats. Braces accept that only because they
    // are constants a float holds exactly; an int variable in the same place would not compile.
    const Case cases[] = {
        { p.highPassPanel.frequencyKnob.get(), "FREQUENCY", "Hz", 20, 200 },
        { p.highPassPanel.slopeKnob.get(), "SLOPE", "dB/Oct", 6, 24 },
        { p.deEsserPanel.thresholdKnob.get(), "THRESHOLD", "dB", -60, 0 },
        { p.deEsserPanel.ratioKnob.get(), "RATIO", ":1", 1, 10 },
        { p.deEsserPanel.attackKnob.get(), "ATTACK", "ms", 0.1f, 10 },
        { p.deEsserPanel.releaseKnob.get(), "RELEASE", "ms", 50, 2000 },
        { p.deEsserPanel.gainKnob.get(), "GAIN", "dB", 0, 9 },
        { p.deEsserPanel.frequencyKnob.get(), "FREQUENCY", "Hz", 1000, 8000 },
        { p.noiseGatePanel.thresholdKnob.get(), "THRESHOLD", "dB", -60, 0 },
        { p.noiseGatePanel.attackKnob.get(), "ATTACK", "ms", 0.1f, 1000 },
        { p.noiseGatePanel.holdKnob.get(), "HOLD", "ms", 50, 2000 },
        { p.noiseGatePanel.releaseKnob.get(), "RELEASE", "ms", 50, 2000 },
        { p.noiseGatePanel.rangeKnob.get(), "RANGE", "dB", 0, 100 },
        { p.noiseGatePanel.hysteresisKnob.get(), "HYSTERESIS", "", 0, 1 },
        { p.compressorPanel.thresholdKnob.get(), "THRESHOLD", "dB", -60, 0 },
        { p.compressorPanel.ratioKnob.get(), "RATIO", ":1", 1.5f, 4.5f },
        { p.compressorPanel.attackKnob.get(), "ATTACK", "ms", 0.1f, 10 },
        { p.compressorPanel.releaseKnob.get(), "RELEASE", "ms", 5, 200 },
        { p.compressorPanel.gainKnob.get(), "GAIN", "dB", 0, 9 },
        { p.equaliserPanel.bands[0].frequencyKnob.get(), "LOW BELL", "Hz", 20, 200 },
        { p.equaliserPanel.bands[0].gainKnob.get(), "LOW GAIN", "dB", -12, 12 },
        { p.equaliserPanel.bands[0].qKnob.get(), "LOW Q", "", 0.1f, 10 },
        { p.equaliserPanel.bands[1].frequencyKnob.get(), "MID BELL", "Hz", 200, 2000 },
        { p.equaliserPanel.bands[1].gainKnob.get(), "MID GAIN", "dB", -12, 12 },
        { p.equaliserPanel.bands[1].qKnob.get(), "MID Q", "", 0.1f, 10 },
        { p.equaliserPanel.bands[2].frequencyKnob.get(), "HIGH BELL", "Hz", 2000, 12000 },
        { p.equaliserPanel.bands[2].gainKnob.get(), "HIGH GAIN", "dB", -12, 12 },
        { p.equaliserPanel.bands[2].qKnob.get(), "HIGH Q", "", 0.1f, 10 },
        { p.exciterPanel.lumexaTuneKnob.get(), "TUNE", "Hz", 600, 5000 },
        { p.exciterPanel.harmonicsKnob.get(), "HARMONICS", "%", 0, 100 },
        { p.exciterPanel.driveKnob.get(), "DRIVE", "%", 0, 100 },
        { p.exciterPanel.dunvexTuneKnob.get(), "TUNE", "Hz", 60, 312 },
    };
    for (const auto& c : cases)
    {
        // A missing knob ends the test here, because the checks below dereference it. The name
        // goes into the message by hand since the trace is set only on the next line.
        ASSERT_NE(c.knob, nullptr) << c.name;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.knob->nameLabel.getText(), c.name);
        EXPECT_EQ(c.knob->unit, c.unit);
        // Compared with a tolerance of a few float steps, which suits bounds such as 0.1 that have
        // no exact binary form.
        EXPECT_FLOAT_EQ(c.knob->minimum, c.minimum);
        EXPECT_FLOAT_EQ(c.knob->maximum, c.maximum);
    }
}

TEST(ProcessingEditors, UnboundEditorsHoldTheirInitialValues)
{
    EditorsRig rig;
    auto& p = rig.page;
    struct Case
    {
        const char* what;
        // `got` is a copy taken while the table is built, so a later change to the page would not
        // show in it.
        float got, want;
    };
    // The starting values can be read against the ranges in the test above: the gate's hold of 50
    // sits at the very bottom of its 50 to 2000 ms knob, and the high bell's 10000 lies inside
    // 2000 to 12000 Hz.
    const Case cases[] = {
        { "hpf frequency", p.highPassPanel.frequency.get(), 70 }, { "hpf slope", p.highPassPanel.slope.get(), 12 },
        { "de-esser threshold", p.deEsserPanel.threshold.get(), -20 }, { "de-esser ratio", p.deEsserPanel.ratio.get(), 3 },
        { "de-esser attack", p.deEsserPanel.attack.get(), 0.7f }, { "de-esser release", p.deEsserPanel.release.get(), 210 },
        { "de-esser frequency", p.deEsserPanel.frequency.get(), 5000 },
        { "gate threshold", p.noiseGatePanel.threshold.get(), -45 }, { "gate attack", p.noiseGatePanel.attack.get(), 30 },
        { "gate hold", p.noiseGatePanel.hold.get(), 50 }, { "gate release", p.noiseGatePanel.release.get(), 200 },
        { "gate range", p.noiseGatePanel.range.get(), 9 }, { "gate hysteresis", p.noiseGatePanel.hysteresis.get(), 0.2f },
        { "compressor threshold", p.compressorPanel.threshold.get(), -20 },
        { "compressor ratio", p.compressorPanel.ratio.get(), 2 }, { "compressor release", p.compressorPanel.release.get(), 20 },
        { "compressor gain", p.compressorPanel.gain.get(), 2 }, { "eq mid q", p.equaliserPanel.midQ.get(), 0.5f },
        { "eq high bell", p.equaliserPanel.highFrequency.get(), 10000 },
        { "lumexa tune", p.exciterPanel.lumexaTune.get(), 3500 }, { "dunvex tune", p.exciterPanel.dunvexTune.get(), 90 },
        { "pan", p.panningPanel.pan.get(), 50 }, { "pan right", p.panningPanel.rightPan.get(), 100 },
    };
    // A mismatch does not stop the loop, so one run names every value that differs.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.got, c.want) << c.what;
}

TEST(ProcessingEditors, HoldingAnEqGainShowsItsQAndBack)
{
    EditorsRig rig;
    for (auto& band : rig.page.equaliserPanel.bands)
    {
        SCOPED_TRACE(band.gainKnob->nameLabel.getText());
        // isVisible() reads the component's own flag and ignores its parents, so this works
        // although the page is in no window; isShowing() would be false throughout.
        EXPECT_TRUE(band.gainKnob->isVisible());
        EXPECT_FALSE(band.qKnob->isVisible());
        // Called directly instead of timing a real press. No messages are pumped before the
        // checks, so the swap has to happen inside the call.
        band.gainKnob->held();
        EXPECT_FALSE(band.gainKnob->isVisible());
        EXPECT_TRUE(band.qKnob->isVisible());
        // The way back belongs to the Q knob, because the gain knob is hidden by now and cannot be
        // pressed.
        band.qKnob->held();
        EXPECT_TRUE(band.gainKnob->isVisible());
        EXPECT_FALSE(band.qKnob->isVisible());
    }
}

} // namespace processingEditorsTest
