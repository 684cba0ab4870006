/*
 * Plays a table of output devices to JUCE without hardware. The type copies the table from the
 * shared state and makes devices by name; each device logs its opens in that state and enters
 * itself there as `running` while started. Audio moves only when a test calls RenderBlock() on an
 * opened and started device, which runs the callback on the calling thread and collects its
 * output.
 */
#include "support/ScriptedAudioDevices.h"

namespace tessiv::test {

// The base class is built first and reads `d.name` before `d` is moved into `description`.
ScriptedAudioDevice::ScriptedAudioDevice(std::shared_ptr<ScriptedAudioState> s, ScriptedOutputDevice d)
    : juce::AudioIODevice(d.name, "Scripted"), state(std::move(s)), description(std::move(d))
{
}

ScriptedAudioDevice::~ScriptedAudioDevice()
{
    close();
}

juce::StringArray ScriptedAudioDevice::getOutputChannelNames()
{
    juce::StringArray names;
    for (int i = 0; i < description.outputChannels; ++i)
        names.add("Out " + juce::String(i + 1));
    return names;
}

juce::BigInteger ScriptedAudioDevice::getActiveOutputChannels() const
{
    juce::BigInteger all;
    all.setRange(0, description.outputChannels, true);
    return all;
}

juce::String ScriptedAudioDevice::open(const juce::BigInteger&, const juce::BigInteger&, double rate, int size)
{
    close();
    const auto& rates = description.openingRates.isEmpty() ? description.listedRates : description.openingRates;
    int earlier = 0;
    // Attempts are counted in the shared state by name, so refusals carry over to a new device
    // object of the same name. With `refusals` 2, the first two opens see 0 and 1 earlier attempts
    // and fail; the third sees 2 and may succeed.
    for (const auto& a : state->attempts)
        earlier += a.device == description.name ? 1 : 0;
    const bool ok = description.opens && earlier >= description.refusals && rates.contains(rate)
                    && description.bufferSizes.contains(size);
    // Logged after the count, so an attempt does not count itself, and before the return, so
    // failures are kept too.
    state->attempts.push_back({ description.name, rate, size, ok });
    if (! ok)
        return "The scripted device " + description.name + " does not open at " + juce::String(rate) + " Hz";
    opened = true;
    sampleRate = rate;
    bufferSize = size;
    buffers.setSize(description.outputChannels, size);
    // Each successful open starts the recording afresh, with one empty vector per channel; close()
    // leaves the old one readable.
    rendered.assign((size_t) description.outputChannels, {});
    return {};
}

void ScriptedAudioDevice::close()
{
    stop();
    opened = false;
}

void ScriptedAudioDevice::start(juce::AudioIODeviceCallback* c)
{
    if (! opened || c == nullptr)
        return;
    // The callback hears of the device before it is stored, so isPlaying() is still false during
    // this call.
    c->audioDeviceAboutToStart(this);
    callback = c;
    state->running = this;
}

void ScriptedAudioDevice::stop()
{
    if (callback != nullptr)
    {
        // Cleared before the call, so a stop() made from inside audioDeviceStopped() does not
        // notify a second time.
        auto* c = callback;
        callback = nullptr;
        c->audioDeviceStopped();
    }
    // Another device may have started since, and its entry must stay.
    if (state->running == this)
        state->running = nullptr;
}

void ScriptedAudioDevice::RenderBlock(float garbage)
{
    if (callback == nullptr)
        return;
    // Filling with a nonzero value makes samples that the callback fails to write show up in the
    // recording instead of passing for silence.
    for (int c = 0; c < buffers.getNumChannels(); ++c)
        juce::FloatVectorOperations::fill(buffers.getWritePointer(c), garbage, bufferSize);
    callback->audioDeviceIOCallbackWithContext(nullptr, 0, buffers.getArrayOfWritePointers(), buffers.getNumChannels(),
                                               bufferSize, {});
    for (int c = 0; c < buffers.getNumChannels(); ++c)
    {
        const auto* p = buffers.getReadPointer(c);
        // Blocks are appended: two renders of 256 samples leave 512 in each channel.
        rendered[(size_t) c].insert(rendered[(size_t) c].end(), p, p + bufferSize);
    }
}

// `devices` reads the member `state`, since `s` has been moved from; this relies on `state` being
// declared before `devices`.
ScriptedAudioDeviceType::ScriptedAudioDeviceType(std::shared_ptr<ScriptedAudioState> s)
    : juce::AudioIODeviceType("Scripted"), state(std::move(s)), devices(state->devices)
{
    ++state->typesMade;
}

juce::StringArray ScriptedAudioDeviceType::getDeviceNames(bool wantInputNames) const
{
    juce::StringArray names;
    if (! wantInputNames)
        for (const auto& d : devices)
            names.add(d.name);
    return names;
}

int ScriptedAudioDeviceType::getDefaultDeviceIndex(bool forInput) const
{
    return forInput ? -1 : 0;
}

int ScriptedAudioDeviceType::getIndexOfDevice(juce::AudioIODevice* device, bool asInput) const
{
    if (device == nullptr || asInput)
        return -1;
    return getDeviceNames(false).indexOf(device->getName());
}

juce::AudioIODevice* ScriptedAudioDeviceType::createDevice(const juce::String& outputDeviceName, const juce::String&)
{
    for (const auto& d : devices)
        if (d.name == outputDeviceName)
            return new ScriptedAudioDevice(state, d);
    return nullptr;
}

std::vector<std::unique_ptr<juce::AudioIODeviceType>> makeScriptedAudioDeviceTypes(
    const std::shared_ptr<ScriptedAudioState>& state)
{
    std::vector<std::unique_ptr<juce::AudioIODeviceType>> types;
    types.push_back(std::make_unique<ScriptedAudioDeviceType>(state));
    return types;
}

} // namespace tessiv::test
