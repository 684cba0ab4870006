// The audio output device's callback: publishes the device's format when it starts and renders
// the file player into the device's buffers.
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

struct AudioOutputFormat;
class FilePlayer;

class TessivAudioCallback : public juce::AudioIODeviceCallback
{
public:
    // Neither is owned; both outlive the callback's registration with a device.
    TessivAudioCallback(AudioOutputFormat* format, FilePlayer* player);
    ~TessivAudioCallback() override;

    // Audio device thread.
    void audioDeviceIOCallbackWithContext(const float* const* inputChannelData, int numInputChannels,
                                          float* const* outputChannelData, int numOutputChannels, int numSamples,
                                          const juce::AudioIODeviceCallbackContext& context) override;
    // Message thread.
    void audioDeviceAboutToStart(juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

private:
    AudioOutputFormat* format = nullptr;
    FilePlayer* player = nullptr;
};
