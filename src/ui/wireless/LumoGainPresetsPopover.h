// The gain presets of the receiver a page shows, in a call-out box at the page's preset button:
// one row per preset in use (name, description, level), the active one darker. A click on a row
// makes that preset active; its "●●●" button opens the editor to change or remove it; the add
// button under the rows (hidden once ten are in use) opens the editor for a new one. The
// popover's call-out leaves while the editor is up (left behind it, it took the first click in
// the editor), and whenever the editor ends it opens again at the same place with the refreshed
// list.
//
// The popover lives with its page but sits in each call-out box's content while shown.
// Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/wireless/LumoGainPresetsWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class FillComponent;
class TessivSession;
struct SessionInfo;

class LumoGainPresetListEntry : public juce::Component, public juce::Button::Listener
{
public:
    LumoGainPresetListEntry(SessionInfo& record, int row, LumoGainPresetsWindow* window);
    ~LumoGainPresetListEntry() override;

    void buttonClicked(juce::Button*) override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    bool IsActive() const;

    SessionInfo* record;
    int row;
    LumoGainPresetsWindow* window;
    juce::Label nameLabel, descriptionLabel, levelLabel, unitLabel;
    juce::TextButton moreButton { juce::CharPointer_UTF8("\xe2\x97\x8f\xe2\x97\x8f\xe2\x97\x8f") };

private:
    void ApplyButtonColours();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LumoGainPresetListEntry)
};

class LumoGainPresetList : public juce::ListBoxModel, public juce::Component
{
public:
    LumoGainPresetList(TessivSession& session, Property_Base<BaseSessionInfo::UID>& target,
                       LumoGainPresetsWindow* window);
    ~LumoGainPresetList() override;

    int getNumRows() override;
    void paintListBoxItem(int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow(int row, bool selected, juce::Component* existing) override;
    void listBoxItemClicked(int row, const juce::MouseEvent&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    TessivSession& session;
    Property_Base<BaseSessionInfo::UID>& target;
    LumoGainPresetsWindow* window;
    juce::ListBox listBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LumoGainPresetList)
};

class LumoGainPresetsPopover : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr int rowHeight = 53;
    static constexpr int width = 240;

    LumoGainPresetsPopover(TessivSession& session, Property_Base<BaseSessionInfo::UID>& target);
    ~LumoGainPresetsPopover() override;

    // Shows the popover, built afresh, in a new call-out box pointing at `area` (screen
    // coordinates), after closing any earlier one.
    void Rebuild(juce::Rectangle<int> area);
    // Closes the editor window and dismisses the popover's call-out box.
    void Close();

    void buttonClicked(juce::Button*) override;
    void resized() override;
    void lookAndFeelChanged() override;

    TessivSession& session;
    Property_Base<BaseSessionInfo::UID>& target;
    std::unique_ptr<LumoGainPresetsWindow> window;
    LumoGainPresetList list;
    std::unique_ptr<FillComponent> separator;
    juce::DrawableButton addButton { {}, juce::DrawableButton::ImageFitted };
    juce::Rectangle<int> lastArea;
    bool busy = false;

private:
    int PresetsInUse() const;

    sigslot::scoped_connection closedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LumoGainPresetsPopover)
};
