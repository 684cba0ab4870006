/*
 * Builds the mode tiles and arranges them either in a scrolling strip or in a fixed row. A tile
 * notes its screen position on press and compares it on release, so that a click listener can read
 * from `dragged` whether the strip was scrolled. In the strip, resized gives the tiles their
 * places and must run before ScrollToMode, which derives its target from them. ScrollToMode only
 * records start, target and time; timerCallback then moves the viewport and gives drag scrolling
 * back at the end.
 */
#include "ui/console/pads/MixModeSelector.h"

#include "ui/console/pads/PadArtwork.h"
#include "ui/console/pads/PadLabels.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

#include <cmath>

namespace mixModeTiles {

struct TileLook
{
    const char* name;
    const char* icon;
    const char* selectedIcon;
    int width, height;
};

// Width and height are the box the icon is fitted into. An unknown mode returns a null name, which
// the tile's constructor tests before it loads pictures.
TileLook lookOf(int mode)
{
    switch (mode)
    {
        case 0: return { "Censor", "mix-censor.svg", "mix-censor-on.svg", 60, 41 };
        case 1: return { "Trash Talk", "mix-trash-talk.svg", "mix-trash-talk-on.svg", 62, 38 };
        case 2: return { "Fade In/Out", "mix-fade.svg", "mix-fade-on.svg", 33, 33 };
        case 3: return { "Back Channel", "mix-back-channel.svg", "mix-back-channel-on.svg", 36, 43 };
        case 4: return { "Ducking", "mix-ducking.svg", "mix-ducking-on.svg", 38, 33 };
        default: return { nullptr, nullptr, nullptr, 0, 0 };
    }
}

} // namespace mixModeTiles

MixModeItem::MixModeItem(int m) : juce::Button({}), mode(m)
{
    setOpaque(false);
    setUpPadButtonLabel(nameLabel, 16.0f);
    addAndMakeVisible(nameLabel);

    const auto look = mixModeTiles::lookOf(mode);
    if (look.name != nullptr)
    {
        icons[0] = padArtwork(look.icon);
        icons[1] = padArtwork(look.selectedIcon);
        iconBounds.setSize(look.width, look.height);
        nameLabel.setText(juce::translate(look.name), juce::dontSendNotification);
    }
    setDescription(nameLabel.getText());

    background = paletteColour(111);
    nameLabel.setColour(juce::Label::textColourId, paletteColour(64));
    repaint();
}

std::unique_ptr<juce::AccessibilityHandler> MixModeItem::createAccessibilityHandler()
{
    return AccessibleControl { .role = juce::AccessibilityRole::radioButton,
                               .title = [this] { return nameLabel.getText(); },
                               .press = [this] {
                                   // triggerClick does not pass through mouseDown, the other place
                                   // that clears this flag.
                                   dragged = false;
                                   triggerClick();
                               },
                               .checked = [this] { return selected; } }
        .handlerFor(*this);
}

void MixModeItem::mouseDown(const juce::MouseEvent& e)
{
    dragged = false;
    pressPosition = localPointToGlobal(juce::Point<int>());
    juce::Button::mouseDown(e);
}

// Measures how far the tile itself moved, not the pointer. The distance is cut to a whole number:
// a move of (3, 4) gives 5 and stays a click, (5, 5) gives 7 and exceeds the default threshold of
// 6. The flag must be set before Button::mouseUp, which calls the click listeners.
void MixModeItem::mouseUp(const juce::MouseEvent& e)
{
    const auto now = localPointToGlobal(juce::Point<int>());
    const int d = (int) std::hypot((double) (now.x - pressPosition.x), (double) (now.y - pressPosition.y));
    dragged = d > dragThreshold;
    juce::Button::mouseUp(e);
}

void MixModeItem::resized()
{
    const int w = getWidth(), h = getHeight();
    const int lh = juce::jmin(h, 30);
    nameLabel.setBounds(0, h - lh, w, lh);
    // Centres the icon in the space above the label. In a 162 by 96 tile the label starts at 66,
    // so a 60 by 41 icon lands at (51, 13).
    iconBounds.setPosition(w / 2 - iconBounds.getWidth() / 2, (h - lh) / 2 - iconBounds.getHeight() / 2);
}

void MixModeItem::paintButton(juce::Graphics& g, bool, bool)
{
    fillPadButtonBody(g, getLocalBounds().toFloat(), background, 4.0f);
    if (auto& icon = icons[selected ? 1 : 0])
        icon->drawWithin(g, iconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

MixModeSelectorBase::~MixModeSelectorBase()
{
    tiles.clear();
}

MixModeSelectorBravix::MixModeSelectorBravix(platform::Clock& c) : clock(c)
{
    setOpaque(false);
    viewport.setVisible(true);
    content.setVisible(true);
    addAndMakeVisible(viewport);
    viewport.setViewedComponent(&content, false);
    viewport.setScrollBarsShown(false, true, false, false);
    viewport.setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::nonHover);
    auto& bar = viewport.getHorizontalScrollBar();
    bar.setColour(juce::ScrollBar::trackColourId, paletteColour(91));
    bar.setColour(juce::ScrollBar::thumbColourId, paletteColour(92));
}

MixModeSelectorBravix::~MixModeSelectorBravix()
{
    stopTimer();
    // The tiles lie in the content component; both go before the viewport that shows it.
    tiles.clear();
    viewport.setViewedComponent(nullptr, false);
}

void MixModeSelectorBravix::resized()
{
    const int w = getWidth();
    viewport.setBounds(getLocalBounds());
    // The margins let the first and last tile reach the middle. At width 400 the first tile is at
    // 119, and five tiles make the content 1080 wide; scrolled to its end at 680, it shows the
    // last tile, at 799, again at 119.
    const int first = w / 2 - tileWidth / 2;
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        auto& tile = *tiles[i];
        tile.setBounds(first + tilePitch * (int) i, 0, tileWidth, tileHeight);
        content.addAndMakeVisible(tile);
    }
    const int n = (int) tiles.size();
    const int c = n == 0 ? 0 : first + tilePitch * (n - 1) + w / 2 + tileWidth / 2;
    content.setBounds(0, 0, juce::jmax(w, c), tileHeight);
}

void MixModeSelectorBravix::ScrollToMode(int mode)
{
    for (auto& tile : tiles)
    {
        if (tile->mode != mode)
            continue;
        // Leaves one and a half tile widths, 243 pixels, to the left of the tile, which is the
        // middle of a strip 648 wide. A mode without a tile starts nothing.
        targetX = tile->getX() - (3 * tile->getWidth()) / 2;
        startX = viewport.getViewPositionX();
        startTime = clock.nowMs();
        // Drag scrolling is off during the glide, so that a drag and the timer do not both move
        // the view.
        viewport.setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::never);
        startTimer(frameMs);
    }
}

// Speeds up over the first half and slows down over the second: 0.25 gives 0.125, 0.5 gives 0.5,
// 0.75 gives 0.875 and 1 gives 1.
double MixModeSelectorBravix::Eased(double p)
{
    return p < 0.5 ? 2.0 * p * p : (4.0 - 2.0 * p) * p - 1.0;
}

void MixModeSelectorBravix::timerCallback()
{
    const int y = viewport.getViewPositionY();
    if (viewport.getViewPositionX() == targetX)
        stopTimer();
    else
    {
        const auto e = clock.nowMs() - startTime;
        if (e < duration)
        {
            // The position follows the elapsed time, not the number of ticks, so late ticks do not
            // lengthen the glide. From 0 to 340, after 150 of 600 ms, the view is at 42.
            const double p = (double) e / (double) duration;
            viewport.setViewPosition(startX + (int) (Eased(p) * (double) (targetX - startX)), y);
        }
        else
        {
            viewport.setViewPosition(targetX, y);
            stopTimer();
        }
    }
    if (! isTimerRunning())
        viewport.setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::nonHover);
}

MixModeSelectorJvx::MixModeSelectorJvx()
{
    setOpaque(false);
}

void MixModeSelectorJvx::resized()
{
    const int w = getWidth(), h = getHeight();
    const int offsets[] { -170, 0, 170 };
    // Places at most three tiles, 170 apart, which leaves 8 pixels between tiles 162 wide. It does
    // not add them as children, unlike the scrolling strip.
    for (size_t i = 0; i < tiles.size() && i < 3; ++i)
    {
        auto& tile = *tiles[i];
        tile.setSize(162, 96);
        tile.setCentrePosition(w / 2 + offsets[i], h / 2);
    }
}
