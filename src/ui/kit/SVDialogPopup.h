// The modal dialog as a window: a half-dark veil over the area it blocks with the box
// (SVDialogComponent) in its middle. Its owner creates it once, fills in texts, picture and
// button actions, gives it the bounds to block and shows or hides it through `showSignal`.
// The owner's flag always holds the opposite of whether the dialog is shown.
#pragma once

#include "ui/kit/AccessibleControl.h"
#include "ui/kit/SVDialogComponent.h"

#include <memory>
#include <vector>

class SVDialogPopup : public juce::DialogWindow
{
public:
    // Tab passes over what screen readers do not find.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override
    {
        return std::make_unique<ScreenReaderFocusOrder>();
    }
    SVDialogPopup(DialogLayout layout, Property_Base<bool>& ownerFlag);
    ~SVDialogPopup() override;

    // True shows the dialog, false hides it.
    sigslot::signal_st<bool> showSignal;
    // The title or the message changed.
    sigslot::signal_st<> textsChangedSignal;

    SVDialogComponent& getContent() { return *content; }

    // Does nothing (the window shows no close button of its own; the box's buttons and Escape
    // close it).
    void closeButtonPressed() override;
    void paint(juce::Graphics&) override;
    void resized() override;

protected:
    // Escape hides the dialog as a button would, without running an action.
    bool escapeKeyPressed() override;

private:
    std::unique_ptr<SVDialogComponent> content;
    Property_Base<bool>& ownerFlag;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SVDialogPopup)
};
