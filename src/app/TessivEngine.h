// Owns the long-lived services, and the window state that several components share.
#pragma once

#include "console/BravixUIMode.h"
#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "devices/jobs/LumoDiskFormatter.h"
#include "session/TessivSession.h"

#include <juce_events/juce_events.h>

#include <memory>

class ApplicationSettings;
class TessivAppUpdater;
class FirmwareDataOTA;
class FirmwareUpdater;
class HidDevices;
namespace platform {
class HidBackend;
}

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
    // The machine's HID devices and the firmware updater the session is given.
    std::unique_ptr<platform::HidBackend> hidBackend;
    std::unique_ptr<HidDevices> hidDevices;
    std::unique_ptr<FirmwareUpdater> firmwareUpdater;
    // The recorder jobs' thread and the storage formatter the session follows; both outlive it.
    std::unique_ptr<juce::TimeSliceThread> backgroundThread;
    std::unique_ptr<LumoDiskFormatter> diskFormatter;
    std::unique_ptr<TessivSession> session;
    TessivAppUpdater& appUpdater;
    FirmwareDataOTA& firmwareData;
    // Console views, on the session's tree client.
    std::unique_ptr<SvSyncTypes::CurrentShow> currentShow;
    std::unique_ptr<SvSyncTypes::SystemUpdate> systemUpdate;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TessivEngine)
};
