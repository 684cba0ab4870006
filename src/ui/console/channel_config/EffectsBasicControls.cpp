/*
 * Holds a reverb view and an echo view for each channel and shows the selected channel's two
 * switches on a pair of round buttons. Switch changes and channel changes both end in
 * UpdateEffectButtons, which reads the current values again and ignores what the notification
 * carried. Presses go outward: a click sets openEffect, and a press on the page or its buttons
 * fires the interaction signal.
 */
#include "ui/console/channel_config/EffectsBasicControls.h"

#include "console/SvIds.h"
#include "ui/console/channel_config/ChannelConfigArtwork.h"
#include "ui/kit/Fonts.h"

namespace {

void setUpEffectLabel(juce::Label& label, const char* text)
{
    label.setEditable(false, false, false);
    label.setJustificationType(juce::Justification::centred);
    label.setColour(juce::Label::textColourId, juce::Colour(0xffffffff));
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(16.0f));
    label.setText(juce::translate(text), juce::dontSendNotification);
}

} // namespace

EffectsBasicControls::EffectsBasicControls(SyncMultiClient& client, Property_Base<int>& channel,
                                           Property_Base<ChannelFXTypes>& openEffect, sigslot::signal_st<>& interact)
    : channelIndex(channel), interaction(interact)
{
    const SyncPath path { SvIds::EFFECTS_PARAMETERS };
    for (int i = 0; i < channels; ++i)
    {
        // Views are pushed in channel order, so a vector position is the channel index
        // UpdateEffectButtons looks up.
        reverbSets.push_back(std::make_unique<SvSyncEffects::Reverb<false>>(client, path, i));
        reverbSets.back()->reverbOn.addListener(this);
        echoSets.push_back(std::make_unique<SvSyncEffects::Echo<false>>(client, path, i));
        echoSets.back()->echoOn.addListener(this);
    }

    setUpEffectLabel(echoLabel, "Echo");
    setUpEffectLabel(reverbLabel, "Reverb");
    addAndMakeVisible(echoLabel);
    addAndMakeVisible(reverbLabel);

    const auto setUpButton = [this](std::unique_ptr<DeviceConfigButton>& button, const juce::Label& label,
                                    std::unique_ptr<juce::Drawable> icon, float w, float h,
                                    std::function<void()> click) {
        button = std::make_unique<DeviceConfigButton>();
        button->setDescription(label.getText());
        button->activeColour = juce::Colour(0xffffffff);
        button->repaint();
        button->inactiveColour = juce::Colour(0x00000000);
        button->repaint();
        button->icon = std::move(icon);
        button->iconSize = { w, h };
        button->resized();
        button->onClick = std::move(click);
        // Passes presses on the button and its children to mouseDown below as well.
        button->addMouseListener(this, true);
        addAndMakeVisible(*button);
    };
    setUpButton(echoButton, echoLabel, chanconfig::echoIcon(), 32.0f, 24.0f,
                [&openEffect] { openEffect.set(ChannelFXTypes::Echo); });
    setUpButton(reverbButton, reverbLabel, chanconfig::reverbIcon(), 33.0f, 26.0f,
                [&openEffect] { openEffect.set(ChannelFXTypes::Reverb); });

    // Both buttons must exist by now, since the handler dereferences them. The direct call fills
    // in the starting state, which no change signal would report.
    channelConnection = channelIndex.changed.connect([this](int) { UpdateEffectButtons(); });
    UpdateEffectButtons();
}

EffectsBasicControls::~EffectsBasicControls()
{
    // The signal and listeners go first, so no late notification can reach UpdateEffectButtons
    // once the buttons are gone.
    channelConnection.disconnect();
    for (auto& e : echoSets)
        e->echoOn.removeListener(this);
    for (auto& r : reverbSets)
        r->reverbOn.removeListener(this);
    echoButton.reset();
    reverbButton.reset();
}

void EffectsBasicControls::UpdateEffectButtons()
{
    const int i = channelIndex.get();
    // The dialog's channels are 0 to 8; any other index (none, or a console's stray value) shows
    // nothing new.
    if (i < 0 || i >= channels)
        return;
    echoButton->active = echoSets[(size_t) i]->echoOn.get();
    echoButton->repaint();
    reverbButton->active = reverbSets[(size_t) i]->reverbOn.get();
    reverbButton->repaint();
}

void EffectsBasicControls::valueChanged(SyncPropertyBase<bool>&)
{
    UpdateEffectButtons();
}

void EffectsBasicControls::mouseDown(const juce::MouseEvent&)
{
    interaction();
}

void EffectsBasicControls::resized()
{
    const int w = getWidth(), h = getHeight();
    const int left = std::min(w / 2, w), right = w - left;
    const int y = (h - 80) / 2;

    // Each box keeps 25 pixels from the middle. At 400 wide, inner is 175 and the echo box runs
    // from 95 to 175; the reverb box starts at 225.
    const int inner = left - std::min(left, 25);
    const int e = std::min(inner, 80);
    const int echoBox = inner - e;
    // The button stays 80 wide even over a narrower box: for a box of 60 it starts 10 pixels
    // further left, which keeps it centred.
    echoButton->setBounds(echoBox - (80 - e) / 2, y, 80, 80);

    const int reverbBox = left + std::min(right, 25);
    const int r = std::min(right - std::min(right, 25), 80);
    reverbButton->setBounds(reverbBox - (80 - r) / 2, y, 80, 80);

    // The button ends 40 below the middle and the label is 20 high, so this centre puts the label
    // directly underneath.
    const int labelY = h / 2 + 50;
    echoLabel.setBounds(juce::Rectangle<int>(e, 20).withCentre({ echoBox + e / 2, labelY }));
    reverbLabel.setBounds(juce::Rectangle<int>(r, 20).withCentre({ reverbBox + r / 2, labelY }));
}
