// The engine's audio output: opening the device the settings name, retrying, and giving up.
#include "app/TessivEngine.h"

#include "audio/streams/FilePlayer.h"
#include "library/ApplicationSettings.h"
#include "platform/AudioDevices.h"

namespace {

juce::AudioDeviceManager::AudioDeviceSetup outputSetup(const juce::String& deviceName, double sampleRate)
{
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = deviceName;
    setup.inputDeviceName = {};
    setup.sampleRate = sampleRate;
    setup.bufferSize = 1024;
    setup.inputChannels.clear();
    setup.useDefaultInputChannels = true;
    setup.outputChannels.clear();
    setup.outputChannels.setRange(0, 2, true);
    setup.useDefaultOutputChannels = true;
    return setup;
}

} // namespace

void TessivEngine::OnOutputDeviceChanged(juce::String)
{
    stopTimer();
    // Keep the player's files aside while the output is closed. A change that comes while the
    // output is still closed (the watcher often reports twice in a row) finds the player's list
    // empty: the files kept from before stay kept, unless something was loaded since.
    const bool outputWasOpen = deviceManager.getCurrentAudioDevice() != nullptr;
    if (outputWasOpen || ! player->files.get().isEmpty())
        savedPlayerFiles = player->files.get();
    player->files.set({});
    deviceManager.closeAudioDevice();
    deviceManager.removeAudioCallback(&audioCallback);
    openAttempts = 0;
    RenewAudioDeviceTypes();
    startTimer(openIntervalMs);
}

void TessivEngine::timerCallback()
{
    const auto name = OutputDeviceToOpen();
    auto setup = outputSetup(name, 48000.0);
    auto error = deviceManager.initialise(0, 2, nullptr, false, {}, &setup);
    if (error.isNotEmpty())
    {
        setup.sampleRate = 44100.0;
        error = deviceManager.initialise(0, 2, nullptr, false, {}, &setup);
    }

    if (error.isEmpty())
    {
        stopTimer();
        deviceManager.addAudioCallback(&audioCallback);
        // Files loaded while the output was closed are newer than the ones kept aside.
        if (player->files.get().isEmpty())
            player->files.set(savedPlayerFiles);
    }

    if (++openAttempts >= mostOpenAttempts)
        stopTimer();
}

void TessivEngine::RenewAudioDeviceTypes()
{
    // A type lists the devices present when it scanned (JUCE's ALSA type scans once), so each
    // change of output starts from new ones. The device is closed by now.
    while (deviceManager.getAvailableDeviceTypes().size() > 0)
        deviceManager.removeAudioDeviceType(deviceManager.getAvailableDeviceTypes().getFirst());

    std::vector<std::unique_ptr<juce::AudioIODeviceType>> types;
    if (options.audioDeviceTypes)
        types = options.audioDeviceTypes();
    else
        types.emplace_back(juce::AudioIODeviceType::createAudioIODeviceType_ALSA());
    for (auto& type : types)
        if (type != nullptr)
        {
            type->scanForDevices();
            deviceManager.addAudioDeviceType(std::move(type));
        }
}

juce::String TessivEngine::OutputDeviceToOpen()
{
    const auto wanted = settings.outputDevice.get();
    if (wanted.isEmpty())
        return {};
    for (auto* type : deviceManager.getAvailableDeviceTypes())
        for (const auto& name : type->getDeviceNames(false))
            if (name.trim().equalsIgnoreCase(wanted.trim()))
                return wanted;

    // The sound server's default sink (PulseAudio, PipeWire) is no ALSA device: ALSA's default
    // device, where the device manager puts an empty name, is the server's plugin, which plays
    // to that sink.
    if (options.audioDevices != nullptr)
        if (const auto server = options.audioDevices->GetDefaultOutputName();
            server.has_value() && juce::String::fromUTF8(server->c_str()) == wanted)
            return {};
    return wanted;
}
