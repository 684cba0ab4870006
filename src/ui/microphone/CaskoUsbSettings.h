// The page of the USB microphones with an audio-setup entry (types 27 and 28): the product's
// picture, whose button asks for the audio setup. It binds to no device.
// For now a page with its name and picture and nothing to click.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CaskoUsbSettings : public juce::Component
{
public:
    CaskoUsbSettings(Property_Base<bool>& audioSetupRequest, juce::String displayName,
                     std::unique_ptr<juce::Drawable> picture);

    Property_Base<bool>& audioSetupRequest;
    const juce::String displayName;
    const std::unique_ptr<juce::Drawable> picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CaskoUsbSettings)
};
