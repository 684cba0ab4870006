// Owns the long-lived services, and the window state that several components share.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_events/juce_events.h>

class ApplicationSettings;
class TessivAppUpdater;
class FirmwareDataOTA;

// The sub-page of the audio console page; 0 is the main page.
enum BravixUIMode : int
{
    BravixMain = 0
};

class TessivEngine : public juce::Timer
{
public:
    TessivEngine(ApplicationSettings& settings, TessivAppUpdater& appUpdater, FirmwareDataOTA& firmwareData,
                 Property_Base<bool>& suspended);
    ~TessivEngine() override;

    void timerCallback() override;

    Property_Base<BaseSessionInfo::UID> currentDevice { BaseSessionInfo::noDevice };
    Property_Base<BaseSessionInfo::UID> selectedDevice { BaseSessionInfo::noDevice };
    Property_Base<BravixUIMode> bravixUIMode { BravixMain };
    Property_Base<bool> interactionEnabled { true };
    Property_Base<bool> appSettingsShown { false };
    Property_Base<juce::String> cambrelProgressMessage;
    sigslot::signal_st<> backRequested;

    ApplicationSettings& settings;
    TessivAppUpdater& appUpdater;
    FirmwareDataOTA& firmwareData;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TessivEngine)
};
