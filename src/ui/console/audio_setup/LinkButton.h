// The button between two neighbouring combo tiles that links the two inputs into a stereo pair.
// It only shows its pair's link mode (square and darker while linked); the page handles its
// clicks.
#pragma once

#include "core/Property_Base.h"
#include "ui/console/audio_setup/AudioSetupTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class LinkButton : public juce::Button
{
public:
    LinkButton(int linkIndex, Property_Base<std::vector<ChannelLinkModes>>& linkModes);
    ~LinkButton() override;

    void OnLinkModesChanged();
    void paintButton(juce::Graphics&, bool highlighted, bool down) override;

    Icon icon;
    const int linkIndex;
    float cornerRadius = 4.0f;
    juce::Colour fillColour { 0xff383838 };
    Property_Base<std::vector<ChannelLinkModes>>& linkModes;

private:
    sigslot::scoped_connection modesConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LinkButton)
};
