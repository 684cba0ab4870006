/*
 * Builds nine equaliser knobs and keeps them tied to whichever of the two processing records is in
 * use. Update cuts the old links, ties the knobs to that record and refreshes their dimming; it
 * runs again when either of the two selecting flags changes. Whether gain or Q shows is decided
 * apart from the record, by the three mode properties in guiInfo: a gesture writes a mode, and the
 * slot for that band then changes the visibility. A press arms flipFunction and starts the timer,
 * which runs it once the hold is long enough.
 */
#include "ui/console/processing/EQControls.h"

#include "ui/console/processing/ChannelKnobGrid.h"

#include <cmath>

using EQParamMode = SvSyncTypes::EqParam::EQParamMode;

EQControls::EQControls(GUIInfo& info, ProcessingProperties& channel, ProcessingProperties& hosted,
                       Property_Base<bool>& available, Property_Base<bool>& channelSelected)
    : guiInfo(info), channelProcessing(channel), hostedProcessing(hosted), hostedProcessingAvailable(available),
      hostedChannelSelected(channelSelected)
{
    const auto caption = [](const char* text) { return juce::translate(text).toUpperCase(); };
    lowBell = std::make_unique<FrequencyRotary>(caption("LOW BELL"), "Hz", 20.0f, 200.0f);
    lowGain = std::make_unique<ParameterRotaryWithHold>(caption("LOW GAIN"), "dB", -12.0f, 12.0f);
    lowQ = std::make_unique<ParameterRotaryWithHold>(caption("LOW Q"), "", 0.1f, 10.0f);
    midBell = std::make_unique<FrequencyRotary>(caption("MID BELL"), "Hz", 200.0f, 2000.0f);
    midGain = std::make_unique<ParameterRotaryWithHold>(caption("MID GAIN"), "dB", -12.0f, 12.0f);
    midQ = std::make_unique<ParameterRotaryWithHold>(caption("MID Q"), "", 0.1f, 10.0f);
    highBell = std::make_unique<FrequencyRotary>(caption("HIGH BELL"), "Hz", 2000.0f, 12000.0f);
    highGain = std::make_unique<ParameterRotaryWithHold>(caption("HIGH GAIN"), "dB", -12.0f, 12.0f);
    highQ = std::make_unique<ParameterRotaryWithHold>(caption("HIGH Q"), "", 0.1f, 10.0f);

    setOpaque(false);
    // The casts give the list one element type, since the knobs are of two different classes.
    for (ParameterRotary* r : { (ParameterRotary*) lowBell.get(), (ParameterRotary*) lowGain.get(),
                                (ParameterRotary*) lowQ.get(), (ParameterRotary*) midBell.get(),
                                (ParameterRotary*) midGain.get(), (ParameterRotary*) midQ.get(),
                                (ParameterRotary*) highBell.get(), (ParameterRotary*) highGain.get(),
                                (ParameterRotary*) highQ.get() })
        styleChannelRotary(*r);
    for (auto* knob : { lowGain.get(), lowQ.get(), midGain.get(), midQ.get(), highGain.get(), highQ.get() })
    {
        // The panel hears the knob's mouse events as a listener, nested children included, so the
        // handlers below must look at originalComponent to learn what was pressed.
        knob->addMouseListener(this, true);
        // A screen reader's press swaps the band as a double click on the knob does.
        knob->SetPressAction([this, knob] {
            if (const auto [mode, to] = SwapOf(knob); mode != nullptr)
                mode->set((EQParamMode) to);
        });
    }
    for (juce::Component* c : { lowBell.get(), midBell.get(), highBell.get() })
        addAndMakeVisible(*c);
    // Gain and Q start hidden because they share a cell; the mode slots called next show the right
    // one of each pair.
    for (juce::Component* c : { lowGain.get(), lowQ.get(), midGain.get(), midQ.get(), highGain.get(), highQ.get() })
        addChildComponent(*c);

    // The current modes are applied by hand first, since the connections below report later
    // changes only.
    OnHighModeChanged(guiInfo.eqParamModeHigh.get());
    OnMidModeChanged(guiInfo.eqParamModeMid.get());
    OnLowModeChanged(guiInfo.eqParamModeLow.get());
    modeConnections[0] = guiInfo.eqParamModeHigh.changed.connect([this](EQParamMode m) { OnHighModeChanged(m); });
    modeConnections[1] = guiInfo.eqParamModeMid.changed.connect([this](EQParamMode m) { OnMidModeChanged(m); });
    modeConnections[2] = guiInfo.eqParamModeLow.changed.connect([this](EQParamMode m) { OnLowModeChanged(m); });

    availableConnection = hostedProcessingAvailable.changed.connect([this](bool) { Update(); });
    hostedConnection = hostedChannelSelected.changed.connect([this](bool) { Update(); });
    Update();
}

EQControls::~EQControls()
{
    // Links and mode slots reach into the knobs, so they are cut while the knobs still exist; the
    // knobs themselves are destroyed after this body has run.
    Unlink();
    for (auto& c : modeConnections)
        c.disconnect();
    stopTimer();
    flipFunction = [] {};
    for (juce::Component* c : { lowGain.get(), lowQ.get(), midGain.get(), midQ.get(), highGain.get(), highQ.get() })
        c->removeMouseListener(this);
}

void EQControls::Unlink()
{
    links.clear();
}

// Safe to repeat: unlinking first keeps a knob from being tied to both records after a switch. The
// low band's frequency is called lowShelf in the record, while the other two are called midBell
// and highBell.
void EQControls::Update()
{
    Unlink();
    auto& r = processingInUse(channelProcessing, hostedProcessing, hostedProcessingAvailable, hostedChannelSelected);
    links.link<float>(r.eq.lowShelf, lowBell->value);
    links.link<float>(r.eq.lowGain, lowGain->value);
    links.link<float>(r.eq.lowQ, lowQ->value);
    links.link<float>(r.eq.midBell, midBell->value);
    links.link<float>(r.eq.midGain, midGain->value);
    links.link<float>(r.eq.midQ, midQ->value);
    links.link<float>(r.eq.highBell, highBell->value);
    links.link<float>(r.eq.highGain, highGain->value);
    links.link<float>(r.eq.highQ, highQ->value);
    // One slot serves all four switches. It ignores the value it is given and reads every switch
    // again, because a band's state depends on two of them.
    for (auto* flag : { &r.eq.on, &r.eq.lowOn, &r.eq.midOn, &r.eq.highOn })
        links.keep(flag->changed.connect([this](bool v) { OnEnabledChanged(v); }));
    OnEnabledChanged(true);
}

// Enables or dims each band from the equaliser's switch and its own. With on true and midOn false,
// the three mid knobs are disabled at alpha 0.4 while the bands that are on stay at 1.0. Hidden
// knobs are set too, so a later swap shows them in the right state.
void EQControls::OnEnabledChanged(bool)
{
    auto& r = processingInUse(channelProcessing, hostedProcessing, hostedProcessingAvailable, hostedChannelSelected);
    const bool on = r.eq.on.get();
    const std::tuple<bool, juce::Component*, juce::Component*, juce::Component*> bands[] = {
        { on && r.eq.lowOn.get(), lowBell.get(), lowGain.get(), lowQ.get() },
        { on && r.eq.midOn.get(), midBell.get(), midGain.get(), midQ.get() },
        { on && r.eq.highOn.get(), highBell.get(), highGain.get(), highQ.get() },
    };
    for (const auto& [active, frequency, gain, q] : bands)
        for (juce::Component* c : { frequency, gain, q })
        {
            c->setEnabled(active);
            c->setAlpha(active ? 1.0f : 0.4f);
        }
}

// Mode 0 shows the gain and mode 1 the Q; another value would hide both. The mid and low slots
// follow the same rule.
void EQControls::OnHighModeChanged(EQParamMode mode)
{
    highGain->setVisible((int) mode == 0);
    highQ->setVisible((int) mode == 1);
}

void EQControls::OnMidModeChanged(EQParamMode mode)
{
    midGain->setVisible((int) mode == 0);
    midQ->setVisible((int) mode == 1);
}

void EQControls::OnLowModeChanged(EQParamMode mode)
{
    lowGain->setVisible((int) mode == 0);
    lowQ->setVisible((int) mode == 1);
}

// The target depends on the knob, not on the current mode: a gain knob asks for 1 and a Q knob for
// 0. Repeating the same request therefore writes the same mode again instead of swapping back.
std::pair<Property_Base<EQParamMode>*, int> EQControls::SwapOf(const juce::Component* c) const
{
    if (c == lowGain.get())
        return { &guiInfo.eqParamModeLow, 1 };
    if (c == lowQ.get())
        return { &guiInfo.eqParamModeLow, 0 };
    if (c == midGain.get())
        return { &guiInfo.eqParamModeMid, 1 };
    if (c == midQ.get())
        return { &guiInfo.eqParamModeMid, 0 };
    if (c == highGain.get())
        return { &guiInfo.eqParamModeHigh, 1 };
    if (c == highQ.get())
        return { &guiInfo.eqParamModeHigh, 0 };
    return { nullptr, 0 };
}

void EQControls::mouseDown(const juce::MouseEvent& e)
{
    // The captures are spelled out as copies because a lambda in C++17 cannot capture structured
    // bindings directly. A press on anything but these six knobs leaves flipFunction as it is, and
    // the timer runs all the same.
    if (const auto [mode, to] = SwapOf(e.originalComponent); mode != nullptr)
        flipFunction = [mode = mode, to = to] { mode->set((EQParamMode) to); };
    holdElapsedMs = 0;
    startTimer(tickMs);
}

void EQControls::mouseDrag(const juce::MouseEvent& e)
{
    // Rounded to the nearest whole pixel, halves to even.
    const float distance = e.getOffsetFromDragStart().toFloat().getDistanceFromOrigin();
    // An offset of (3, 4) is 5 pixels and keeps the hold alive; (4, 4) is about 5.66, rounds to 6
    // and cancels it.
    if (std::nearbyint(distance) < 6.0f)
        return;
    ResetMouseTimer();
}

void EQControls::mouseUp(const juce::MouseEvent&)
{
    ResetMouseTimer();
}

// Ends a hold completely: clearing flipFunction as well as the timer keeps a later press elsewhere
// from running the swap of this one.
void EQControls::ResetMouseTimer()
{
    stopTimer();
    holdElapsedMs = 0;
    flipFunction = [] {};
}

void EQControls::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (const auto [mode, to] = SwapOf(e.originalComponent); mode != nullptr)
        mode->set((EQParamMode) to);
}

// The count is tested before it is raised. It reaches 1020 on the 34th tick, so the 35th,
// nominally 1050 ms after the press, is the one that swaps.
void EQControls::timerCallback()
{
    if (holdElapsedMs >= holdMs)
    {
        stopTimer();
        holdElapsedMs = 0;
        // Run a copy: the swap hides the pressed knob, which may end the press and reset this.
        const auto flip = flipFunction;
        flip();
        return;
    }
    holdElapsedMs += tickMs;
}

void EQControls::resized()
{
    const int W = getWidth(), H = getHeight();
    const std::tuple<juce::Component*, juce::Component*, juce::Component*> rows[] = {
        { highBell.get(), highGain.get(), highQ.get() },
        { midBell.get(), midGain.get(), midQ.get() },
        { lowBell.get(), lowGain.get(), lowQ.get() },
    };
    int row = 0;
    for (const auto& [frequency, gain, q] : rows)
    {
        // Gain and Q get the same cell in column 1, so a swap needs no new layout.
        frequency->setBounds(channelKnobCell(W, H, 0, row));
        gain->setBounds(channelKnobCell(W, H, 1, row));
        q->setBounds(channelKnobCell(W, H, 1, row));
        ++row;
    }
}
