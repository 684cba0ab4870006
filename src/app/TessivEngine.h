// The one object that owns every long-lived service: HID devices, the firmware updater, the
// wireless recorder jobs, the session, the file player, the recordings library, the pad
// assigner, the USB detector, the audio formats, the exporter and its background thread, the
// audio output and the console views; and the window state that several components share.
//
// Built on the message thread in a fixed order: the services that run on "Tessiv Background"
// exist before it starts, the HID devices already plugged in are known before the session is
// built, and the console views come last, on the session's tree client. Torn down the other
// way round, after three things: a console left in a transfer mode is switched back to none,
// the audio callback leaves the device before anything it reads is deleted, and the console
// link gets a bounded wait (on the engine's clock) to send what it still holds before the
// session, and with it the link, goes.
#pragma once

#include "app/AudioOutputFormat.h"
#include "app/TessivAudioCallback.h"
#include "console/BravixUIMode.h"
#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "platform/Clock.h"
#include "platform/FileOpener.h"
#include "platform/HidBackend.h"
#include "session/BaseSessionInfo.h"
#include "session/TessivSession.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

class ApplicationSettings;
class AudioExporter;
class FilePlayer;
class FirmwareDataOTA;
class GenericFirmwareUpdater;
class LumoBackUp;
class LumoChecker;
class LumoDiskFormatter;
class LumoFactoryResetter;
class PadAssigner;
class TessivAppUpdater;
class TessivContents;
class TessivEngine;
namespace platform {
class AudioDevices;
}
namespace Usb {
class DeviceDetector;
namespace Platform {
class DetectorImpl;
}
} // namespace Usb

// What the engine reaches of the machine. The defaults are the machine's own.
struct TessivEngineOptions
{
    // HID devices; the machine's hidraw devices when null.
    std::shared_ptr<platform::HidBackend> hidBackend;
    // The USB devices the detector follows; the process-wide detector of the machine's bus when
    // null. Must outlive the engine.
    Usb::Platform::DetectorImpl* usbDetector = nullptr;
    // The session's view of the machine, video consoles looked for on every interface. The
    // consoles' file transfer keeps its pinned host keys and login in the settings folder
    // unless a folder is given here.
    TessivSession::Options session;
    // Times the wait for the console link at shut-down; the steady clock when null.
    platform::Clock* clock = nullptr;
    // Makes the device types the audio output opens its device through: JUCE's ALSA type when
    // empty. They are made again at each change of output, since a type lists only the devices
    // present when it was made.
    std::function<std::vector<std::unique_ptr<juce::AudioIODeviceType>>()> audioDeviceTypes;
    // The computer's audio devices, asked which output name is the sound server's; none when null.
    std::shared_ptr<platform::AudioDevices> audioDevices;
    // How recordings are opened and their folders listed (the player and the waveform, the
    // export, the recordings library), and the clock their waits for an open read; the machine's
    // when null.
    std::shared_ptr<platform::FileOpener> fileOpener;
    platform::Clock* fileClock = nullptr;
    // Called with the name of each step of construction and destruction once it is done.
    std::function<void(TessivEngine&, const char* step)> onStep;
};

// The mount point of the storage volume that the session tied to the console `uid` (by the
// console's serial number), while the session's last volume scan still lists it; empty for any
// other device, a console without a volume, or a volume found without its console.
juce::String consoleVolumeMountPoint(const Session& session, BaseSessionInfo::UID uid);

class TessivEngine : public juce::Timer
{
public:
    using Options = TessivEngineOptions;

    // How long shut-down waits at most for the console link to send what it holds.
    static constexpr int shutdownSendLimitMs = 1000;
    // The engine's timer, which opens the audio output: one try a second, ten in all.
    static constexpr int openIntervalMs = 1000;
    static constexpr int mostOpenAttempts = 10;

    TessivEngine(ApplicationSettings& settings, TessivAppUpdater& appUpdater, FirmwareDataOTA& firmwareData,
                 Property_Base<bool>& suspended, Options options = {});
    ~TessivEngine() override;

    // Closes the output and opens it again one second later: on the device the settings'
    // "OutputDevice" names, or the default output when it is empty. The player's files are
    // kept aside meanwhile and given back once the device is open. The argument is not used.
    void OnOutputDeviceChanged(juce::String);
    // One opening attempt, at 48000 Hz and then 44100 Hz, 1024-sample buffers; the timer stops
    // on success or at the tenth attempt.
    void timerCallback() override;

    // Window state shared by the main component, the title bar and the pages.
    Property_Base<BaseSessionInfo::UID> currentDevice { BaseSessionInfo::noDevice };
    Property_Base<BaseSessionInfo::UID> selectedDevice { BaseSessionInfo::noDevice };
    Property_Base<BravixUIMode> bravixUIMode { BravixMain };
    Property_Base<bool> interactionEnabled { true };
    Property_Base<bool> appSettingsShown { false };
    Property_Base<juce::String> cambrelProgressMessage;
    sigslot::signal_st<> backRequested;

    ApplicationSettings& settings;
    // The player's files while the output is closed for a reopen, and the reopen's tries.
    juce::StringArray savedPlayerFiles;
    int openAttempts = 0;
    std::unique_ptr<AudioOutputFormat> outputFormat;
    juce::AudioDeviceManager deviceManager;
    std::unique_ptr<juce::AudioFormatManager> formatManager;
    // Runs the wireless jobs (the exporter and the player's file stream have threads of their own).
    std::unique_ptr<juce::TimeSliceThread> backgroundThread;
    std::unique_ptr<AudioExporter> exporter;
    // What the HID devices are reached through; outlives them.
    std::shared_ptr<platform::HidBackend> hidBackend;
    std::unique_ptr<HidDevices> hidDevices;
    std::unique_ptr<GenericFirmwareUpdater> firmwareUpdater;
    std::unique_ptr<LumoBackUp> backUp;
    std::unique_ptr<LumoChecker> checker;
    std::unique_ptr<LumoDiskFormatter> diskFormatter;
    std::unique_ptr<LumoFactoryResetter> factoryResetter;
    std::unique_ptr<TessivSession> session;
    std::unique_ptr<FilePlayer> player;
    std::unique_ptr<TessivContents> contents;
    std::unique_ptr<PadAssigner> padAssigner;
    std::unique_ptr<Usb::DeviceDetector> usbDetector;
    TessivAppUpdater& appUpdater;
    FirmwareDataOTA& firmwareData;
    // The console views, on the session's tree client; never null once the engine is built.
    std::unique_ptr<ConsoleViews> views;
    TessivAudioCallback audioCallback { nullptr, nullptr };

private:
    void Step(const char* name);
    // Audio output: the device types made afresh, the name of the device to open.
    void RenewAudioDeviceTypes();
    juce::String OutputDeviceToOpen();

    const Options options;
    platform::Clock& clock;
    sigslot::scoped_connection outputDeviceConnection;
    std::vector<sigslot::scoped_connection> playerFormatLinks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TessivEngine)
};
