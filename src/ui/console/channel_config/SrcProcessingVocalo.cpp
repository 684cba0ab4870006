/*
 * Shows a channel's processing controls under a header bar and dims them while the bound channel
 * is bypassed. The base class supplies the controls; the constructor adds them, connects the
 * signals and applies the current mode. OnChannelChanged swaps the binding held in channel, then
 * calls valueChanged by hand, the same handler that serves later bypass changes and OnDialogShown.
 * Unbind has to run before channel is replaced or dropped, because it takes the listeners off the
 * old properties.
 */
#include "ui/console/channel_config/SrcProcessingVocalo.h"

#include "ui/kit/Fonts.h"

SrcProcessingVocalo::SrcProcessingVocalo(SyncMultiClient& c, Property_Base<int>& channelIdx,
                                         sigslot::signal_st<bool>& confirmDisable, sigslot::signal_st<>& reset,
                                         sigslot::signal_st<>& interact, SvSyncTypes::FxPresets& presets,
                                         Property_Base<ChannelProcessorType>& procType,
                                         Property_Base<BaseSessionInfo::UID>& device, Property_Base<int>& productId,
                                         Property_Base<bool>& onHostedInput, Property_Base<InputSourceType>& source,
                                         ProcessingProperties& channelRecord, ProcessingProperties& hostedRecord,
                                         Property_Base<bool>& supported, sigslot::signal_st<bool>& dialogVisible)
    : SrcProcessingBase(c, channelIdx, confirmDisable, reset, interact, presets, procType, device, productId,
                        onHostedInput, source, channelRecord, hostedRecord, supported)
{
    header.setEditable(false, false, false);
    header.setJustificationType(juce::Justification::centred);
    header.setColour(juce::Label::textColourId, juce::Colour(0xffffffff));
    header.setFont(makeAppFont(0, 1.0f).withPointHeight(15.0f));
    header.setText(juce::translate("Processing"), juce::dontSendNotification);
    header.setInterceptsMouseClicks(false, false);

    addAndMakeVisible(header);
    addAndMakeVisible(*advancedToggle);
    addChildComponent(*basicControls);
    addChildComponent(*advancedControls);
    addAndMakeVisible(*bypassButton);
    advancedToggle->addListener(this);
    // Set before the signals are connected, so this tab's handler does not run for it; the call
    // that ends the constructor shows the right view.
    if (mode.get() != Processing)
        mode.set(Processing);

    connections.emplace_back(mode.changed.connect([this](SrcProcMode m) { OnModeChanged(m); }));
    connections.emplace_back(advanced.changed.connect([this](bool a) { OnAdvancedChanged(a); }));
    connections.emplace_back(channelSet.dsp.processing.changed.connect([this](bool on) { SetProcessingEnabled(on); }));
    connections.emplace_back(dialogVisible.connect([this](bool shown) { OnDialogShown(shown); }));
    OnModeChanged(mode.get());
}

SrcProcessingVocalo::~SrcProcessingVocalo()
{
    // The signals go first, so none of these handlers can run while the tab is being taken apart.
    connections.clear();
    advancedToggle->removeListener(this);
    Unbind();
}

void SrcProcessingVocalo::Unbind()
{
    if (channel == nullptr)
        return;
    channel->channelBypassProcessing.removeListener(this);
    channel->channelAdvancedProcessing.removeListener(this);
    channel.reset();
}

void SrcProcessingVocalo::OnChannelChanged(int index)
{
    // An index outside 0 to 2, or another model, leaves the present binding in place instead of
    // clearing it.
    if (index < 0 || index > 2 || ! IsCurrentModel())
        return;
    Unbind();
    channel = ChannelView(index);
    // Listener lists hold each listener once.
    channel->channelBypassProcessing.addListener(this);
    channel->channelAdvancedProcessing.addListener(this);
    if (mode.get() != Processing)
        mode.set(Processing);
    // The listeners report later changes; this call brings the controls in line with the new
    // channel's current flag.
    valueChanged(channel->channelBypassProcessing);
}

void SrcProcessingVocalo::valueChanged(SyncPropertyBase<bool>& property)
{
    if (! IsCurrentModel() || channel == nullptr || &property != &channel->channelBypassProcessing)
        return;
    const bool bypassed = channel->channelBypassProcessing.get();
    for (auto& knob : basicControls->knobs)
        knob->setEnabled(! bypassed);
    // Equality means the look is in the wrong state: with both true, the pies are turned off and
    // the knobs repainted; bypassed true with drawValuePie false needs nothing.
    if (basicControls->knobLook->drawValuePie == bypassed)
    {
        basicControls->knobLook->drawValuePie = ! bypassed;
        basicControls->repaint();
    }
    basicControls->setAlpha(bypassed ? 0.4f : 1.0f);
    // The chain is updated even while hidden, so switching between knobs and chain needs no
    // further refresh.
    for (auto& b : advancedControls->chainButtons)
        b->setEnabled(! bypassed);
    advancedControls->setAlpha(bypassed ? 0.4f : 1.0f);
}

void SrcProcessingVocalo::OnDialogShown(bool shown)
{
    if (shown && IsCurrentModel() && channel != nullptr)
        valueChanged(channel->channelBypassProcessing);
}

void SrcProcessingVocalo::OnModeChanged(SrcProcMode m)
{
    // Both views have the same bounds, so at most one may be visible; a mode other than Processing
    // hides both.
    basicControls->setVisible(m == Processing && ! advanced.get());
    advancedControls->setVisible(m == Processing && advanced.get());
}

void SrcProcessingVocalo::buttonClicked(juce::Button* b)
{
    interaction();
    if (b == advancedToggle.get())
        ToggleAdvanced(channelSet);
}

void SrcProcessingVocalo::paint(juce::Graphics& g)
{
    if (! IsCurrentModel())
        return;
    juce::Path bar;
    bar.addRoundedRectangle(headerBounds.getX(), headerBounds.getY(), headerBounds.getWidth(), headerBounds.getHeight(),
                            4.0f, 4.0f, true, true, false, false);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff363636), 0.0f, headerBounds.getY(), juce::Colour(0xff0a0a0a),
                                           0.0f, headerBounds.getBottom(), false));
    g.fillPath(bar);
}

void SrcProcessingVocalo::resized()
{
    // The header is cut from the top, then the two rows from the bottom up, and the views get what
    // is left. At 300 x 400 the header ends at 46, "Advanced" starts at 354, the bypass button at
    // 308 with x 100 and width 100, and the views are 262 high. At a height of 100 the bypass row
    // shrinks to 8 and the views to 0.
    const int w = getWidth(), h = getHeight();
    const int E = std::min(h, 46);
    headerBounds = juce::Rectangle<int>(0, 0, w, E).toFloat();
    header.setBounds(0, 0, w, E);
    int R = h - E;
    const int A = std::min(R, 46);
    R -= A;
    advancedToggle->setBounds(0, E + R, w, A);
    const int B = std::min(R, 46);
    R -= B;
    bypassButton->setBounds(w / 3, E + R, std::max(0, w - 2 * (w / 3)), B);
    basicControls->setBounds(0, E, w, R);
    advancedControls->setBounds(0, E, w, R);
}
