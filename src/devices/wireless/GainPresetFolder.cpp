// The gain preset files sit beside the application's settings file.
#include "devices/wireless/WirelessGainPresets.h"

#include "library/ApplicationSettings.h"

juce::File WirelessGainPresets::defaultPresetFolder()
{
    return ApplicationSettings::defaultFolder();
}
