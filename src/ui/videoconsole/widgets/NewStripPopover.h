// The list the mixer page's plus button opens: one item per audio input that can have a strip
// (types 0 to 24), each with the input's icon and name. An item of an input that is already on
// the mixer, or that cannot join what is on it (a stereo pair beside its own halves), is shown
// disabled or hidden. Clicking an item puts its input on the mixer of the console `target`
// names (nothing when it names no present console) and closes the call-out box holding the
// list. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/videoconsole/CambrelLookAndFeel.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;

class NewStripPopover : public juce::Component
{
public:
    class Item : public juce::Button
    {
    public:
        Item(std::unique_ptr<juce::Drawable> icon, CambrelInfo::AudioSourceType type);
        ~Item() override;
        void enablementChanged() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        Property_Base<juce::String> name;
        std::unique_ptr<juce::Drawable> icon;
        const CambrelInfo::AudioSourceType sourceType;

    private:
        sigslot::scoped_connection repaintOnName;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Item)
    };

    static constexpr int numItems = 25;
    static constexpr int itemHeight = 40;
    static constexpr int itemGap = 2;
    static constexpr int minimumWidth = 180;

    NewStripPopover(Session& session, Property_Base<BaseSessionInfo::UID>& target);
    ~NewStripPopover() override;

    // Names, enablement and visibility of the items from the console, and the list's size.
    void UpdateItems();

    void paint(juce::Graphics&) override;
    void resized() override;

    // The call-out box that holds the list, if it is open.
    juce::CallOutBox* openBox() const;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;
    std::vector<std::unique_ptr<Item>> items;
    CambrelLookAndFeel look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NewStripPopover)
};
