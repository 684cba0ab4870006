// The processing editor of one console channel, one processor at a time, drawn like a piece of
// rack hardware (760 x 335 where its owner has the room): on the left the logo plate and a black
// display with the graph of the processor on show, in the middle its power column, on the right
// the processor selector above the processor's panel.
//
// Nothing here talks to the console: every value is a field of one of the property engine's two
// processing records, the selected channel's and the hosted device's, which the bridges carry
// to and from the console tree. The editor edits the record in use (ChannelRotaryStyle.h);
// panning is always the channel's. The engine keeps both records on the selected channel and the
// hosted device, so the editor binds again only when the processor on show or the choice of
// record changes (Update). A switched-off processor keeps its panel, dimmed, and its graph gives
// way to "Deactivated".
//
// The graphs follow the record in use: the high-pass, de-esser and equaliser graphs are fed
// field by field; the gate and compressor graphs through five mirror values filled from their
// structures; the panning graph from the channel's pans (a pan above 1 is not passed on).
#pragma once

#include "core/Property_Base.h"
#include "session/ConsoleRecords.h"
#include "session/ProcessingProperties.h"
#include "transport/SyncMultiClient.h"
#include "ui/console/processing/ChanProcSelector.h"
#include "ui/console/processing/ChannelProcessorType.h"
#include "ui/console/processing/CompressorControls.h"
#include "ui/console/processing/DeEssControls.h"
#include "ui/console/processing/EQControls.h"
#include "ui/console/processing/EQPower.h"
#include "ui/console/processing/ExciterControls.h"
#include "ui/console/processing/ExciterGraphNonAudio.h"
#include "ui/console/processing/HighPassControls.h"
#include "ui/console/processing/NoiseGateControls.h"
#include "ui/console/processing/PanningControls.h"
#include "ui/console/processing/ProcessorPower.h"
#include "ui/console/processing/RackArtwork.h"
#include "ui/processing/CompressorGraph.h"
#include "ui/processing/DeesserGraph.h"
#include "ui/processing/EqGraph.h"
#include "ui/processing/HighPassGraph.h"
#include "ui/processing/NoiseGateGraph.h"
#include "ui/processing/PanningGraph.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ChannelProcessorComp : public juce::Component
{
public:
    ChannelProcessorComp(Property_Base<ChannelProcessorType>& selectedProcessor, SyncMultiClient& client,
                         Property_Base<int>& channelIndex, sigslot::signal_st<>& mouseDownSignal,
                         Property_Base<bool>& stereoChannelSelected, GUIInfo& guiInfo,
                         Property_Base<bool>& hostedChannelSelected, ProcessingProperties& channelProcessing,
                         ProcessingProperties& hostedProcessing, Property_Base<bool>& hostedProcessingAvailable,
                         Property_Base<bool>& hostedHpf60);
    ~ChannelProcessorComp() override;

    void UpdateVisibility();
    void Update();
    void Disconnect();
    void OnNoiseGateChanged(const NoiseGateParams& p);
    void OnCompressorChanged(const CompressorParams& p);
    void OnHostedHpfPresetChanged(bool);
    void RefreshPanningGraph();

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    // Between the gate and compressor structures and their graphs.
    Property_Base<float> gateThreshold { -45.0f }, gateHysteresis { 0.2f };
    Property_Base<float> compressorThreshold { -20.0f }, compressorRatio { 2.0f }, compressorGain { 2.0f };

    ProcessingProperties& channelProcessing;
    ProcessingProperties& hostedProcessing;
    Property_Base<ChannelProcessorType>& selectedProcessor;
    sigslot::signal_st<>& mouseDownSignal;
    Property_Base<bool>& hostedChannelSelected;
    Property_Base<bool>& hostedProcessingAvailable;
    Property_Base<bool>& hostedHpf60;
    const juce::Colour graphColour { 0xffbdff00u };

    std::unique_ptr<ChanProcSelector> selector;
    std::unique_ptr<ProcessorPower> processorPower;
    std::unique_ptr<EQPower> eqPower;
    std::unique_ptr<HighPassControls> highPassControls;
    std::unique_ptr<DeEssControls> deEssControls;
    std::unique_ptr<NoiseGateControls> noiseGateControls;
    std::unique_ptr<CompressorControls> compressorControls;
    std::unique_ptr<EQControls> eqControls;
    std::unique_ptr<ExciterControls> exciterControls;
    std::unique_ptr<PanningControls> panningControls;
    std::unique_ptr<HighPassGraph> highPassGraph;
    std::unique_ptr<DeesserGraph> deesserGraph;
    std::unique_ptr<NoiseGateGraph> noiseGateGraph;
    std::unique_ptr<CompressorGraph> compressorGraph;
    std::unique_ptr<EqGraph> eqGraph;
    std::unique_ptr<ExciterGraphNonAudio> exciterGraph;
    std::unique_ptr<PanningGraph> panningGraph;
    juce::Label deactivatedLabel;
    std::unique_ptr<juce::Drawable> wordmark;

    const int leftColumnWidth = 277;
    const int powerColumnWidth = 109;
    juce::Rectangle<int> face, band, logoBox, displayBox;
    rack::Rails rails;

private:
    // The seventeen children a press on which tells the owner.
    std::vector<juce::Component*> pressedChildren() const;

    // The binding Update makes and Disconnect drops.
    std::vector<sigslot::scoped_connection> binding;
    // For the editor's life: the mirrors' links to the graphs and the stereo link.
    std::vector<sigslot::scoped_connection> lifeLinks;
    sigslot::scoped_connection availableConnection, hostedConnection, processorConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelProcessorComp)
};
