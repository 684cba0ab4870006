// The built-in camera table: per camera, the gain to set on the second-generation wireless
// system and how to set the camera up. Each row holds its non-empty texts in order: 0 the
// maker, 1 the model, 2 the short preset name, 3 the address of the set-up page, 4 the receiver
// gain as text (such as " -24dB"), then the camera settings and steps. A text past the end of a
// row reads as empty.
// Stand-in: the session issue builds the table from the sheet the application carries; until
// then it holds the rows it is given.
#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

class LumoCameraPresets
{
public:
    LumoCameraPresets() = default;
    explicit LumoCameraPresets(std::vector<juce::StringArray> r) : rows(std::move(r)) {}

    const std::vector<juce::StringArray>& getRows() const noexcept { return rows; }

private:
    std::vector<juce::StringArray> rows;

    JUCE_DECLARE_NON_COPYABLE(LumoCameraPresets)
};
