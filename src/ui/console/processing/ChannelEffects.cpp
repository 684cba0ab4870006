/*
 * Binds an echo and a reverb editor to the current console channel and shows at most one of them.
 * Each editor follows the channel property by itself and swaps its effects object whenever a
 * channel of 0 or more arrives; the page reacts to the effect choice by changing visibility. Done
 * writes None to that same choice, and the signal then hides both editors while a channel is
 * chosen.
 */
#include "ui/console/processing/ChannelEffects.h"

#include "console/PadEffects.h"
#include "console/SvIds.h"
#include "ui/kit/Fonts.h"

ChannelEcho::ChannelEcho(SyncMultiClient& client, Property_Base<int>& channel)
    : EchoControls(false), treeClient(client)
{
    channelConnection = channel.changed.connect([this](int c) { BindToChannel(c); });
    BindToChannel(channel.get());
}

ChannelEcho::~ChannelEcho()
{
    // Cut first, so that no channel change can bind anew during the teardown.
    channelConnection.disconnect();
    UnbindEffects();
}

void ChannelEcho::BindToChannel(int channel)
{
    if (channel < 0)
        return;
    // The controls are detached before effects takes the new object, as the assignment alone would
    // drop the old one while they are still attached to it.
    UnbindEffects();
    effects = std::make_shared<SvSyncEffects::Echo<false>>(treeClient, SyncPath { SvIds::EFFECTS_PARAMETERS }, channel);
    attach(*effects);
}

void ChannelEcho::UnbindEffects()
{
    // In this order, since the controls were attached to the very object that reset lets go.
    detach();
    effects.reset();
}

ChannelReverb::ChannelReverb(SyncMultiClient& client, Property_Base<int>& channel)
    // The high cut's description reads as its caption does.
    : ReverbControls({ "Level", "Low Cut", "High Cut", "Size Slider" }), treeClient(client)
{
    channelConnection = channel.changed.connect([this](int c) { BindToChannel(c); });
    BindToChannel(channel.get());
}

ChannelReverb::~ChannelReverb()
{
    channelConnection.disconnect();
    UnbindEffects();
}

void ChannelReverb::BindToChannel(int channel)
{
    if (channel < 0)
        return;
    UnbindEffects();
    effects
        = std::make_shared<SvSyncEffects::Reverb<false>>(treeClient, SyncPath { SvIds::EFFECTS_PARAMETERS }, channel);
    attach(*effects);
}

void ChannelReverb::UnbindEffects()
{
    detach();
    effects.reset();
}

ChannelEffects::DoneButton::DoneButton() : juce::Button({})
{
    setOpaque(false);
    label.setOpaque(false);
    label.setEditable(false, false, false);
    label.setInterceptsMouseClicks(false, false);
    label.setColour(juce::Label::textColourId, juce::Colour(0xFFFFFFFF));
    label.setJustificationType(juce::Justification::centred);
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(12.0f));
    label.setText(juce::translate("Done"), juce::dontSendNotification);
    // Read by screen readers by the text it draws.
    setTitle(label.getText());
    addAndMakeVisible(label);
}

void ChannelEffects::DoneButton::resized()
{
    label.setBounds(getLocalBounds());
}

void ChannelEffects::DoneButton::paintButton(juce::Graphics& g, bool, bool down)
{
    g.setColour(juce::Colour(0xFF000000));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 3.0f);
    if (down)
    {
        g.setColour(juce::Colour(0x1AFFFFFF));
        g.fillRoundedRectangle(getLocalBounds().toFloat(), 3.0f);
    }
}

ChannelEffects::ChannelEffects(SyncMultiClient& client, Property_Base<int>& channelIndex,
                               Property_Base<ChannelFXTypes>& fxType)
    : channel(channelIndex)
{
    echo = std::make_unique<ChannelEcho>(client, channel);
    reverb = std::make_unique<ChannelReverb>(client, channel);
    doneButton = std::make_unique<DoneButton>();
    setOpaque(false);
    addChildComponent(*echo);
    addChildComponent(*reverb);
    doneButton->onClick = [&fxType] { fxType.set(ChannelFXTypes::None); };
    addAndMakeVisible(*doneButton);
    // There is no first call here, unlike in the channel bindings above, so both editors stay
    // hidden until the choice changes.
    fxTypeConnection = fxType.changed.connect([this](ChannelFXTypes t) { OnFXTypeChanged(t); });
}

ChannelEffects::~ChannelEffects()
{
    fxTypeConnection.disconnect();
    doneButton.reset();
    reverb.reset();
    echo.reset();
}

void ChannelEffects::OnFXTypeChanged(ChannelFXTypes t)
{
    // Without a channel the visibility stays as it was, whatever the choice.
    if (channel.get() < 0)
        return;
    echo->setVisible(t == ChannelFXTypes::Echo);
    reverb->setVisible(t == ChannelFXTypes::Reverb);
}

void ChannelEffects::resized()
{
    const int w = getWidth(), h = getHeight();
    const int b = std::min(h, 244);
    echo->setBounds(0, 0, w, b);
    reverb->setBounds(0, 0, w, b);
    // Centred in what is left below the editors: at 500 by 300 that is 56 pixels high, so the
    // button goes to x 191 and y 244 + 8 = 252.
    doneButton->setBounds((w - 118) / 2, b + (h - b - 39) / 2, 118, 39);
}
