// The mixer page's plus button: a click opens the list of inputs that can be added
// (NewStripPopover) in a call-out box pointing at the button. Message thread only.
#pragma once

#include "ui/videoconsole/widgets/NewStripPopover.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class NewStripButton : public juce::Button
{
public:
    NewStripButton(Session& session, Property_Base<BaseSessionInfo::UID>& target);
    // Closes a box that still holds the list.
    ~NewStripButton() override;

    // Opens the list in a call-out beside the button; where the list is taller than the room
    // the button's window leaves it (its height less `listMargin` above and below), it scrolls.
    void Open();
    static constexpr int listMargin = 30;
    void enablementChanged() override;
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    std::unique_ptr<juce::Drawable> plus;
    NewStripPopover popover;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NewStripButton)
};
