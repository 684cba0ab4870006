// A scripted audio device type for the engine's device manager: a table of output devices that
// open or refuse as they are told to, and that run their callback one block at a time on the
// test's thread, when the test asks. Every open attempt is recorded.
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>
#include <vector>

namespace tessiv::test {

struct ScriptedOutputDevice
{
    juce::String name {};
    int outputChannels = 2;
    // What the device lists; JUCE picks among these before it opens.
    juce::Array<double> listedRates { 44100.0, 48000.0 };
    // The rates it really opens at; empty: every listed one.
    juce::Array<double> openingRates {};
    juce::Array<int> bufferSizes { 256, 512, 1024 };
    // False: every open fails.
    bool opens = true;
    // How many of its first opens fail even so.
    int refusals = 0;
};

struct ScriptedAudioState
{
    struct Attempt
    {
        juce::String device;
        double sampleRate = 0.0;
        int bufferSize = 0;
        bool opened = false;
    };

    std::vector<ScriptedOutputDevice> devices;
    std::vector<Attempt> attempts;
    // How many device types were made.
    int typesMade = 0;

    // The device that is running now; null when none is.
    class ScriptedAudioDevice* running = nullptr;
};

class ScriptedAudioDevice : public juce::AudioIODevice
{
public:
    ScriptedAudioDevice(std::shared_ptr<ScriptedAudioState> state, ScriptedOutputDevice description);
    ~ScriptedAudioDevice() override;

    juce::StringArray getOutputChannelNames() override;
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return description.listedRates; }
    juce::Array<int> getAvailableBufferSizes() override { return description.bufferSizes; }
    int getDefaultBufferSize() override { return description.bufferSizes.getFirst(); }
    juce::String open(const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                      double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override { return opened; }
    void start(juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override;
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    // Runs the callback once over every output channel of the device (a device whose channels
    // cannot be left out), each first filled with `garbage`, and keeps what it rendered.
    void RenderBlock(float garbage = 0.5f);
    const std::vector<std::vector<float>>& Rendered() const { return rendered; }

private:
    std::shared_ptr<ScriptedAudioState> state;
    const ScriptedOutputDevice description;
    bool opened = false;
    double sampleRate = 0.0;
    int bufferSize = 0;
    juce::AudioIODeviceCallback* callback = nullptr;
    juce::AudioBuffer<float> buffers;
    std::vector<std::vector<float>> rendered;
};

class ScriptedAudioDeviceType : public juce::AudioIODeviceType
{
public:
    explicit ScriptedAudioDeviceType(std::shared_ptr<ScriptedAudioState> state);

    void scanForDevices() override {}
    juce::StringArray getDeviceNames(bool wantInputNames = false) const override;
    int getDefaultDeviceIndex(bool forInput) const override;
    int getIndexOfDevice(juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice(const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

private:
    std::shared_ptr<ScriptedAudioState> state;
    // The table as it was when the type was made.
    const std::vector<ScriptedOutputDevice> devices;
};

// What an AppPlatform's audioDeviceTypes gives: one scripted type over `state`.
std::vector<std::unique_ptr<juce::AudioIODeviceType>> makeScriptedAudioDeviceTypes(
    const std::shared_ptr<ScriptedAudioState>& state);

} // namespace tessiv::test
