#include "audio/streams/CircularAudioBuffer.h"

#include <gtest/gtest.h>

namespace {

juce::AudioBuffer<float> ramp(int channels, int n, float start, float channelStep = 1000.0f)
{
    juce::AudioBuffer<float> b(channels, n);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
            b.setSample(c, i, start + (float) i + channelStep * (float) c);
    return b;
}

} // namespace

TEST(CircularAudioBuffer, HoldsOneLessThanItsCapacity)
{
    CircularAudioBuffer ring(1, 16);
    EXPECT_EQ(ring.GetFreeSpace(), 15);
    ring.Write(ramp(1, 20, 0.0f));
    EXPECT_EQ(ring.GetNumReady(), 15);
    EXPECT_EQ(ring.GetFreeSpace(), 0);
    ring.Reset();
    EXPECT_EQ(ring.GetNumReady(), 0);
}

TEST(CircularAudioBuffer, WrapsAroundInOrderAndPadsUnderruns)
{
    CircularAudioBuffer ring(1, 16);
    juce::AudioBuffer<float> out(1, 10);
    ring.Write(ramp(1, 10, 0.0f));
    ring.Read(out);
    ring.Write(ramp(1, 12, 100.0f)); // wraps past the end of the storage
    juce::AudioBuffer<float> big(1, 16);
    ring.Read(big);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(big.getSample(0, i), 100.0f + (float) i);
    for (int i = 12; i < 16; ++i)
        EXPECT_EQ(big.getSample(0, i), 0.0f);
}

TEST(CircularAudioBuffer, MapsChannelCounts)
{
    struct Case
    {
        int ringChannels, blockChannels;
        float expect0, expect1; // first sample of block channels 0 and 1 (when present)
    };
    // Source value at sample 0: channel 0 = 1, channel 1 = 1001.
    const Case cases[] = {
        { 1, 2, 1.0f, 1.0f },               // mono ring into stereo: full level on both
        { 2, 1, (1.0f + 1001.0f) * 0.5f, 0 }, // stereo ring into mono: the mean
        { 2, 2, 1.0f, 1001.0f },
    };
    for (const auto& k : cases)
    {
        CircularAudioBuffer ring(k.ringChannels, 64);
        ring.Write(ramp(k.ringChannels, 8, 1.0f));
        juce::AudioBuffer<float> out(k.blockChannels, 8);
        ring.Read(out);
        EXPECT_FLOAT_EQ(out.getSample(0, 0), k.expect0) << k.ringChannels << "->" << k.blockChannels;
        if (k.blockChannels > 1)
        {
            EXPECT_FLOAT_EQ(out.getSample(1, 0), k.expect1) << k.ringChannels << "->" << k.blockChannels;
        }
    }

    // Writing a stereo block into a mono ring mixes at half level.
    CircularAudioBuffer mono(1, 64);
    mono.Write(ramp(2, 4, 1.0f));
    juce::AudioBuffer<float> out(1, 4);
    mono.Read(out);
    EXPECT_FLOAT_EQ(out.getSample(0, 0), (1.0f + 1001.0f) * 0.5f);
}
