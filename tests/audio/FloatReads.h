// What the audio format tests share: the floats the file streams read (readFloatSamples) checked
// against JUCE's own read of the same reader's file.
#pragma once

#include "audio/formats/WaveAudioFormat.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tessiv::test {

// Reads each span (start, count) from `ours` through readFloatSamples and from `juces` through
// JUCE's read: into as many channels as the file has and two more, and, with two or more, around
// channel 1 left out. The answers and every float must be the same, bit for bit, and nothing is
// written past the count; `where` names the file in a failure.
inline void expectFloatReadsAsJuces(juce::AudioFormatReader& ours, juce::AudioFormatReader& juces, int channels,
                                    const std::vector<std::pair<std::int64_t, int>>& spans,
                                    const std::function<std::string()>& where)
{
    for (const auto& [start, count] : spans)
        for (const int asked : { channels, channels + 2 })
            for (const bool gap : { false, true })
            {
                if (gap && asked < 2)
                    continue;
                const std::size_t n = std::size_t(std::max(count, 0)) + 1;
                std::vector<std::vector<float>> got(std::size_t(asked), std::vector<float>(n, 9.0f)), want = got;
                std::vector<float*> to, juceTo;
                for (int c = 0; c < asked; ++c)
                {
                    const bool skipped = gap && c == 1;
                    to.push_back(skipped ? nullptr : got[std::size_t(c)].data());
                    juceTo.push_back(skipped ? nullptr : want[std::size_t(c)].data());
                }
                const auto at = [&] {
                    return where() + ": from " + std::to_string(start) + " for " + std::to_string(count) + " into "
                         + std::to_string(asked) + (gap ? " with a gap" : "");
                };
                EXPECT_EQ(quor::readFloatSamples(ours, to.data(), asked, start, count),
                          juces.read(juceTo.data(), asked, start, count))
                    << at();
                for (int c = 0; c < asked; ++c)
                    EXPECT_EQ(std::memcmp(got[std::size_t(c)].data(), want[std::size_t(c)].data(), n * sizeof(float)), 0)
                        << at() << ", channel " << c;
            }
}

} // namespace tessiv::test
