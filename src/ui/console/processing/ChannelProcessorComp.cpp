/*
 * Assembles the channel processing editor: a selector, power switches, and a control panel and a
 * graph for each processor. Update chooses between the channel's and the hosted device's
 * processing and ties the graphs to it; it runs again when a hosted flag or the selected processor
 * changes. Connections that depend on that choice live in binding and are replaced by each Update;
 * those that last as long as the editor live in lifeLinks. UpdateVisibility decides what is seen.
 * The constructor does not call Update, so binding is empty until its first run.
 */
#include "ui/console/processing/ChannelProcessorComp.h"

#include "ui/console/ConsoleSvg.h"
#include "ui/console/processing/ChannelRotaryStyle.h"

#include <cmath>

namespace {

// The wordmark of the logo plate, 136 x 16 in one colour.
const char* const sorvikWordmarkSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="136" height="16" viewBox="0 0 136 16">
<g fill="#C2D500">
<path d="M4 0h10v3H4.5a1.5 1.5 0 0 0 0 3H10a5 5 0 0 1 0 10H0v-3h10a2 2 0 0 0 0-4H4.5A4.5 4.5 0 0 1 4 0z"/>
<path d="M24 0h6a4 4 0 0 1 4 4v8a4 4 0 0 1-4 4h-6a4 4 0 0 1-4-4V4a4 4 0 0 1 4-4zm0.5 3a1.5 1.5 0 0 0-1.5 1.5v7a1.5 1.5 0 0 0 1.5 1.5h5a1.5 1.5 0 0 0 1.5-1.5v-7A1.5 1.5 0 0 0 29.5 3z"/>
<path d="M40 0h9a4 4 0 0 1 0 8.5l4 7.5h-3.4l-3.7-7H43v7h-3zm3 3v3.5h6a1.75 1.75 0 0 0 0-3.5z"/>
<path d="M58 0h3.2l4.3 11.5L69.8 0H73l-6 16h-3z"/>
<path d="M78 0h3v16h-3zM86 0h3v6.5L96 0h4l-7.2 7 7.7 9h-4l-5.7-6.8L89 11.4V16h-3z"/>
</g></svg>)";

// Feeds `input` from `field`: the input takes the field's value now and every later one.
template <typename T>
void feedGraph(std::vector<sigslot::scoped_connection>& into, Property_Base<T>& field, Property_Base<T>& input)
{
    // The first value is copied by hand because the signal reports later changes only. The lambda
    // keeps a reference to input, so the connections in the given list have to be gone before
    // input is destroyed.
    input.set(field.get());
    into.emplace_back(field.changed.connect([&input](const T& v) { input.setAlways(v); }));
}

} // namespace

ChannelProcessorComp::ChannelProcessorComp(Property_Base<ChannelProcessorType>& selected, SyncMultiClient& client,
                                           Property_Base<int>& channelIndex, sigslot::signal_st<>& mouseDown,
                                           Property_Base<bool>& stereoChannelSelected, GUIInfo& guiInfo,
                                           Property_Base<bool>& channelSelected, ProcessingProperties& channel,
                                           ProcessingProperties& hosted, Property_Base<bool>& available,
                                           Property_Base<bool>& hpf60)
    : channelProcessing(channel), hostedProcessing(hosted), selectedProcessor(selected), mouseDownSignal(mouseDown),
      hostedChannelSelected(channelSelected), hostedProcessingAvailable(available), hostedHpf60(hpf60)
{
    selector = std::make_unique<ChanProcSelector>(selectedProcessor, channelIndex, available, channelSelected);
    processorPower = std::make_unique<ProcessorPower>(selectedProcessor, channel, hosted, available, channelSelected);
    eqPower = std::make_unique<EQPower>(selectedProcessor, channel, hosted, available, channelSelected);
    highPassControls = std::make_unique<HighPassControls>(channelIndex, channelSelected, channel, hosted, available, hpf60);
    deEssControls = std::make_unique<DeEssControls>(channel, hosted, available, channelSelected);
    noiseGateControls = std::make_unique<NoiseGateControls>(client, channel, hosted, available, channelSelected);
    compressorControls = std::make_unique<CompressorControls>(channel, hosted, available, channelSelected);
    eqControls = std::make_unique<EQControls>(guiInfo, channel, hosted, available, channelSelected);
    exciterControls = std::make_unique<ExciterControls>(channel, hosted, available, channelSelected);
    panningControls = std::make_unique<PanningControls>(stereoChannelSelected, channel, hosted, available, channelSelected);
    highPassGraph = std::make_unique<HighPassGraph>(graphColour);
    deesserGraph = std::make_unique<DeesserGraph>(graphColour);
    noiseGateGraph = std::make_unique<NoiseGateGraph>(graphColour);
    compressorGraph = std::make_unique<CompressorGraph>(graphColour);
    eqGraph = std::make_unique<EqGraph>(graphColour);
    exciterGraph = std::make_unique<ExciterGraphNonAudio>(channel, hosted, available, channelSelected);
    panningGraph = std::make_unique<PanningGraph>(graphColour);

    wordmark = consoleSvg(sorvikWordmarkSvg);
    setDescription("Sorvik");

    addAndMakeVisible(*selector);
    for (juce::Component* c : { (juce::Component*) processorPower.get(), (juce::Component*) eqPower.get(),
                                (juce::Component*) highPassControls.get(), (juce::Component*) deEssControls.get(),
                                (juce::Component*) noiseGateControls.get(), (juce::Component*) compressorControls.get(),
                                (juce::Component*) eqControls.get(), (juce::Component*) exciterControls.get(),
                                (juce::Component*) panningControls.get() })
        addChildComponent(*c);
    // The graphs are among these, so they have to exist by now although they become children
    // further down. With true as the second argument, presses on controls nested inside the panels
    // arrive here as well.
    for (auto* c : pressedChildren())
        c->addMouseListener(this, true);

    // Both flags decide which processing is edited, so a change of either binds everything anew.
    availableConnection = hostedProcessingAvailable.changed.connect([this](bool) { Update(); });
    hostedConnection = hostedChannelSelected.changed.connect([this](bool) { Update(); });

    // The mirrors feed their graphs for the editor's whole life.
    feedGraph(lifeLinks, gateThreshold, noiseGateGraph->threshold);
    feedGraph(lifeLinks, gateHysteresis, noiseGateGraph->hysteresis);
    feedGraph(lifeLinks, compressorThreshold, compressorGraph->threshold);
    feedGraph(lifeLinks, compressorRatio, compressorGraph->ratio);
    feedGraph(lifeLinks, compressorGain, compressorGraph->makeupGain);
    compressorGraph->showLevelDot = false;
    feedGraph(lifeLinks, stereoChannelSelected, panningGraph->stereo);

    addAndMakeVisible(*highPassGraph);
    for (juce::Component* c : { (juce::Component*) noiseGateGraph.get(), (juce::Component*) compressorGraph.get(),
                                (juce::Component*) deesserGraph.get(), (juce::Component*) eqGraph.get(),
                                (juce::Component*) exciterGraph.get(), (juce::Component*) panningGraph.get() })
        addChildComponent(*c);

    styleDeactivatedLabel(deactivatedLabel);
    addChildComponent(deactivatedLabel);

    processorConnection = selectedProcessor.changed.connect([this](ChannelProcessorType) {
        Update();
        UpdateVisibility();
    });
}

ChannelProcessorComp::~ChannelProcessorComp()
{
    // The signals that can call Update are cut first, so nothing can bind again after Disconnect.
    // The listeners and lifeLinks then go while the children and graphs they refer to still exist.
    availableConnection.disconnect();
    hostedConnection.disconnect();
    processorConnection.disconnect();
    Disconnect();
    for (auto* c : pressedChildren())
        c->removeMouseListener(this);
    lifeLinks.clear();
}

// What is listed here gets the mouse listener in the constructor and loses it in the destructor; a
// new panel or graph has to be added for its presses to be reported.
std::vector<juce::Component*> ChannelProcessorComp::pressedChildren() const
{
    return { selector.get(),           processorPower.get(),   eqPower.get(),       highPassControls.get(),
             deEssControls.get(),      noiseGateControls.get(), compressorControls.get(), eqControls.get(),
             exciterControls.get(),    panningControls.get(),  highPassGraph.get(), deesserGraph.get(),
             noiseGateGraph.get(),     compressorGraph.get(),  eqGraph.get(),       exciterGraph.get(),
             panningGraph.get() };
}

void ChannelProcessorComp::Disconnect()
{
    binding.clear();
}

void ChannelProcessorComp::Update()
{
    // Without this, every run would add a further set of connections, and the graphs would go on
    // following the processing that is no longer edited.
    Disconnect();
    const bool hosted = editsHostedProcessing(hostedProcessingAvailable, hostedChannelSelected);
    auto& s = hosted ? hostedProcessing : channelProcessing;

    if (hosted)
    {
        // The hosted high-pass frequency is derived from switches: 60 with hostedHpf60, otherwise
        // 75 or 150 from the presets. It is settled here, before the graph takes its frequency
        // below, so the graph starts with the derived value.
        if (hostedHpf60.get())
            hostedProcessing.hpf.frequency.set(60.0f);
        else
        {
            binding.emplace_back(hostedProcessing.hpf.lowerOn.changed.connect([this](bool v) { OnHostedHpfPresetChanged(v); }));
            binding.emplace_back(hostedProcessing.hpf.higherOn.changed.connect([this](bool v) { OnHostedHpfPresetChanged(v); }));
            OnHostedHpfPresetChanged(false);
        }
    }

    feedGraph<float>(binding, s.hpf.frequency, highPassGraph->frequency);
    feedGraph<float>(binding, s.hpf.slope, highPassGraph->slope);
    feedGraph<bool>(binding, s.deesser.on, deesserGraph->enabled);
    feedGraph<float>(binding, s.deesser.threshold, deesserGraph->threshold);
    feedGraph<float>(binding, s.deesser.ratio, deesserGraph->ratio);
    feedGraph<float>(binding, s.deesser.frequency, deesserGraph->frequency);

    // The gate and the compressor change as whole parameter sets, while their graphs take single
    // values. The handlers split each set into the mirror properties, which lifeLinks pass on to
    // the graphs.
    binding.emplace_back(s.fx.noiseGate.changed.connect([this](const NoiseGateParams& p) { OnNoiseGateChanged(p); }));
    binding.emplace_back(s.fx.compressor.changed.connect([this](const CompressorParams& p) { OnCompressorChanged(p); }));

    feedGraph<bool>(binding, s.eq.lowOn, eqGraph->lowEnabled);
    feedGraph<float>(binding, s.eq.lowShelf, eqGraph->lowFrequency);
    feedGraph<float>(binding, s.eq.lowQ, eqGraph->lowQ);
    feedGraph<float>(binding, s.eq.lowGain, eqGraph->lowGain);
    feedGraph<bool>(binding, s.eq.midOn, eqGraph->midEnabled);
    feedGraph<float>(binding, s.eq.midBell, eqGraph->midFrequency);
    feedGraph<float>(binding, s.eq.midQ, eqGraph->midQ);
    feedGraph<float>(binding, s.eq.midGain, eqGraph->midGain);
    feedGraph<bool>(binding, s.eq.highOn, eqGraph->highEnabled);
    feedGraph<float>(binding, s.eq.highBell, eqGraph->highFrequency);
    feedGraph<float>(binding, s.eq.highQ, eqGraph->highQ);
    feedGraph<float>(binding, s.eq.highGain, eqGraph->highGain);

    // Pans are taken from the channel and not from s, even while the hosted processing is edited.
    for (auto* pan : { &channelProcessing.pan, &channelProcessing.panLeft, &channelProcessing.panRight })
        binding.emplace_back(pan->changed.connect([this](float) { RefreshPanningGraph(); }));

    // Takes any arguments, so one handler fits signals that carry a bool and those that carry a
    // parameter set.
    const auto visibility = [this](auto&&...) { UpdateVisibility(); };
    binding.emplace_back(s.hpf.on.changed.connect(visibility));
    binding.emplace_back(s.deesser.on.changed.connect(visibility));
    binding.emplace_back(s.fx.noiseGate.changed.connect(visibility));
    binding.emplace_back(s.fx.compressor.changed.connect(visibility));
    binding.emplace_back(s.fx.exciter.changed.connect(visibility));
    binding.emplace_back(s.fx.bassEnhancer.changed.connect(visibility));
    binding.emplace_back(s.eq.on.changed.connect(visibility));
    if (! hosted)
        binding.emplace_back(channelProcessing.panOn.changed.connect(visibility));

    // The connections above report later changes only, so the mirrors are brought up to date by
    // hand; otherwise the graphs would keep the values of the processing edited before.
    gateThreshold.set(s.fx.noiseGate.get().threshold);
    gateHysteresis.set(s.fx.noiseGate.get().hysteresis);
    const auto compressor = s.fx.compressor.get();
    compressorThreshold.set(compressor.threshold);
    compressorRatio.set(compressor.ratio);
    compressorGain.set(compressor.gain);

    if (! hosted)
        RefreshPanningGraph();
    UpdateVisibility();
}

void ChannelProcessorComp::OnNoiseGateChanged(const NoiseGateParams& p)
{
    gateThreshold.set(p.threshold);
    gateHysteresis.set(p.hysteresis);
}

void ChannelProcessorComp::OnCompressorChanged(const CompressorParams& p)
{
    compressorThreshold.set(p.threshold);
    compressorRatio.set(p.ratio);
    compressorGain.set(p.gain);
}

void ChannelProcessorComp::OnHostedHpfPresetChanged(bool)
{
    // The presets count only while the hosted processing is edited. lowerOn is asked first and
    // wins if both are on, giving 75; with neither on the frequency stays as it is.
    if (! editsHostedProcessing(hostedProcessingAvailable, hostedChannelSelected))
        return;
    if (hostedProcessing.hpf.lowerOn.get())
        hostedProcessing.hpf.frequency.set(75.0f);
    else if (hostedProcessing.hpf.higherOn.get())
        hostedProcessing.hpf.frequency.set(150.0f);
}

void ChannelProcessorComp::RefreshPanningGraph()
{
    // All three are copied, whichever pan has changed. One that is skipped leaves its graph input
    // at the value it had.
    const std::pair<float, Property_Base<float>*> pans[] = { { channelProcessing.pan.get(), &panningGraph->pan },
                                                             { channelProcessing.panLeft.get(), &panningGraph->leftPan },
                                                             { channelProcessing.panRight.get(), &panningGraph->rightPan } };
    // A pan beyond the scale, or one that is no number, is not drawn.
    for (const auto& [value, input] : pans)
        if (std::isfinite(value) && value >= 0.0f && value <= 1.0f)
            input->set(value);
}

void ChannelProcessorComp::UpdateVisibility()
{
    const auto t = selectedProcessor.get();
    auto& s = processingInUse(channelProcessing, hostedProcessing, hostedProcessingAvailable, hostedChannelSelected);

    highPassControls->setVisible(t == ChannelProcessorType::highPass);
    deEssControls->setVisible(t == ChannelProcessorType::deEsser);
    noiseGateControls->setVisible(t == ChannelProcessorType::noiseGate);
    compressorControls->setVisible(t == ChannelProcessorType::compressor);
    eqControls->setVisible(t == ChannelProcessorType::equaliser);
    exciterControls->setVisible(t == ChannelProcessorType::exciter);
    panningControls->setVisible(t == ChannelProcessorType::panning);
    // The equaliser has a power section of its own; for every other value, none included,
    // processorPower is shown.
    processorPower->setVisible(t != ChannelProcessorType::equaliser);
    eqPower->setVisible(t == ChannelProcessorType::equaliser);

    // Most graphs need their processor to be both selected and on. The exciter's needs just the
    // selection, and the panning's asks the channel's own switch even while the hosted processing
    // is edited.
    highPassGraph->setVisible(t == ChannelProcessorType::highPass && s.hpf.on.get());
    deesserGraph->setVisible(t == ChannelProcessorType::deEsser && s.deesser.on.get());
    const bool gate = t == ChannelProcessorType::noiseGate && s.fx.noiseGate.get().enabled;
    noiseGateGraph->shown.set(gate);
    noiseGateGraph->setVisible(gate);
    compressorGraph->setVisible(t == ChannelProcessorType::compressor && s.fx.compressor.get().enabled);
    eqGraph->setVisible(t == ChannelProcessorType::equaliser && s.eq.on.get());
    exciterGraph->setVisible(t == ChannelProcessorType::exciter);
    panningGraph->setVisible(t == ChannelProcessorType::panning && channelProcessing.panOn.get());

    // isVisible gives a component's own flag, whether or not its parents are on screen, so this
    // also works while the editor is hidden. With the de-esser selected but off, all the flags are
    // false and the label takes the graph's place.
    bool anyGraph = false;
    for (juce::Component* g : { (juce::Component*) highPassGraph.get(), (juce::Component*) deesserGraph.get(),
                                (juce::Component*) noiseGateGraph.get(), (juce::Component*) compressorGraph.get(),
                                (juce::Component*) eqGraph.get(), (juce::Component*) exciterGraph.get(),
                                (juce::Component*) panningGraph.get() })
        anyGraph = anyGraph || g->isVisible();
    deactivatedLabel.setVisible(! anyGraph);
}

void ChannelProcessorComp::mouseDown(const juce::MouseEvent&)
{
    // Reached by presses on the editor itself and, through the listeners, by those on its
    // children.
    mouseDownSignal();
}

void ChannelProcessorComp::resized()
{
    const int w = getWidth(), h = getHeight();
    // The lowest 32 pixels stay outside the face, and a band of 8 lies above it. At a height of
    // 346, R is 314 and the face covers 8 to 314.
    const int R = h - std::min(h, 32);
    const int b = std::min(R, 8);
    band = { 0, 0, w, b };
    face = { 0, b, w, R - b };
    // The left and the power column take their widths first; the controls get the remainder C,
    // which is 0 when the editor is too narrow.
    const int L = std::min(w, leftColumnWidth);
    const int M = std::min(w - L, powerColumnWidth);
    const int C = w - L - M;
    logoBox = { L / 2 - 79, b, 158, 33 };

    // k is kept free above the selector and below the display. With the face 306 high, H is 291:
    // the display sits at the bottom, from 8 + 291 - 237 = 62 to 299, while the selector starts at
    // 23.
    const int k = std::min(face.getHeight(), 15);
    const int H = face.getHeight() - k;
    const int displayH = std::min(H, 237);
    // The width is what two equal margins leave, which keeps the box centred: an L of 301 gives
    // margins of 33 and a width of 235.
    const int displayX = (L - 234) / 2;
    displayBox = { displayX, b + H - displayH, L - 2 * displayX, displayH };

    processorPower->setBounds(L, b, M, R - b);
    eqPower->setBounds(L, b, M, R - b);

    const int g = std::min(C, 11);
    const int Cp = C - g;
    const int selectorX = (Cp - 338) / 2;
    selector->setBounds(L + M + g + selectorX, b + k, Cp - 2 * selectorX, std::min(H, 44));
    // Runs from the selector's bottom to the face's, 67 to 314 at a height of 346. The panels can
    // share these bounds because at most one is visible.
    const juce::Rectangle<int> panels(L + M + g, selector->getBottom(), Cp, std::max(0, face.getBottom() - selector->getBottom()));
    for (juce::Component* c : { (juce::Component*) highPassControls.get(), (juce::Component*) deEssControls.get(),
                                (juce::Component*) noiseGateControls.get(), (juce::Component*) compressorControls.get(),
                                (juce::Component*) eqControls.get(), (juce::Component*) exciterControls.get(),
                                (juce::Component*) panningControls.get() })
        c->setBounds(panels);

    // The label gets the same box as the graphs, since it stands in for them.
    for (juce::Component* c : { (juce::Component*) highPassGraph.get(), (juce::Component*) deesserGraph.get(),
                                (juce::Component*) noiseGateGraph.get(), (juce::Component*) compressorGraph.get(),
                                (juce::Component*) eqGraph.get(), (juce::Component*) exciterGraph.get(),
                                (juce::Component*) panningGraph.get(), (juce::Component*) &deactivatedLabel })
        c->setBounds(displayBox);

    const float l = (float) leftColumnWidth;
    rails.build(l, (float) powerColumnWidth, 0.0f, 314.0f, (float) R);
}

void ChannelProcessorComp::paint(juce::Graphics& g)
{
    // The face goes first, as the rest is drawn on top of it. The black display box can be painted
    // here because JUCE draws the children, graphs and label included, after this method.
    rack::paintFace(g, getLocalBounds().toFloat(), face, band);
    rails.paint(g);
    rack::paintLogoPlate(g, logoBox, wordmark.get());
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(displayBox.toFloat(), 7.0f);
}
