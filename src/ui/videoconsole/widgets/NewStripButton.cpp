/*
 * Lends one long-lived list, `popover`, to a new call-out box at each opening. The box is given a
 * holder around the list, a Viewport where it has to scroll, and borrows the list's look, so both
 * ties are undone before the button goes.
 */
#include "ui/videoconsole/widgets/NewStripButton.h"

#include "ui/kit/CallOut.h"
#include "ui/videoconsole/widgets/AudioArtwork.h"

#include <algorithm>

NewStripButton::NewStripButton(Session& session, Property_Base<BaseSessionInfo::UID>& target)
    : juce::Button("newStrip"), plus(audioArtwork::plus()), popover(session, target)
{
    if (plus != nullptr)
        plus->replaceColour(juce::Colours::black, juce::Colour(0xff6c6c6cu));
    popover.UpdateItems();
    onClick = [this] { Open(); };
}

NewStripButton::~NewStripButton()
{
    if (auto* box = popover.openBox())
    {
        // dismiss() only posts the closing, so the box can outlive this button. It must first let
        // go of the look and the list, which are both destroyed with the button.
        box->setLookAndFeel(nullptr);
        if (auto* holder = popover.getParentComponent())
            holder->removeChildComponent(&popover);
        box->dismiss();
    }
}

void NewStripButton::Open()
{
    const auto area = getScreenBounds();
    if (auto* box = popover.openBox())
    {
        box->setLookAndFeel(nullptr);
        box->dismiss();
    }
    // This comes first because it sets the height that decides about scrolling.
    popover.UpdateItems();
    // The list scrolls where it is taller than the window that shows the call-out (less the
    // box's own margins): its last inputs were cut off by the window's foot.
    int room = popover.getHeight();
    // In a 600-pixel-high window the room is 540: a list of 700 scrolls, one of 400 keeps its
    // height.
    if (auto* window = getTopLevelComponent(); window != nullptr && window != this)
        room = std::min(room, std::max(NewStripPopover::itemHeight, window->getHeight() - 2 * listMargin));
    std::unique_ptr<juce::Component> holder;
    popover.setTopLeftPosition(0, 0);
    if (room < popover.getHeight())
    {
        auto list = std::make_unique<juce::Viewport>();
        list->setScrollBarsShown(true, false);
        // `false` leaves the list owned by the button rather than by the viewport.
        list->setViewedComponent(&popover, false);
        list->setSize(popover.getWidth() + list->getScrollBarThickness(), room);
        holder = std::move(list);
    }
    else
    {
        holder = std::make_unique<juce::Component>();
        holder->setSize(popover.getWidth(), popover.getHeight());
        holder->addAndMakeVisible(popover);
    }
    auto& box = launchCallOut(std::move(holder), area);
    box.setLookAndFeel(&popover.look);
    box.setComponentID("noBgStyle");
    box.setAlwaysOnTop(true);
    box.setArrowSize(0.0f);
    box.setDismissalMouseClicksAreAlwaysConsumed(false);
}

void NewStripButton::enablementChanged()
{
    setAlpha(isEnabled() ? 1.0f : 0.5f);
    repaint();
}

void NewStripButton::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    auto c = juce::Colour(0xff171717u);
    // Each colour channel is cut to five sixths in whole numbers: 0x17 is 23, and 115 / 6 gives
    // 19.
    if (highlighted)
        c = juce::Colour((juce::uint8) (c.getRed() * 5 / 6), (juce::uint8) (c.getGreen() * 5 / 6),
                         (juce::uint8) (c.getBlue() * 5 / 6), c.getAlpha());
    g.setColour(c);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.0f);
    if (plus != nullptr)
        plus->drawWithin(g, getLocalBounds().toFloat().withSizeKeepingCentre(25.0f, 25.0f),
                         juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
}
