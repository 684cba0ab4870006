// The "Warning" before an audio console is told to reset (its mixer settings, pads and unit
// configuration go). The main component builds it once, hidden over its whole area; the
// "Reset Device" buttons of the console pages ask for it through the main component, which
// passes their request on to `showSignal`.
//
// While it is up the pages' accessibility flag is false. "Continue" hides it and then asks the
// console for the reset (SYSTEM/updateResetDeviceRequested = true, written on the message thread
// after the hide); "Cancel" and Escape only hide it. What follows a
// reset (the lockout over the window) is the main component's.
#pragma once

#include "console/EngineViews.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ResetTreeDeviceComp : public juce::Component
{
public:
    class DialogButton : public juce::Button
    {
    public:
        DialogButton(const juce::String& text, juce::Colour fillColour, juce::Colour textColour);
        ~DialogButton() override;

        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Label label;
        juce::Colour fillColour;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DialogButton)
    };

    // The box's size; its popup centres it.
    static constexpr int boxWidth = 469, boxHeight = 206;

    ResetTreeDeviceComp(sigslot::signal_st<bool>& showSignal, SvSyncTypes::SystemUpdate& update);
    ~ResetTreeDeviceComp() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    std::unique_ptr<DialogButton> continueButton, cancelButton;
    juce::Label title;
    juce::TextEditor message;

private:
    sigslot::signal_st<bool>& showSignal;
    SyncProperty<bool>& resetRequested;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ResetTreeDeviceComp)
};

class ResetTreeDevicePop : public juce::DialogWindow
{
public:
    // The flag and the view must outlive the popup.
    ResetTreeDevicePop(Property_Base<bool>& pagesAccessible, SvSyncTypes::SystemUpdate& update);
    ~ResetTreeDevicePop() override;

    // True shows the popup, false hides it.
    sigslot::signal_st<bool> showSignal;

    // Sets the flag to the opposite of `shown`, then shows or hides the popup.
    void Show(bool shown);

    ResetTreeDeviceComp& getContent() { return *content; }

    // Hides the popup as "Cancel" does (the window shows no close button of its own).
    void closeButtonPressed() override;
    void paint(juce::Graphics&) override;
    void resized() override;

protected:
    // Escape is "Cancel".
    bool escapeKeyPressed() override;

private:
    Property_Base<bool>& pagesAccessible;
    std::unique_ptr<ResetTreeDeviceComp> content;
    sigslot::scoped_connection showConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ResetTreeDevicePop)
};
