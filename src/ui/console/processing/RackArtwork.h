// The drawing that the channel and the master processing editors share, both made to look like
// a piece of rack hardware: the face with its rails and posts, the power column's symbol, lamps
// and round push button.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace rack {

// The pictures of the power column (27 x 26 symbol, 33 x 33 lamps). Owners parse each once and
// keep it.
std::unique_ptr<juce::Drawable> makePowerSymbol();
std::unique_ptr<juce::Drawable> makeLamp(bool on);

// The round push button of the power column in its three areas (outer ring, dark face, the
// highlight ring), drawn up or pressed.
void paintPowerButton(juce::Graphics&, juce::Rectangle<int> outerArea, juce::Rectangle<int> innerArea,
                      juce::Rectangle<int> ringArea, bool down);
// The bezel the lamp sits in.
void paintLampBezel(juce::Graphics&, juce::Rectangle<int> bezelArea);

// A bar from a to b, 16 wide with square ends; a disc of diameter 16.
void addRailBar(juce::Path&, juce::Point<float> a, juce::Point<float> b);
void addRailDisc(juce::Path&, juce::Point<float> centre);
// Fills `path` with a gradient across its own bounds, top to bottom or left to right.
void fillRail(juce::Graphics&, const juce::Path& path, bool vertical,
              std::initializer_list<std::pair<double, juce::uint32>> stops);

// The five shapes of a face whose rails stand at x = `left` and `left + power`, from `top` to
// `railBottom`, and whose posts stand 97 and 285 right of the second rail, above at `top` (down
// to `top + 8`) and below at `bottom` (down to `bottom + 8`).
struct Rails
{
    juce::Path leftRail, rightRail, upperPostA, upperPostB, lowerPosts;

    void build(float left, float power, float top, float railBottom, float bottom);
    // Fills them with their gradients.
    void paint(juce::Graphics&) const;
};

// The back, the face and the band of the editor, and the logo plate with the wordmark.
void paintFace(juce::Graphics&, juce::Rectangle<float> bounds, juce::Rectangle<int> face, juce::Rectangle<int> band);
void paintLogoPlate(juce::Graphics&, juce::Rectangle<int> logoBox, const juce::Drawable* wordmark);

} // namespace rack
