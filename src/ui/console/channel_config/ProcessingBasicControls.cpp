/*
 * Shows the depth, sparkle and punch knobs with their names beneath and links them to the record
 * in use. A change of either flag that chooses between the channel's record and the hosted one
 * makes the links anew. A press on the panel or on a knob is passed on through the interaction
 * signal.
 */
#include "ui/console/channel_config/ProcessingBasicControls.h"

#include "ui/kit/Fonts.h"

ProcessingBasicControls::ProcessingBasicControls(sigslot::signal_st<>& interact, ProcessingProperties& channel,
                                                 ProcessingProperties& hosted, Property_Base<bool>& supported,
                                                 Property_Base<bool>& onHostedInput)
    : interaction(interact),
      channelSet(channel),
      hostedSet(hosted),
      hostedDeviceSupported(supported),
      channelOnHostedInput(onHostedInput)
{
    for (int k = 0; k < 3; ++k)
        knobs[(size_t) k] = std::make_unique<ConfigRotarySlider>(k);
    knobLook = std::make_unique<ASLookAndFeel>();
    knobLook->buttonFontHeight = 22.0f;
    knobLook->drawValuePie = true;
    knobLook->pieColour = juce::Colour(0xffffffff);

    const char* const names[] = { "Depth", "Sparkle", "Punch" };
    for (int k = 0; k < 3; ++k)
    {
        auto& l = labels[(size_t) k];
        l.setEditable(false, false, false);
        l.setJustificationType(juce::Justification::centred);
        l.setColour(juce::Label::textColourId, juce::Colour(0xffffffff));
        l.setFont(makeAppFont(0, 1.0f).withPointHeight(16.0f));
        l.setText(juce::translate(names[k]), juce::dontSendNotification);
        addAndMakeVisible(l);
    }
    for (int k = 0; k < 3; ++k)
    {
        auto& knob = *knobs[(size_t) k];
        knob.setLookAndFeel(knobLook.get());
        // Reuses the label's translated text, so the labels must be filled before this loop runs.
        knob.slider.setDescription(labels[(size_t) k].getText());
        knob.setDescription(labels[(size_t) k].getText());
        knob.slider.setRange(0.0, 100.0, 1.0);
        knob.addMouseListener(this, true);
        addAndMakeVisible(knob);
    }

    flagConnections.emplace_back(hostedDeviceSupported.changed.connect([this](bool) { LinkKnobs(); }));
    flagConnections.emplace_back(channelOnHostedInput.changed.connect([this](bool) { LinkKnobs(); }));
    LinkKnobs();
}

ProcessingBasicControls::~ProcessingBasicControls()
{
    flagConnections.clear();
    // JUCE expects no component to be using a look-and-feel when it is destroyed, so the knobs let
    // go of `knobLook` first.
    for (auto& knob : knobs)
        knob->setLookAndFeel(nullptr);
    UnlinkKnobs();
}

ProcessingProperties& ProcessingBasicControls::SelectedSet() const
{
    return hostedDeviceSupported.get() && channelOnHostedInput.get() ? hostedSet : channelSet;
}

void ProcessingBasicControls::LinkKnobs()
{
    // Without this the knobs would stay tied to the previous record as well as the new one.
    UnlinkKnobs();
    auto& s = SelectedSet();
    chain(s.dsp.depth, knobs[0]->value, &knobLinks);
    chain(s.dsp.sparkle, knobs[1]->value, &knobLinks);
    chain(s.dsp.punch, knobs[2]->value, &knobLinks);
}

void ProcessingBasicControls::UnlinkKnobs()
{
    knobLinks.clear();
}

void ProcessingBasicControls::mouseDown(const juce::MouseEvent&)
{
    interaction();
}

void ProcessingBasicControls::resized()
{
    const int w = getWidth(), h = getHeight();
    const int c = w / 3;
    const int columnX[] = { 0, c, c + std::min(w - c, c) };
    // The last column takes the rounding: w = 302 gives widths 100, 100 and 102.
    const int columnW[] = { c, std::min(w - c, c), w - c - std::min(w - c, c) };
    for (int k = 0; k < 3; ++k)
    {
        // In a column narrower than 85 the inset is negative, so the knob overhangs both sides
        // instead of shrinking.
        const int x = columnX[k] + (columnW[k] - 85) / 2;
        knobs[(size_t) k]->setBounds(x, (h - 85) / 2, 85, 85);
        const int margin = (columnW[k] - 85) / 2;
        const int labelW = std::max(0, columnW[k] - 2 * margin);
        // Puts the label right under the knob: with h = 200 the knob spans 57 to 142 and the label
        // 142 to 162.
        labels[(size_t) k].setBounds(juce::Rectangle<int>(labelW, 20).withCentre({ x + 85 / 2, h / 2 + 52 }));
    }
}
