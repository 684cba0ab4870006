/*
 * Each block the device asks for is silenced and then handed to the player in place, with no copy.
 * When a device starts, its rate and buffer size go to the published format first and to the
 * player second.
 */
#include "app/TessivAudioCallback.h"

#include "app/AudioOutputFormat.h"
#include "audio/streams/Player.h"

void TessivAudioCallback::audioDeviceIOCallbackWithContext(const float* const*, int, float* const* outputChannelData,
                                                           int numOutputChannels, int numSamples,
                                                           const juce::AudioIODeviceCallbackContext&)
{
    if (outputChannelData == nullptr || numOutputChannels <= 0 || numSamples <= 0)
        return;
    // Refers to the device's channels; clear() zeroes each with FloatVectorOperations::clear and
    // marks the buffer clear, so the player's own clear costs nothing.
    juce::AudioBuffer<float> block(outputChannelData, numOutputChannels, numSamples);
    block.clear();
    if (player != nullptr)
        player->RenderNextBlock(block);
}

void TessivAudioCallback::audioDeviceAboutToStart(juce::AudioIODevice* device)
{
    if (device == nullptr)
        return;
    const double rate = device->getCurrentSampleRate();
    const int bufferSize = device->getCurrentBufferSizeSamples();
    if (format != nullptr)
    {
        format->sampleRate.set(rate);
        // The cast is to an unsigned type, so a size of -1 would become 18446744073709551615; zero
        // and below are published as 0.
        format->blockSize.set(bufferSize > 0 ? (std::uint64_t) bufferSize : 0);
    }
    if (player != nullptr)
        player->SetDeviceFormat(rate, bufferSize);
}
