// The audio output callback: renders the file player into the device's buffers and tells the
// player the format of each device it is started on.
//
// The render runs on the device's thread and never locks, waits or allocates for up to 31
// output channels (the buffer keeps that many channel pointers inside itself; a device with more
// costs one allocation per block). Every output channel is cleared first; a player that is not
// playing, or whose stream has not read far enough ahead, leaves the block silent.
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

struct AudioOutputFormat;
class Player;

class TessivAudioCallback final : public juce::AudioIODeviceCallback
{
public:
    // Neither is owned; either may be null (nothing is published, or every block is silent).
    explicit TessivAudioCallback(AudioOutputFormat* format = nullptr, Player* player = nullptr) noexcept
        : format(format), player(player)
    {
    }

    void audioDeviceIOCallbackWithContext(const float* const* inputChannelData, int numInputChannels,
                                          float* const* outputChannelData, int numOutputChannels, int numSamples,
                                          const juce::AudioIODeviceCallbackContext& context) override;
    // Message thread: publishes the device's rate and buffer size, and hands them to the player,
    // whose stream then queues enough for one of the device's blocks.
    void audioDeviceAboutToStart(juce::AudioIODevice* device) override;
    void audioDeviceStopped() override {}

private:
    AudioOutputFormat* format;
    Player* player;
};
