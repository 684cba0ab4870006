// The confirmation overlay of the video console's windows: a child component that its owner
// lays over the whole area it must block and hands to the panels it builds. ShowOkCancel asks
// the user to confirm an action, reports a problem with one acknowledging button, or explains a
// mode with a picture above the message. While it is up it dims what lies under it and takes
// every click in its area; only its buttons close it. It handles no keys and takes no focus.
//
// A click on a button hides the overlay and then runs that button's action: an action may open
// the next dialogue on the same overlay, which then stays up. A second ShowOkCancel while the
// overlay is up replaces texts, actions, colours and picture; the replaced actions never run.
#pragma once

#include "ui/console/config/FillComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class CambrelDialogues : public juce::Component
{
public:
    CambrelDialogues();
    ~CambrelDialogues() override;

    // An empty text hides its button. `iconSize` is the size of the picture's box (0, 0 without).
    void ShowOkCancel(
        const juce::String& message, const juce::String& okText, const juce::String& cancelText,
        std::function<void()> okAction = [] {}, std::function<void()> cancelAction = [] {},
        juce::Colour okColour = juce::Colour(0xFF1FEF81), juce::Colour cancelColour = juce::Colour(0xFFFF0055),
        std::unique_ptr<juce::Drawable> icon = nullptr, juce::Point<int> iconSize = {});

    void paint(juce::Graphics&) override;
    void paintOverChildren(juce::Graphics&) override;
    void resized() override;

    std::unique_ptr<FillComponent> panel;
    juce::TextEditor messageEditor;
    juce::TextButton okButton;
    juce::TextButton cancelButton;
    std::unique_ptr<juce::Drawable> icon;
    juce::Point<int> iconSize;

private:
    void Answer(std::function<void()>& action);

    std::function<void()> okAction, cancelAction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelDialogues)
};
