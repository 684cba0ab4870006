#include "ui/microphone/CaskoUsbSettings.h"

CaskoUsbSettings::CaskoUsbSettings(Property_Base<bool>& request, juce::String name,
                                   std::unique_ptr<juce::Drawable> image)
    : audioSetupRequest(request), displayName(std::move(name)), picture(std::move(image))
{
}
