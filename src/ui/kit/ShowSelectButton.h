// The audio console's current show as a button: the show's name on one line (control
// characters and line breaks as spaces, core/DeviceText.h), and a menu of show actions that the
// owner shows and acts on.
#pragma once

#include "console/SyncProperty.h"
#include "ui/kit/BravixLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ShowSelectButton : public juce::Button, public SyncPropertyBase<juce::String>::Listener
{
public:
    // `showName` (the console's current show name) must outlive the button.
    explicit ShowSelectButton(SyncPropertyBase<juce::String>& showName);
    ~ShowSelectButton() override;

    void valueChanged(SyncPropertyBase<juce::String>& property) override;
    void resized() override;
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    SyncPropertyBase<juce::String>& showName;
    juce::Label label;
    // Items 1 "EDIT_SHOW", 2 "CHANGE_SHOW...", 3 "MANAGE_SHOWS", through the text table.
    juce::PopupMenu menu;
    std::unique_ptr<BravixLookAndFeel> menuLook;

private:
    void ShowName(const juce::String& name);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ShowSelectButton)
};
