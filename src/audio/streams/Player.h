// Plays an audio stream through the audio output. The message thread starts, pauses, stops and
// seeks; the audio device thread takes one block per callback through RenderNextBlock. The two
// meet through two flags: the message thread clears `playing` and waits until the audio thread
// has left its block before it touches the stream.
#pragma once

#include "core/Property_Base.h"
#include "audio/streams/AudioStream.h"
#include "platform/Clock.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

class Player : private juce::Timer
{
public:
    static constexpr double defaultSampleRate = 48000.0;
    static constexpr std::uint64_t defaultBlockSize = 440;

    explicit Player(platform::Clock& clock = platform::systemClock());
    ~Player() override;

    virtual void Play();
    virtual void Pause();
    virtual void Stop();

    // Audio device thread: fills `output` with the next block (silence while not playing or
    // when too little is queued), applies the fades and advances the position. Never locks,
    // allocates or waits.
    void RenderNextBlock(juce::AudioBuffer<float>& output);

    // Tells the player the format of the opened output device. The queue is made large enough
    // for the device's buffer (the ring must be able to hold two device blocks).
    void SetDeviceFormat(double deviceSampleRate, int deviceBufferSize);

    Property_Base<double> sampleRate { defaultSampleRate };
    Property_Base<std::uint64_t> blockSize { defaultBlockSize };
    Property_Base<bool> isPlaying { false };

    std::unique_ptr<AudioStream> stream;
    std::atomic<bool> playing { false };
    std::atomic<bool> inCallback { false };
    std::atomic<std::uint64_t> position { 0 };

    std::atomic<std::uint64_t> fadeInStart { 0 }, fadeInEnd { 0 }, fadeOutStart { 0 }, fadeOutEnd { 0 };
    std::atomic<double> fadeInStep { 0.0 }, fadeOutStep { 0.0 };
    std::atomic<bool> fadesEnabled { false };

protected:
    // Clears `playing` and waits (at most 99 × 10 ms) until the audio thread is out of its block.
    void WaitForAudioThread();
    void ApplyFades(juce::AudioBuffer<float>& block, std::uint64_t blockEnd) const;
    // The stream's length in output samples, when it knows one.
    virtual std::uint64_t GetLengthInOutputSamples() const { return 0; }
    virtual void OnStreamEnded() {}
    void StartTimerAndTick();
    void StopTimer() { stopTimer(); }

    void timerCallback() override {}

    platform::Clock& clock;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Player)
};
