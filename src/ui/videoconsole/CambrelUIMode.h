// What the video console's settings show: 0 the settings entry page, 1 the automatic
// switching setup, 2 the stream profiles, 3 and above the device configuration (its four tabs
// are 3 to 6). Compared as an unsigned value.
#pragma once

enum class CambrelUIMode : int
{
    CambrelSettingsHome = 0,
    CambrelAutoSwitching = 1,
    CambrelStreamProfiles = 2,
    CambrelDeviceConfiguration = 3
};
