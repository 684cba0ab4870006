// The vertical fader of a mix strip on the routing page: the channel's level in the chosen
// output's mix (0 to 1), a reference mark at 0.709 with two pointers when the fader sits on it,
// the anchor mark, a blue band between anchor and thumb while linked and a red thumb while the
// channel is muted. The strip drives it through the four properties and listens to `level`.
#pragma once

#include "core/Property_Base.h"
#include "ui/kit/MixStripLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MixStripFader : public juce::Component, public juce::Slider::Listener
{
public:
    MixStripFader();
    ~MixStripFader() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged(juce::Slider*) override;

    // The position of the reference mark.
    static constexpr float referenceLevel = 0.709f;

    Property_Base<float> level { 0.0f };
    Property_Base<float> anchor { 0.5f };
    Property_Base<bool> linked { false };
    Property_Base<bool> muted { false };
    juce::Slider slider { juce::Slider::LinearVertical, juce::Slider::NoTextBox };
    std::unique_ptr<MixStripLookAndFeel> look;

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixStripFader)
};
