// The wireless warning laid over the firmware-update window before an update that involves
// wireless devices, and the window's look: its scrollbar, flat rounded buttons and two-button
// confirmation boxes.
//
// The warning starts nothing itself: "I have my wireless devices ready" and, on the second page,
// "Continue Anyway" emit `proceed`; the window acts on it. Message thread only.
#pragma once

#include "ui/firmware/FirmwareUpdateComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

class FirmwareUpdateComponent::WirelessWarning : public juce::Component, public juce::Button::Listener
{
public:
    enum class ModeType
    {
        Ask = 0,
        NotAllReady = 1
    };

    WirelessWarning();
    ~WirelessWarning() override;

    // The device whose update waits on the panel; {id -1, type 0} for all devices.
    Property_Base<UID> target { UID(0, 0xFFFFFFFFu) };
    Property_Base<ModeType> mode { ModeType::Ask };
    Property_Base<bool> visible { false };
    sigslot::signal_st<> proceed;

    void OnModeChanged(ModeType mode);
    void OnVisibleChanged(bool visible);

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    // The buttons: A and B on the first page, C and D on the second.
    juce::TextButton& ReadyButton() noexcept { return ready; }
    juce::TextButton& NotAllButton() noexcept { return notAll; }
    juce::TextButton& GoBackButton() noexcept { return goBack; }
    juce::TextButton& ContinueButton() noexcept { return continueAnyway; }

    static UID allDevices() noexcept { return UID(0, 0xFFFFFFFFu); }

private:
    juce::TextButton ready { TRANS("I have my wireless devices ready") },
        notAll { TRANS("I don't have all of my devices") }, goBack { TRANS("Go Back") },
        continueAnyway { TRANS("Continue Anyway") };
    std::vector<sigslot::scoped_connection> links;
};

class FirmwareUpdateComponent::LookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr juce::uint32 yesRed = 0xffc20000;

    LookAndFeel() = default;
    // Out of line and never inlined: a look has a destructor thunk for each of its some thirty
    // bases, and GCC would copy the destructor into every one.
    [[gnu::noinline]] ~LookAndFeel() override;

    void drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height, bool vertical,
                       int thumbStart, int thumbSize, bool over, bool down) override;
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background, bool highlighted,
                              bool down) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
    juce::AlertWindow* createAlertWindow(const juce::String& title, const juce::String& message,
                                         const juce::String& button1, const juce::String& button2,
                                         const juce::String& button3, juce::MessageBoxIconType icon, int numButtons,
                                         juce::Component* associated) override;
    void drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                      juce::TextLayout& layout) override;
    juce::Array<int> getWidthsForTextButtons(juce::AlertWindow& alert,
                                             const juce::Array<juce::TextButton*>& buttons) override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // The colour a button is filled with: half opacity when it or a parent is disabled, each of
    // red, green and blue divided by 1.1 while it is down.
    static juce::Colour buttonFill(const juce::Component& button, juce::Colour background, bool down);
};
