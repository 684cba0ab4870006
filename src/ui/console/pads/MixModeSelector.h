// The mixer modes of a mixer pad as a row of tiles, each an icon over the mode's name. The tiles
// are plain buttons: the mixer pad page listens to their clicks, writes the pad's mode and
// colours the tiles when the pad's mode comes back. On the large and compact consoles the five
// tiles sit in a horizontally scrolling strip, and the selected one glides to the middle
// (MixModeSelectorBravix); the streaming console's three stand still (MixModeSelectorJvx).
#pragma once

#include "platform/Clock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MixModeItem : public juce::Button
{
public:
    // A tile for `padMixerMode` value `mode` (0 to 4); another mode has no icons and no name.
    explicit MixModeItem(int mode);

    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void resized() override;
    void paintButton(juce::Graphics&, bool highlighted, bool down) override;
    // A screen reader's press is a click that did not move: whatever a drag left behind is not
    // its own. Checked while selected.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // Index 0 is drawn while not selected, 1 while selected.
    std::unique_ptr<juce::Drawable> icons[2];
    juce::Rectangle<int> iconBounds;
    juce::Label nameLabel;
    juce::Colour background { 0 };
    bool selected = false;
    int dragThreshold = 6;
    // The tile's top-left corner on the screen at the last press.
    juce::Point<int> pressPosition;
    // True when the tile moved more than the threshold between press and release: the strip was
    // scrolled, and the click means nothing.
    bool dragged = false;
    const int mode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixModeItem)
};

class MixModeSelectorBase : public juce::Component
{
public:
    ~MixModeSelectorBase() override;

    // Brings the tile of `mode` into view.
    virtual void ScrollToMode(int mode) = 0;

    // In display order.
    std::vector<std::unique_ptr<MixModeItem>> tiles;

protected:
    MixModeSelectorBase() = default;
};

class MixModeSelectorBravix : public MixModeSelectorBase, public juce::Timer
{
public:
    static constexpr int tileWidth = 162, tileHeight = 96, tilePitch = 170;
    static constexpr int animationMs = 600, frameMs = 33;

    explicit MixModeSelectorBravix(platform::Clock& clock = platform::systemClock());
    ~MixModeSelectorBravix() override;

    void resized() override;
    // Glides the strip so that the tile of `mode` comes to rest in the middle, over 600 ms.
    void ScrollToMode(int mode) override;
    void timerCallback() override;

    // The share of the way that the strip has travelled after fraction `p` of the time.
    static double Eased(double p);

    juce::Viewport viewport;
    juce::Component content;
    int targetX = 0, startX = 0;
    int duration = animationMs;
    std::int64_t startTime = 0;

private:
    platform::Clock& clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixModeSelectorBravix)
};

class MixModeSelectorJvx : public MixModeSelectorBase
{
public:
    MixModeSelectorJvx();

    void resized() override;
    void ScrollToMode(int) override {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixModeSelectorJvx)
};
