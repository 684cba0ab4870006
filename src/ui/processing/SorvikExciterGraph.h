// The exciter's sketch: a line across the middle with random spikes in the bass enhancer's zone
// (left, as wide as its tune) and the harmonic exciter's zone (right), scaled by drive and
// harmonics and by the signal's level. A zone's spikes are rolled again when its switch or its
// tune changes; drive and harmonics only rescale them; a level that moves by 0.1 dB or more
// rolls both zones. The spike store grows with the width. Message thread only.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class SorvikExciterGraph : public juce::Component
{
public:
    explicit SorvikExciterGraph(juce::Colour colour);
    ~SorvikExciterGraph() override;

    Property_Base<bool> dunvexEnabled { false };
    Property_Base<float> dunvexDrive { 0.0f }; // 0 to 1
    Property_Base<float> dunvexTune { 0.0f };  // 0 to 1 over 60 to 312 Hz
    Property_Base<bool> lumexaEnabled { false };
    Property_Base<float> lumexaHarmonics { 0.0f }; // 0 to 1
    Property_Base<float> lumexaTune { 0.0f };      // 0 to 1 over 600 to 5000 Hz
    Property_Base<float> level { 0.0f };           // linear gain

    // Where new spike heights come from (0 to 1): the C library's rand() unless a test seeds one.
    std::function<float()> random;

    void rebuildTrace(bool frozen, bool keepHigh, bool keepLow);
    const juce::Path& trace() const { return path; }
    const std::vector<float>& spikes() const { return bars; }
    float levelDb() const { return storedLevelDb; }

    void paint(juce::Graphics&) override;

private:
    const juce::Colour colour;
    juce::Path path;
    std::vector<float> bars = std::vector<float>(100, 0.0f);
    float storedLevelDb = -60.0f;
    std::vector<sigslot::scoped_connection> links;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SorvikExciterGraph)
};
