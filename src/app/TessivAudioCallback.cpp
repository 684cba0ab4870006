#include "app/TessivAudioCallback.h"

#include "app/AudioOutputFormat.h"
#include "audio/streams/FilePlayer.h"

TessivAudioCallback::TessivAudioCallback(AudioOutputFormat* f, FilePlayer* p) : format(f), player(p) {}

TessivAudioCallback::~TessivAudioCallback() = default;

void TessivAudioCallback::audioDeviceIOCallbackWithContext(const float* const*, int, float* const* outputChannelData,
                                                           int numOutputChannels, int numSamples,
                                                           const juce::AudioIODeviceCallbackContext&)
{
    juce::AudioBuffer<float> output(outputChannelData, numOutputChannels, numSamples);
    if (player == nullptr)
    {
        output.clear();
        return;
    }
    player->RenderNextBlock(output);
}

void TessivAudioCallback::audioDeviceAboutToStart(juce::AudioIODevice* device)
{
    if (format == nullptr || device == nullptr)
        return;
    format->sampleRate.set(device->getCurrentSampleRate());
    format->blockSize.set((unsigned long) device->getCurrentBufferSizeSamples());
    if (player != nullptr)
        player->SetDeviceFormat(device->getCurrentSampleRate(), device->getCurrentBufferSizeSamples());
}

void TessivAudioCallback::audioDeviceStopped() {}
